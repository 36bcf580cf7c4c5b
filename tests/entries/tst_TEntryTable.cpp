// The entry table model: the row rules, blank rows, the password store and its mask, the
// row-count rules and the handler told after a tidy-up, replacing the entries, the
// internal-update guard and the clearing of a single cell.
#include "EntryDocument.h"
#include "EntryTableFixture.h"
#include "TEntryTable.h"

#include <QTest>
#include <stdexcept>

namespace {
// The mask is always eight bullets (U+2022), whatever the length of the password, so one value
// serves every check.
const QString Bullets(8, QChar(0x2022));
} // namespace

class tst_TEntryTable : public QObject {
    Q_OBJECT

private slots:
    void newTableHasHeaderAndTwentyBlankRows();
    void rowRules_data();
    void rowRules();
    void rowHasData_data();
    void rowHasData();
    void passwordIsStoredApartAndMasked_data();
    void passwordIsStoredApartAndMasked();
    void emptyPasswordRemovesTheItem();
    void cellValueReadsRealPasswordAndNeverTheHeader();
    void tidyTableRowCount_data();
    void tidyTableRowCount();
    void clearingFilledRowsLeavesNoEntryInTheSpacerRow();
    void tidiedListenersSeeTheNewRows_data();
    void tidiedListenersSeeTheNewRows();
    void everyListenerHearsRowCountAndContent();
    void rowsBeyondTheLayoutLoseTheirPasswords();
    void replaceEntriesFillsTheTopRowsAndEmptiesTheRest();
    void internalUpdateGuardNestsAndNeverGoesNegative();
    void internalUpdateScopeEndsOnException();
    void clearCell_data();
    void clearCell();
};

// A new table has the header in row 0 and twenty data rows under it, and it sorts by the Site
// column.
void tst_TEntryTable::newTableHasHeaderAndTwentyBlankRows() {
    const TEntryTable table(FixedStampSource());
    QCOMPARE(table.RowCount(), 21);
    QCOMPARE(table.BlankRowCount(), 20);
    QVERIFY(table.PasswordByRow().isEmpty());
    QVERIFY(!table.InInternalGridUpdate());
    QCOMPARE(table.ActiveSortCol(), 0);
}

void tst_TEntryTable::rowRules_data() {
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("dataRow");
    QTest::addColumn<bool>("spacerRow");
    QTest::addColumn<bool>("editableRow");
    QTest::addColumn<int>("lastEditableRow");

    // With 21 rows the last row is the spacer, so the editable rows run from 1 to 19 and the last
    // editable row is the row count minus 2.
    QTest::newRow("21 rows: the header") << 21 << 0 << false << false << false << 19;
    QTest::newRow("21 rows: the first data row") << 21 << 1 << true << false << true << 19;
    QTest::newRow("21 rows: the last editable row") << 21 << 19 << true << false << true << 19;
    QTest::newRow("21 rows: the spacer row") << 21 << 20 << true << true << false << 19;
    QTest::newRow("21 rows: below the table") << 21 << 21 << false << false << false << 19;
    QTest::newRow("21 rows: above the table") << 21 << -1 << false << false << false << 19;
    // The spare row a tidy-up adds turns the old spacer row into an editable one.
    QTest::newRow("22 rows: the old spacer row") << 22 << 20 << true << false << true << 20;
    QTest::newRow("22 rows: the spacer row") << 22 << 21 << true << true << false << 20;
    // The smallest table has a single data row, and that is the spacer row.
    QTest::newRow("smallest table: its one data row") << 0 << 1 << true << true << false << 0;
    QTest::newRow("smallest table: the header") << 0 << 0 << false << false << false << 0;
}

void tst_TEntryTable::rowRules() {
    QFETCH(int, rowCount);
    QFETCH(int, row);
    QFETCH(bool, dataRow);
    QFETCH(bool, spacerRow);
    QFETCH(bool, editableRow);
    QFETCH(int, lastEditableRow);

    TEntryTable table(FixedStampSource());
    table.SetRowCount(rowCount);
    QCOMPARE(table.IsDataRow(row), dataRow);
    QCOMPARE(table.IsSpacerRow(row), spacerRow);
    QCOMPARE(table.IsEditableRow(row), editableRow);
    QCOMPARE(table.LastEditableRow(), lastEditableRow);
    // The spacer row always sits one past the last editable row.
    QCOMPARE(table.SpacerRow(), lastEditableRow + 1);
}

