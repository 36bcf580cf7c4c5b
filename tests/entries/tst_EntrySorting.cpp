// Sorting the entries: the ASCII-only case folding of CompareText, the exact order the
// exchange rule gives, and the compaction of the table.
#include "CompareText.h"
#include "EntryTableFixture.h"
#include "TEntryTable.h"

#include <QTest>

// Registers the list-of-records type with Qt's meta-type system, so the data tables below can
// carry whole tables of entries as a column.
Q_DECLARE_METATYPE(QList<QStringList>)

class tst_EntrySorting : public QObject {
    Q_OBJECT

private slots:
    void compareText_data();
    void compareText();
    void sortOrder_data();
    void sortOrder();
    void sortingClosesGaps();
    void sortingKeepsMoreThanTwentyEntries();
    void sortingEmptyTableLeavesTwentyOneRows();
    void largeTableSortsStablyByTheSameComparison();
    void largeTableOrdersAsCompareText_data();
    void largeTableOrdersAsCompareText();
};

// Each expected value is the difference of the first unequal code units after ASCII folding, or of
// the lengths when one text is a prefix of the other.
void tst_EntrySorting::compareText_data() {
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("expected");

    QTest::newRow("equal") << "abc"
                           << "abc" << 0;
    // Both sides fold to the same letters, so the result is 0 whichever way the case is mixed.
    QTest::newRow("ASCII case is folded") << "Hello"
                                          << "hELLO" << 0;
    QTest::newRow("difference of the folded code units") << "a"
                                                         << "c" << -2;
    // The fold maps a–z onto A–Z, so "b" becomes 'B' (66) and is compared with 'C' (67), giving
    // -1.
    QTest::newRow("small letter folded before comparing") << "b"
                                                          << "C" << -1;
    // With letters folded to capitals, '_' (95) meets 'Z' (90) and the result is 5, so the
    // underscore sorts after every letter; a fold to small letters would have given a negative
    // result here.
    QTest::newRow("underscore after every letter") << "_"
                                                   << "z" << '_' - 'Z';
    QTest::newRow("bracket after Z") << "["
                                     << "z" << '[' - 'Z';
    // Only ASCII letters fold, so é (0xE9) and É (0xC9) stay apart by their raw difference of
    // 0x20.
    QTest::newRow("accented capital not folded")
        << QString::fromUtf8("\xC3\xA9") << QString::fromUtf8("\xC3\x89") << 0xE9 - 0xC9;
    QTest::newRow("accented letter after plain letters") << QString::fromUtf8("\xC3\xA9") << "E" << 0xE9 - 'E';
    // The shared prefix "ab" folds equal, so the lengths decide: 2 - 4 = -2.
    QTest::newRow("prefix sorts first by length") << "ab"
                                                  << "ABCD" << -2;
    // The empty text is a prefix of everything, so the result is its length difference, 0 - 1 =
    // -1.
    QTest::newRow("empty before anything") << ""
                                           << "a" << -1;
    // Code units, not code points: a surrogate (U+D83D) is below U+FFFD.
    QTest::newRow("UTF-16 code units") << QString::fromUtf8("\xF0\x9F\x98\x80") << QString(QChar(0xFFFD))
                                       << 0xD83D - 0xFFFD;
}

// Swapping the arguments must negate the result exactly, so each row also checks that the
// comparison is antisymmetric.
void tst_EntrySorting::compareText() {
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, expected);

    QCOMPARE(CompareText(left, right), expected);
    QCOMPARE(CompareText(right, left), -expected);
}