void tst_TEntryTable::rowHasData_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("hasData");

    // A row holds data only if its Site, Login or Password has a character above U+0020 after
    // trimming; the Updated stamp alone never counts.
    QTest::newRow("empty row") << QStringList{} << false;
    QTest::newRow("password of three spaces") << QStringList{"", "", "   "} << false;
    QTest::newRow("only an Updated stamp") << QStringList{"", "", "", FixedStamp} << false;
    QTest::newRow("name of one space") << QStringList{" "} << false;
    // Tab, carriage return, 0x01 and 0x1F are all at or below U+0020, so trimming removes them.
    QTest::newRow("control characters only") << QStringList{QString("\t\r\x01\x1f")} << false;
    // DEL is 0x7F, above the trim limit, so it counts as data.
    QTest::newRow("delete character is data") << QStringList{"", "\x7f"} << true;
    QTest::newRow("login of tab and line feed") << QStringList{"", "\t\n"} << false;
    // Only U+0020 and below are trimmed: a no-break space is data.
    QTest::newRow("no-break space") << QStringList{QString(QChar(0x00A0))} << true;
    QTest::newRow("name with spaces around") << QStringList{" a "} << true;
    QTest::newRow("login only") << QStringList{"", "x"} << true;
    QTest::newRow("password only") << QStringList{"", "", " p "} << true;
}

void tst_TEntryTable::rowHasData() {
    QFETCH(QStringList, fields);
    QFETCH(bool, hasData);

    TEntryTable table(FixedStampSource());
    PutEntry(table, 5, fields);
    QCOMPARE(table.RowHasData(5), hasData);
    // Only a row that holds data leaves the blank rows, so the count drops from 20 to 19.
    QCOMPARE(table.BlankRowCount(), hasData ? 19 : 20);
}

void tst_TEntryTable::passwordIsStoredApartAndMasked_data() {
    QTest::addColumn<QString>("password");

    QTest::newRow("one character") << "x";
    QTest::newRow("three spaces") << "   ";
    QTest::newRow("long") << QString(40, QChar('k'));
    QTest::newRow("outside the Basic Multilingual Plane") << QString::fromUtf8("\xF0\x9F\x98\x80");
}

void tst_TEntryTable::passwordIsStoredApartAndMasked() {
    QFETCH(QString, password);

    TEntryTable table(FixedStampSource());
    table.SetRowPassword(3, password);
    // The cell shows only the mask, while the real password is kept in a store apart, keyed by
    // row.
    QCOMPARE(table.Cell(TEntryTable::PasswordColumn, 3), Bullets);
    QCOMPARE(table.PasswordForRow(3), password);
    // CellValue reads the password column from the store rather than from the cell.
    QCOMPARE(table.CellValue(TEntryTable::PasswordColumn, 3), password);
    QCOMPARE(table.PasswordByRow().keys(), QList<int>{3});
    QCOMPARE(TEntryTable::MaskPassword(password), Bullets);
    QVERIFY(!table.InInternalGridUpdate());
}

void tst_TEntryTable::emptyPasswordRemovesTheItem() {
    TEntryTable table(FixedStampSource());
    table.SetRowPassword(4, QStringLiteral("secret"));
    // Setting an empty password removes the store item and empties the cell rather than keeping an
    // empty entry.
    table.SetRowPassword(4, QString());
    QVERIFY(table.PasswordByRow().isEmpty());
    QCOMPARE(table.Cell(TEntryTable::PasswordColumn, 4), QString());
    QCOMPARE(TEntryTable::MaskPassword(QString()), QString());
}

void tst_TEntryTable::cellValueReadsRealPasswordAndNeverTheHeader() {
    TEntryTable table(FixedStampSource());
    const QStringList titles{"Site", "Login", "Password", "Updated"};
    for (int col = 0; col < TEntryTable::ColumnCount; ++col)
        table.SetCell(col, 0, titles[col]);
    PutEntry(table, 1, {"site", "me", "pw", FixedStamp});

    for (int col = 0; col < TEntryTable::ColumnCount; ++col) {
        QCOMPARE(table.Cell(col, 0), titles[col]);
        // The header row holds the titles as cells but never gives a value.
        QCOMPARE(table.CellValue(col, 0), QString());
    }
    QCOMPARE(table.CellValue(TEntryTable::NameColumn, 1), QStringLiteral("site"));
    QCOMPARE(table.CellValue(TEntryTable::PasswordColumn, 1), QStringLiteral("pw"));
    QCOMPARE(table.Cell(TEntryTable::PasswordColumn, 1), Bullets);
    // A column below 0 or above 3, or row 21, which lies past the last row of a 21-row table,
    // gives an empty value.
    QCOMPARE(table.CellValue(-1, 1), QString());
    QCOMPARE(table.CellValue(4, 1), QString());
    QCOMPARE(table.CellValue(0, 21), QString());
}

void tst_TEntryTable::tidyTableRowCount_data() {
    QTest::addColumn<int>("rowsBefore");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("rowsAfter");

    // The row count after a tidy-up depends on how many entries there are, not on how tall the
    // table was before.
    QTest::newRow("empty table") << 21 << 0 << 21;
    QTest::newRow("16 entries keep 21 rows") << 21 << 16 << 21;
    QTest::newRow("17 entries add the 22nd row") << 21 << 17 << 22;
    QTest::newRow("19 entries in 22 rows") << 22 << 19 << 22;
    // From 20 entries on, a blank row stays where the focus can reach it.
    QTest::newRow("20 entries in 23 rows") << 22 << 20 << 23;
    QTest::newRow("taller table shrinks back") << 30 << 3 << 21;
    QTest::newRow("short table grows") << 7 << 2 << 21;
    // More entries than the usual 20 rows: none of them is cut off.
    QTest::newRow("25 entries") << 27 << 25 << 28;
    QTest::newRow("25 entries in a taller table") << 40 << 25 << 28;
    // The count is the entries plus three: 2,000 entries, a blank row for the next one, the spacer
    // and the header give 2,003 rows.
    QTest::newRow("2,000 entries") << 21 << 2000 << 2003;
}

void tst_TEntryTable::tidyTableRowCount() {
    QFETCH(int, rowsBefore);
    QFETCH(int, entries);
    QFETCH(int, rowsAfter);

    TEntryTable table(FixedStampSource());
    table.SetRowCount(rowsBefore);
    // The rows from 1 to the number of entries are filled, which the loop below checks again after
    // the tidy-up.
    FillRows(table, entries);
    table.TidyTable();
    QCOMPARE(table.RowCount(), rowsAfter);
    for (int row = 1; row <= entries; ++row)
        QVERIFY2(table.RowHasData(row), qPrintable(QStringLiteral("row %1 lost").arg(row)));
    // The next entry has a row of its own that the focus can reach.
    QVERIFY(!table.RowHasData(table.SpacerRow()));
    // The row just after the last entry must be editable and blank.
    QVERIFY(table.IsEditableRow(entries + 1) && !table.RowHasData(entries + 1));
}

void tst_TEntryTable::clearingFilledRowsLeavesNoEntryInTheSpacerRow() {
    TEntryTable table(FixedStampSource());
    table.SetRowCount(22);
    FillRows(table, 20);
    // A tidy-up after each cleared row leaves the remaining entries in their rows; they are not
    // moved up.
    for (const int row : {1, 2, 3, 4}) {
        table.ClearRow(row);
        table.TidyTable();
    }
    // Row 20 keeps its entry, which can still be reached and is saved; the spacer row
    // below it stays blank.
    QCOMPARE(table.RowCount(), 22);
    QVERIFY(table.IsEditableRow(20));
    QVERIFY(!table.RowHasData(table.SpacerRow()));
    QCOMPARE(EntryAt(table, 20), (QStringList{"e20", "login20", "pw20", FixedStamp}));
    // Row 20's entry must be the last element of the saved JSON array.
    QVERIFY(EntriesToJson(table).endsWith(
        QStringLiteral("{\"Name\":\"e20\",\"Login\":\"login20\",\"Password\":\"pw20\",\"UpdatedAt\":\"%1\"}]")
            .arg(FixedStamp)
            .toUtf8()));
    // Twenty passwords, less the four whose rows were cleared, leave 16.
    QCOMPARE(table.PasswordByRow().size(), 16);
}

void tst_TEntryTable::tidiedListenersSeeTheNewRows_data() {
    QTest::addColumn<int>("operation"); // 0 tidy, 1 replace the entries, 2 sort
    QTest::newRow("tidy") << 0;
    QTest::newRow("replace the entries") << 1;
    QTest::newRow("sort") << 2;
}