// Each record lists Site, Login, Password and Updated in that order; the expected records are
// padded to all four fields because reading a row back returns every column.
void tst_EntrySorting::sortOrder_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QList<QStringList>>("entries");
    QTest::addColumn<QList<QStringList>>("sorted");

    // The stamps are written so that their text order is also their time order, which lets them be
    // compared as plain text.
    const QString s1 = QStringLiteral("2023-12-31 23:59:59");
    const QString s2 = QStringLiteral("2024-05-01 09:00:00");
    const QString s3 = QStringLiteral("2024-05-01 13:05:09");
    const QString eAcute = QString::fromUtf8("\xC3\xA9");

    // Records keep their other fields, so the logins show which "b" went where.
    QTest::newRow("b, B, a: the first b moves behind B")
        << 0 << QList<QStringList>{{"b", "1"}, {"B", "2"}, {"a", "3"}}
        << QList<QStringList>{{"a", "3", "", ""}, {"B", "2", "", ""}, {"b", "1", "", ""}};
    // Folded, the keys read "B2", "A" and "B1", so the last digit places B1 ahead of b2.
    QTest::newRow("b2, a, B1") << 0 << QList<QStringList>{{"b2"}, {"a"}, {"B1"}}
                               << QList<QStringList>{{"a", "", "", ""}, {"B1", "", "", ""}, {"b2", "", "", ""}};
    // Folded, the first code units are A (65), E (69), Z (90), _ (95) and é (233), which gives
    // this order.
    QTest::newRow("_x, a, Z, accented e, E")
        << 0 << QList<QStringList>{{"_x"}, {"a"}, {"Z"}, {eAcute}, {"E"}}
        << QList<QStringList>{
               {"a", "", "", ""}, {"E", "", "", ""}, {"Z", "", "", ""}, {"_x", "", "", ""}, {eAcute, "", "", ""}};
    // Three entries fall under the exchange rule, so the two equal keys come out in reverse of
    // their input order, as the first b does in the first row.
    QTest::newRow("equal keys in the exchange rule's order")
        << 0 << QList<QStringList>{{"x", "1"}, {"x", "2"}, {"a", "3"}}
        << QList<QStringList>{{"a", "3", "", ""}, {"x", "2", "", ""}, {"x", "1", "", ""}};
    // The empty login is a prefix of every other login, so it sorts first; "Amy" and "zed" then
    // differ by their folded first letters.
    QTest::newRow("by login") << 1 << QList<QStringList>{{"n1", "zed"}, {"n2", ""}, {"n3", "Amy"}}
                              << QList<QStringList>{{"n2", "", "", ""}, {"n3", "Amy", "", ""}, {"n1", "zed", "", ""}};
    // All masks are the same bullets, so only the stored passwords can give the order a, B, c.
    QTest::newRow("by the real passwords")
        << 2 << QList<QStringList>{{"n1", "", "c"}, {"n2", "", "a"}, {"n3", "", "B"}}
        << QList<QStringList>{{"n2", "", "a", ""}, {"n3", "", "B", ""}, {"n1", "", "c", ""}};
    // The entry without a stamp has an empty Updated field, which sorts before any stamp.
    QTest::newRow("by stamps, entries without one first")
        << 3 << QList<QStringList>{{"n1", "", "", s3}, {"n2"}, {"n3", "", "", s1}, {"n4", "", "", s2}}
        << QList<QStringList>{{"n2", "", "", ""}, {"n3", "", "", s1}, {"n4", "", "", s2}, {"n1", "", "", s3}};
    // Any column above the last one is treated as the Updated column, so s1 (in b) comes before s2
    // (in a).
    QTest::newRow("column above 3 sorts by the stamp") << 9 << QList<QStringList>{{"a", "", "", s2}, {"b", "", "", s1}}
                                                       << QList<QStringList>{{"b", "", "", s1}, {"a", "", "", s2}};
    // A negative column falls back to the Site column, so the names decide and a comes before b.
    QTest::newRow("column below 0 sorts by the name") << -1 << QList<QStringList>{{"b", "", "", s1}, {"a", "", "", s2}}
                                                      << QList<QStringList>{{"a", "", "", s2}, {"b", "", "", s1}};
}

void tst_EntrySorting::sortOrder() {
    QFETCH(int, column);
    QFETCH(QList<QStringList>, entries);
    QFETCH(QList<QStringList>, sorted);

    // Row 0 is the header, so the entries go into rows 1 onward.
    TEntryTable table(FixedStampSource());
    for (int index = 0; index < entries.size(); ++index)
        PutEntry(table, index + 1, entries[index]);

    table.SetActiveSortCol(column);
    table.SortEntries();
    for (int index = 0; index < sorted.size(); ++index)
        QCOMPARE(EntryAt(table, index + 1), sorted[index]);

    // The same header again sorts ascending again rather than flipping the order.
    table.SortEntries();
    for (int index = 0; index < sorted.size(); ++index)
        QCOMPARE(EntryAt(table, index + 1), sorted[index]);

    // The mask shown in each Password cell must follow its password to the new row, not stay where
    // the entry used to be.
    for (int index = 0; index < sorted.size(); ++index)
        QCOMPARE(table.Cell(TEntryTable::PasswordColumn, index + 1), TEntryTable::MaskPassword(sorted[index][2]));
    // The sort must leave the internal-update guard closed again.
    QVERIFY(!table.InInternalGridUpdate());
}

// The entries are scattered over rows 2 to 14, so the sort has to pull them up to rows 1–3 and
// empty every row below.
void tst_EntrySorting::sortingClosesGaps() {
    TEntryTable table(FixedStampSource());
    PutEntry(table, 2, {"c", "", "pc", FixedStamp});
    PutEntry(table, 5, {"a", "", "pa"});
    PutEntry(table, 9, {"b", "login", ""});
    // Blank rows that still hold something: both are emptied by the sort.
    PutEntry(table, 12, {"", "", "", FixedStamp});
    PutEntry(table, 14, {" ", "", "   "});

    table.SortEntries();

    QCOMPARE(EntryAt(table, 1), (QStringList{"a", "", "pa", ""}));
    QCOMPARE(EntryAt(table, 2), (QStringList{"b", "login", "", ""}));
    QCOMPARE(EntryAt(table, 3), (QStringList{"c", "", "pc", FixedStamp}));
    // Every remaining cell, including the Updated stamp that row 12 held, must be empty.
    for (int row = 4; row < table.RowCount(); ++row)
        for (int col = 0; col < TEntryTable::ColumnCount; ++col)
            QCOMPARE(table.Cell(col, row), QString());
    // Only a and c have passwords, so after the move the store is keyed by rows 1 and 3; b's row
    // has none.
    QCOMPARE(table.PasswordByRow().keys(), (QList<int>{1, 3}));
    QCOMPARE(table.RowCount(), 21);
}

// The 25 entries are written bottom-up, from row 28 to row 4, so that the sort has to reverse
// them. The names are zero-padded so that their text order matches their numeric order.
void tst_EntrySorting::sortingKeepsMoreThanTwentyEntries() {
    TEntryTable table(FixedStampSource());
    table.SetRowCount(30);
    for (int index = 0; index < 25; ++index)
        PutEntry(table, 28 - index, {QStringLiteral("n%1").arg(index, 2, 10, QLatin1Char('0')), "", "pw"});

    table.SortEntries();

    // The entries, a blank row for the next one and the blank spacer row.
    QCOMPARE(table.RowCount(), 28);
    for (int index = 0; index < 25; ++index)
        QCOMPARE(table.Cell(TEntryTable::NameColumn, index + 1),
                 QStringLiteral("n%1").arg(index, 2, 10, QLatin1Char('0')));
    // Every password must survive the move, with one store item per entry.
    QCOMPARE(table.PasswordByRow().size(), 25);
}

// A table with no entries shrinks from 25 rows back to the header plus 20 blank rows.
void tst_EntrySorting::sortingEmptyTableLeavesTwentyOneRows() {
    TEntryTable table(FixedStampSource());
    table.SetRowCount(25);
    table.SortEntries();
    QCOMPARE(table.RowCount(), 21);
    QCOMPARE(table.BlankRowCount(), 20);
}

void tst_EntrySorting::largeTableSortsStablyByTheSameComparison() {
    // 2,000 entries, each Site four times, in a scrambled order; the Login records where
    // each stood.
    constexpr int Count = 2000;
    TEntryTable table(FixedStampSource());
    table.SetRowCount(Count + 2);
    for (int index = 0; index < Count; ++index) {
        // 500 shares no factor with 7919, so the first 500 indices hit every key once and each
        // later block of 500 repeats them: index 1 gives 7919 % 500 = 419, and so does index 501.
        const int key = (index * 7919) % (Count / 4);
        // Case differs between the copies: the comparison folds ASCII case.
        const QString site = QStringLiteral("%1site%2").arg(index % 2 ? "S" : "s").arg(key, 4, 10, QLatin1Char('0'));
        // The Login is the input index padded to four digits, so comparing logins as text tells
        // whether equal Sites kept their input order.
        PutEntry(table, index + 1, {site, QStringLiteral("%1").arg(index, 4, 10, QLatin1Char('0')), "pw"});
    }

    table.SortEntries();

    // Each neighbouring pair must be strictly ordered by CompareText, or equal and still in input
    // order; this is the stable order that the exchange rule does not give.
    for (int row = 2; row <= Count; ++row) {
        const QString before = table.Cell(TEntryTable::NameColumn, row - 1);
        const QString after = table.Cell(TEntryTable::NameColumn, row);
        const int order = CompareText(before, after);
        QVERIFY2(order < 0 || (order == 0 && table.Cell(TEntryTable::LoginColumn, row - 1) <
                                                 table.Cell(TEntryTable::LoginColumn, row)),
                 qPrintable(QStringLiteral("rows %1 and %2").arg(row - 1).arg(row)));
    }
    // Every one of the 2,000 passwords must still be in the store after the move.
    QCOMPARE(table.PasswordByRow().size(), Count);
}