// Two entries remain in rows 1 and 2 of a 30-row table, so each of the three operations must
// shrink it back to the default count and tell the listeners once.
void tst_TEntryTable::tidiedListenersSeeTheNewRows() {
    QFETCH(int, operation);
    TEntryTable table(FixedStampSource());
    FillRows(table, 30);
    for (int row = 3; row <= 30; ++row)
        table.ClearRow(row);
    QList<int> seen;    // the last editable row at each call
    QList<int> seenToo; // a second listener is told as well, not instead
    connect(&table, &TEntryTable::tidied, this, [&] { seen.append(table.LastEditableRow()); });
    connect(&table, &TEntryTable::tidied, this, [&] { seenToo.append(table.LastEditableRow()); });
    QList<TRowData> entries{{QStringLiteral("a"), {}, {}, {}}, {QStringLiteral("b"), {}, {}, {}}};
    if (operation == 0)
        table.TidyTable();
    else if (operation == 1)
        table.ReplaceEntries(entries);
    else
        table.SortEntries();
    QCOMPARE(table.RowCount(), TEntryTable::DefaultRowCount);
    // The signal comes after the rows are resized, so the listener already sees the last editable
    // row of the default table, 19.
    QCOMPARE(seen, QList<int>{TEntryTable::DefaultRowCount - 2});
    QCOMPARE(seenToo, seen);
}

void tst_TEntryTable::everyListenerHearsRowCountAndContent() {
    TEntryTable table(FixedStampSource());
    int rowCounts[2] = {0, 0};
    int contents[2] = {0, 0};
    // The listener index is captured by value, so each connection counts in its own slot.
    for (int listener = 0; listener < 2; ++listener) {
        connect(&table, &TEntryTable::rowCountChanged, this, [&, listener] { ++rowCounts[listener]; });
        connect(&table, &TEntryTable::contentChanged, this, [&, listener] { ++contents[listener]; });
    }
    table.SetRowCount(TEntryTable::DefaultRowCount); // no change, no word
    table.SetRowCount(30);
    table.SetCell(TEntryTable::NameColumn, 1, QStringLiteral("a"));
    table.SetRowPassword(1, QStringLiteral("pw"));
    table.SetCell(TEntryTable::NameColumn, 0, QStringLiteral("Site")); // the header is no content
    // Only the move from 21 to 30 rows changes the count, so each listener hears it once.
    QCOMPARE(rowCounts[0], 1);
    QCOMPARE(rowCounts[1], 1);
    QCOMPARE(contents[0], 3); // the Site, the password and its mask
    QCOMPARE(contents[1], 3);
}

void tst_TEntryTable::rowsBeyondTheLayoutLoseTheirPasswords() {
    TEntryTable table(FixedStampSource());
    table.SetRowCount(24);
    // A password of spaces leaves the row blank, so the tidy-up may remove the row.
    table.SetRowPassword(22, QStringLiteral("   "));
    table.TidyTable();
    QCOMPARE(table.RowCount(), 21);
    table.SetRowCount(24);
    // When the table grows again, the row taken off by the tidy-up must not bring back its old
    // password.
    QCOMPARE(table.PasswordForRow(22), QString());
    QVERIFY(table.PasswordByRow().isEmpty());
}

void tst_TEntryTable::replaceEntriesFillsTheTopRowsAndEmptiesTheRest() {
    TEntryTable table(FixedStampSource());
    table.SetRowCount(24);
    PutEntry(table, 2, {"old", "", "stale"});
    PutEntry(table, 22, {"", "", "far"});
    QList<TRowData> entries{
        {"b", "me", "pw-b", "2001-01-01 00:00:00"}, {"a", "", "", ""}, {"", "", "pw-c", "2003-03-03 03:03:03"}};

    // The given entries fill rows 1 to 3 in their given order, without sorting; the old entries in
    // rows 2 and 22 are emptied.
    table.ReplaceEntries(entries);

    QCOMPARE(table.RowCount(), 21);
    QCOMPARE(EntryAt(table, 1), (QStringList{"b", "me", "pw-b", "2001-01-01 00:00:00"}));
    QCOMPARE(EntryAt(table, 2), (QStringList{"a", "", "", ""}));
    QCOMPARE(EntryAt(table, 3), (QStringList{"", "", "pw-c", "2003-03-03 03:03:03"}));
    QCOMPARE(table.Cell(TEntryTable::PasswordColumn, 3), Bullets);
    for (int row = 4; row < table.RowCount(); ++row)
        QCOMPARE(EntryAt(table, row), EmptyEntry);
    // Only the first and third entries have passwords, so the store holds rows 1 and 3.
    QCOMPARE(table.PasswordByRow().keys(), (QList<int>{1, 3}));
    // The given copies are gone; the table's own stay intact.
    for (const TRowData &entry : entries)
        QVERIFY(entry.Password.isEmpty());
    QVERIFY(!table.InInternalGridUpdate());
}

void tst_TEntryTable::internalUpdateGuardNestsAndNeverGoesNegative() {
    TEntryTable table(FixedStampSource());
    // An End with no Begin before it leaves the guard at zero, not below it.
    table.EndInternalGridUpdate();
    QVERIFY(!table.InInternalGridUpdate());
    table.BeginInternalGridUpdate();
    QVERIFY(table.InInternalGridUpdate());
    table.BeginInternalGridUpdate();
    // Changing a password inside a nested update must not close the guard early.
    table.SetRowPassword(1, QStringLiteral("pw"));
    table.EndInternalGridUpdate();
    QVERIFY(table.InInternalGridUpdate());
    table.EndInternalGridUpdate();
    QVERIFY(!table.InInternalGridUpdate());
}

void tst_TEntryTable::internalUpdateScopeEndsOnException() {
    TEntryTable table(FixedStampSource());
    try {
        // The scope's destructor ends the update as the exception unwinds the stack.
        TEntryTable::InternalUpdateScope guard(table);
        QVERIFY(table.InInternalGridUpdate());
        throw std::runtime_error("write failed");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(!table.InInternalGridUpdate());
}

// ClearCell reports whether it emptied a cell. A row that still holds data afterwards gets a fresh
// stamp, a row left without data loses its stamp, and a cell that holds no data is left as it is.
void tst_TEntryTable::clearCell_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<QStringList>("after");

    const QString old = QStringLiteral("2000-01-01 00:00:00");
    QTest::newRow("password of a row with a name gets a fresh stamp")
        << QStringList{"site", "", "pw", old} << 2 << 3 << true << QStringList{"site", "", "", FixedStamp};
    QTest::newRow("name of an otherwise empty row empties the stamp")
        << QStringList{"site", "", "", old} << 0 << 3 << true << QStringList{"", "", "", ""};
    QTest::newRow("login of a row with a password")
        << QStringList{"", "me", "pw", old} << 1 << 3 << true << QStringList{"", "", "pw", FixedStamp};
    // Clearing the Updated cell empties it and does not write a new stamp.
    QTest::newRow("the stamp itself is emptied, not renewed")
        << QStringList{"site", "me", "pw", old} << 3 << 3 << true << QStringList{"site", "me", "pw", ""};
    // A cell of spaces counts as empty, so nothing is cleared and even the old stamp stays.
    QTest::newRow("cell of spaces is left alone")
        << QStringList{"   ", "me", "", old} << 0 << 3 << false << QStringList{"   ", "me", "", old};
    QTest::newRow("password of spaces is left alone")
        << QStringList{"site", "", "  ", old} << 2 << 3 << false << QStringList{"site", "", "  ", old};
    QTest::newRow("header row") << QStringList{"site", "", "", old} << 0 << 0 << false
                                << QStringList{"site", "", "", old};
    // Column 4 lies past the last of the four columns, so the call is refused.
    QTest::newRow("column outside the table")
        << QStringList{"site", "", "", old} << 4 << 3 << false << QStringList{"site", "", "", old};
}

void tst_TEntryTable::clearCell() {
    QFETCH(QStringList, before);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(bool, cleared);
    QFETCH(QStringList, after);

    TEntryTable table(FixedStampSource());
    PutEntry(table, 3, before);
    QCOMPARE(table.ClearCell(col, row), cleared);
    QCOMPARE(EntryAt(table, 3), after);
    // The mask must follow the stored password in both cases, whether the cell was cleared or left
    // alone.
    QCOMPARE(table.Cell(TEntryTable::PasswordColumn, 3), TEntryTable::MaskPassword(after[2]));
    // The store keeps an item for row 3 only while its password is not empty.
    QCOMPARE(table.PasswordByRow().contains(3), !after[2].isEmpty());
    QVERIFY(!table.InInternalGridUpdate());
}

QTEST_GUILESS_MAIN(tst_TEntryTable)
#include "tst_TEntryTable.moc"