void tst_EntrySorting::largeTableOrdersAsCompareText_data() {
    // Keys whose order is decided near or past the eighth code unit, where a large table's
    // sort stops looking at the start of a text alone.
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("keys");
    // A NUL code unit inside a key checks that the comparison goes by length, not by a terminator:
    // "abcdefgh" is a prefix of "abcdefgh" plus NUL, so it sorts first.
    const QChar nul(0);
    const QStringList tricky{"abcdefgh",
                             "ABCDEFGH",
                             "abcdefghi",
                             QStringLiteral("abcdefgh") + nul,
                             "abcdefg",
                             "abcdefgH1",
                             "abcdefgh0",
                             "",
                             "_",
                             "Z",
                             "[",
                             "a",
                             QStringLiteral("A") + nul + QStringLiteral("b"),
                             QString::fromUtf8("\xC3\xA9t\xC3\xA9"),
                             QString::fromUtf8("\xF0\x9F\x98\x80"),
                             QString(QChar(0xFFFD)),
                             "abcdefghZZZZ",
                             "abcdefgha",
                             "ABCDEFGHA",
                             "x"};
    QTest::newRow("Site") << int(TEntryTable::NameColumn) << tricky;
    QTest::newRow("Login") << int(TEntryTable::LoginColumn) << tricky;
    // The password column is sorted by the stored passwords; sorting by the masks would leave
    // every row equal.
    QTest::newRow("the real passwords, not their masks") << int(TEntryTable::PasswordColumn) << tricky;
}

// With twenty keys, each written twice, the table holds 40 entries. The second copy of each key
// comes 20 positions after the first.
void tst_EntrySorting::largeTableOrdersAsCompareText() {
    QFETCH(int, column);
    QFETCH(QStringList, keys);
    // Each key twice (more than the exchange rule's 20 entries), the copies apart; the
    // Updated cell records where each entry stood.
    struct Entry {
        QString Key;
        QString Position;
    };
    QList<Entry> entries;
    for (int copy = 0; copy < 2; ++copy)
        for (const QString &key : keys)
            entries.append({key, QStringLiteral("%1").arg(entries.size(), 3, 10, QLatin1Char('0'))});
    TEntryTable table(FixedStampSource());
    // The extra two rows are the header and one row below the entries.
    table.SetRowCount(int(entries.size()) + 2);
    for (int index = 0; index < entries.size(); ++index) {
        // Every other field keeps a non-empty default, so each row holds data whichever column
        // carries the key.
        QStringList fields{QStringLiteral("site"), QStringLiteral("login"), QStringLiteral("pw"),
                           entries[index].Position};
        // An entry whose key is empty keeps a password, so that it still holds data.
        fields[column] = entries[index].Key;
        if (column != TEntryTable::PasswordColumn && entries[index].Key.isEmpty())
            fields[TEntryTable::PasswordColumn] = QStringLiteral("pw");
        PutEntry(table, index + 1, fields);
    }

    table.SetActiveSortCol(column);
    table.SortEntries();

    // The expected order comes from a stable sort by CompareText, so equal keys, such as both
    // copies of "abcdefgh" and its capital form, must keep their input order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &left, const Entry &right) { return CompareText(left.Key, right.Key) < 0; });
    for (int index = 0; index < entries.size(); ++index) {
        const QStringList entry = EntryAt(table, index + 1);
        QCOMPARE(entry[column], entries[index].Key);
        // The Updated cell holds the input position, so it tells which of two equal keys landed in
        // each row.
        QCOMPARE(entry[TEntryTable::UpdatedColumn], entries[index].Position);
    }
}

// Generates a main function that runs these slots without creating a GUI application.
QTEST_GUILESS_MAIN(tst_EntrySorting)
#include "tst_EntrySorting.moc"
