// Editing in the entry grid on a bare grid, table and edit session, without a window or
// a vault: typing and its Updated stamp, keys with Alt, Meta or AltGr, values of any
// length, the password's mask, Escape, the spacer row's refusals, Tab, sorting by a
// header release, clearing a cell, and the focus kept inside the rows a tidy-up leaves.
#include "EntryDocument.h"
#include "GridTestInput.h"
#include "TEntryEditor.h"
#include "TEntryGrid.h"
#include "TEntryTable.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {

// Text the table shows in the password column in place of any non-empty password: eight U+2022
// bullets whatever the length, so the seven-letter "hunter2" and the one-letter "x" both read as
// this string.
const QString Mask(8, QChar(0x2022));

// A grid over a table with its edit session, shown on its own with the focus, the table
// holding an entry document as an opened vault's would.
class EditedGrid {
public:
    // Builds the fixture in a fixed order: password column, widths, size, then entries, then
    // showing. Four columns of 180 give 720, the width the grid is resized to. A document that
    // fails to load or a window that never activates stops the whole run with qFatal instead of
    // failing one test.
    explicit EditedGrid(const QString &document) {
        Grid.SetSecretColumn(TEntryTable::PasswordColumn);
        for (int col = 0; col < TEntryTable::ColumnCount; ++col)
            Grid.SetColWidth(col, 180);
        Grid.resize(720, 400);
        TEntryList entries;
        if (!LoadEntriesFromJson(entries, document.toUtf8()))
            qFatal("the test document did not load");
        Table.ReplaceEntries(entries);
        Grid.show();
        Grid.activateWindow();
        // Key clicks reach the focus widget only once the window is active; without this wait,
        // typing could land nowhere and every key test would fail.
        if (!QTest::qWaitForWindowActive(&Grid))
            qFatal("the grid did not become active");
        Grid.setFocus();
    }

    // What a save writes now: the edit committed, the rows tidied, the entries' document.
    QJsonArray Saved() {
        // Commit comes before tidying so that text still sitting in an open editor reaches the
        // table and then the JSON.
        Editor.CommitPendingEdit();
        Table.TidyTable();
        return QJsonDocument::fromJson(EntriesToJson(Table.Entries())).array();
    }

    // Members are built in declaration order: Table first, then the Grid on it, then the Editor on
    // both. Reordering them would hand a constructor an object not yet built.
    TEntryTable Table;
    TEntryGrid Grid{Table};
    TEntryEditor &Editor = *new TEntryEditor(Grid, Table); // a child of the grid
};

} // namespace

// Each slot builds its own grid and table, so no state carries from one test to the next.
class tst_EntryGridEditing : public QObject {
    Q_OBJECT
private slots:
    void gridReportsAndWritesNothing();
    void typingStampsUpdated();
    void passwordShownWhileTypingMaskedAfter();
    void escapeKeepsEditorOpen();
    void modifiedKeys_data();
    void modifiedKeys();
    void longValueSurvivesEditor_data();
    void longValueSurvivesEditor();
    void updatedOnlyWhenTextChanges_data();
    void updatedOnlyWhenTextChanges();
    void updatedColumnNeverEditable();
    void spacerRowRefusesFocus();
    void tab_data();
    void tab();
    void headerDoubleClickSortsOnce();
    void sortWithEditorOpenKeepsEachEntrysPassword();
    void clearingACellEndsItsPendingEdit();
    void focusStaysInEditableRows_data();
    void focusStaysInEditableRows();
};

void tst_EntryGridEditing::gridReportsAndWritesNothing() {
    TEntryTable table;
    TEntryGrid grid(table);
    grid.resize(400, 300);
    grid.show();
    grid.setFocus();
    // Counts one signal per typed character. The version is read before typing so that any write
    // to the table would show as a change.
    QSignalSpy reports(&grid, &TEntryGrid::editTextChanged);
    const quint64 version = table.ContentVersion();
    QTest::keyClicks(&grid, QStringLiteral("ab"));
    QVERIFY(grid.EditorOpen());
    QCOMPARE(reports.size(), 2);
    // Arguments are column, row and text. Row 1 is the first row below the header row 0, where
    // focus starts.
    QCOMPARE(reports.last(), (QList<QVariant>{0, 1, QStringLiteral("ab")}));
    // Without an edit session nothing reaches the table: the grid only reports.
    QCOMPARE(table.Cell(0, 1), QString());
    QCOMPARE(table.ContentVersion(), version);
}

// Row 3 is the first empty row below the two entries. Each key into it stamps that row's Updated
// cell (column 3). Erasing all three characters leaves the row empty again, stamp included.
void tst_EntryGridEditing::typingStampsUpdated() {
    EditedGrid f(Entries(2));
    TEntryGrid *grid = &f.Grid;
    QVERIFY(grid->FocusCell(1, 3));
    // Date, then time with any non-digit separators, so the check does not depend on the exact
    // separator the stamp uses.
    const QRegularExpression stamp(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d\D\d\d\D\d\d$)"));
    for (const char *key : {"a", "b", "c"}) {
        QTest::keyClicks(grid, QString::fromLatin1(key));
        QVERIFY2(stamp.match(f.Table.Cell(3, 3)).hasMatch(), qPrintable(f.Table.Cell(3, 3)));
    }
    QCOMPARE(f.Table.Cell(1, 3), QStringLiteral("abc"));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(grid->focusWidget(), Qt::Key_Backspace);
    QCOMPARE(f.Table.Cell(3, 3), QString());
    QVERIFY(!f.Table.RowHasData(3));
}

// Column 2 is the secret column. While the editor is open it and the table both hold the plain
// text; once a commit closes the editor, Cell gives Mask and CellValue the real password.
void tst_EntryGridEditing::passwordShownWhileTypingMaskedAfter() {
    EditedGrid f(Entries(2));
    TEntryGrid *grid = &f.Grid;
    QVERIFY(grid->FocusCell(2, 3));
    QTest::keyClicks(grid, QStringLiteral("hunter2"));
    QVERIFY(grid->EditorOpen());
    QCOMPARE(grid->Editor()->text(), QStringLiteral("hunter2"));
    QCOMPARE(f.Table.PasswordForRow(3), QStringLiteral("hunter2"));
    QTest::keyClick(grid->focusWidget(), Qt::Key_Tab); // leaving the cell commits
    QVERIFY(!grid->EditorOpen());
    QCOMPARE(f.Table.Cell(2, 3), Mask);
    QCOMPARE(f.Table.CellValue(2, 3), QStringLiteral("hunter2"));

    // The editor opens on the real password, not the mask; erasing removes it.
    QTest::keyClick(grid, Qt::Key_Left);
    // Tab left the current cell on column 3, so Left returns to the password before F2 opens it.
    QTest::keyClick(grid, Qt::Key_F2);
    QCOMPARE(grid->Editor()->text(), QStringLiteral("hunter2"));
    grid->Editor()->selectAll();
    QTest::keyClick(grid->Editor(), Qt::Key_Delete);
    // Down commits the empty text. The row then has no password entry at all, rather than an empty
    // one.
    QTest::keyClick(grid->Editor(), Qt::Key_Down);
    QVERIFY(!f.Table.PasswordByRow().contains(3));
    QCOMPARE(f.Table.Cell(2, 3), QString());
}

// Focus starts at (0,1), so "new" replaces "site01". Each key already reaches the table, and
// Escape neither closes the editor nor reverts the text.
void tst_EntryGridEditing::escapeKeepsEditorOpen() {
    EditedGrid f(Entries(2));
    TEntryGrid *grid = &f.Grid;
    QTest::keyClicks(grid, QStringLiteral("new"));
    QTest::keyClick(grid->focusWidget(), Qt::Key_Escape);
    QVERIFY(grid->EditorOpen());
    QCOMPARE(grid->Editor()->text(), QStringLiteral("new"));
    QCOMPARE(f.Table.Cell(0, 1), QStringLiteral("new"));
}

// "types" says whether the key must enter its text. Alt and Meta with a letter must not, while
// AltGr sent as Ctrl+Alt or as a group switch must, even with no key code.
void tst_EntryGridEditing::modifiedKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("types");
    QTest::newRow("Alt+S") << int(Qt::Key_S) << QStringLiteral("s") << int(Qt::AltModifier) << false;
    QTest::newRow("Meta+S") << int(Qt::Key_S) << QStringLiteral("s") << int(Qt::MetaModifier) << false;
    QTest::newRow("AltGr @ as X11 sends it")
        << int(Qt::Key_At) << QStringLiteral("@") << int(Qt::ControlModifier | Qt::AltModifier) << true;
    QTest::newRow("AltGr euro as X11 sends it")
        << int(Qt::Key_unknown) << QStringLiteral("\u20ac") << int(Qt::ControlModifier | Qt::AltModifier) << true;
    QTest::newRow("AltGr euro as a group switch")
        << int(Qt::Key_unknown) << QStringLiteral("\u20ac") << int(Qt::GroupSwitchModifier) << true;
}

void tst_EntryGridEditing::modifiedKeys() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(bool, types);
    EditedGrid f(Entries(2));
    TEntryGrid *grid = &f.Grid;
    // Row 1's Updated stamp, compared only when nothing may be typed.
    const QString stamp = f.Table.Cell(3, 1);
    auto send = [&](QWidget *target) {
        // The text is passed on its own because the euro rows carry Key_unknown, so only the text
        // says what to type.
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    };

    // On the focused cell a character replaces the text, as the first typed key does.
    send(grid);
    QCOMPARE(grid->EditorOpen(), types);
    QCOMPARE(f.Table.Cell(0, 1), types ? text : QStringLiteral("site01"));
    if (!types)
        QCOMPARE(f.Table.Cell(3, 1), stamp);
    // Ends the first edit so the second part starts with no edit pending.
    f.Editor.CommitPendingEdit();

    // In the open editor it is added at the caret.
    QVERIFY(grid->FocusCell(1, 1));
    QTest::keyClick(grid, Qt::Key_F2);
    send(grid->Editor());
    QTest::keyClick(grid->Editor(), Qt::Key_Return);
    // In the editor the character is appended after "user1", since F2 opens with the caret at the
    // end of the existing text.
    QCOMPARE(f.Table.Cell(1, 1), types ? QStringLiteral("user1") + text : QStringLiteral("user1"));
}

// Column 0 is stored as "Name" and column 2 as "Password". The lengths are far longer than any
// test value elsewhere.
void tst_EntryGridEditing::longValueSurvivesEditor_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("length");
    QTest::newRow("Site of 40,000") << 0 << QStringLiteral("Name") << 40'000;
    QTest::newRow("Site of 100,000") << 0 << QStringLiteral("Name") << 100'000;
    QTest::newRow("Password of 100,000") << 2 << QStringLiteral("Password") << 100'000;
}

void tst_EntryGridEditing::longValueSurvivesEditor() {
    QFETCH(int, col);
    QFETCH(QString, field);
    QFETCH(int, length);
    // Digits in turn, so a value cut anywhere differs from the whole one.
    QString value;
    for (int i = 0; i < length; ++i)
        value.append(QChar(u'0' + i % 10));
    // UpdatedAt is fixed so the final comparison also proves that opening and closing the editor
    // without a change leaves the stamp as loaded.
    QJsonObject entry{{"Name", "site"}, {"Login", "user"}, {"Password", "pw"}, {"UpdatedAt", "2026-01-02 03:04:05"}};
    entry[field] = value;
    EditedGrid f(QString::fromUtf8(QJsonDocument(QJsonArray{entry}).toJson(QJsonDocument::Compact)));
    TEntryGrid *grid = &f.Grid;
    QVERIFY(grid->FocusCell(col, 1));
    QTest::keyClick(grid, Qt::Key_F2);
    // The editor opens on the whole value, not a cut copy.
    QCOMPARE(grid->Editor()->text().size(), length);
    QTest::keyClick(grid->Editor(), Qt::Key_Return);
    const QJsonArray saved = f.Saved();
    QCOMPARE(f.Table.CellValue(col, 1), value);
    QCOMPARE(saved.size(), 1);
    // The saved object must equal the loaded one field for field, so neither the long value nor
    // the stamp changed.
    QCOMPARE(saved.at(0).toObject(), entry);
}

void tst_EntryGridEditing::updatedOnlyWhenTextChanges_data() {
    QTest::addColumn<int>("col");
    // Column for FocusCell; the row is always 1.
    QTest::addColumn<QList<int>>("keys"); // none: a double-click on the header
    QTest::addColumn<bool>("changed");
    // Only the last two rows change text. Escape, a password left as it was, and a typed letter
    // erased again must all leave the stamp as it was.
    QTest::newRow("F2, Escape, Tab") << 0 << QList<int>{Qt::Key_F2, Qt::Key_Escape, Qt::Key_Tab} << false;
    QTest::newRow("F2, Enter on a password") << 2 << QList<int>{Qt::Key_F2, Qt::Key_Return} << false;
    QTest::newRow("typed and erased back")
        << 1 << QList<int>{Qt::Key_F2, Qt::Key_X, Qt::Key_Backspace, Qt::Key_Return} << false;
    QTest::newRow("header double-click") << 0 << QList<int>{} << false;
    QTest::newRow("typed") << 1 << QList<int>{Qt::Key_F2, Qt::Key_X, Qt::Key_Return} << true;
    QTest::newRow("typed into a password") << 2 << QList<int>{Qt::Key_F2, Qt::Key_X, Qt::Key_Tab} << true;
}

void tst_EntryGridEditing::updatedOnlyWhenTextChanges() {
    QFETCH(int, col);
    QFETCH(QList<int>, keys);
    QFETCH(bool, changed);
    EditedGrid f(Entries(2));
    TEntryGrid *grid = &f.Grid;
    QVERIFY(grid->FocusCell(col, 1));
    const QString stamp = f.Table.Cell(3, 1);
    for (int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    if (keys.isEmpty()) {
        // Cell (0,0) is the header of column 0; the extra release follows the double-click as a
        // real one would.
        const QPoint header = grid->CellRect(0, 0).center();
        QTest::mouseDClick(grid, Qt::LeftButton, {}, header);
        QTest::mouseRelease(grid, Qt::LeftButton, {}, header);
    }
    // Commits so a change still held in the editor reaches the stamp before the comparison.
    f.Editor.CommitPendingEdit();
    QCOMPARE(f.Table.Cell(3, 1) != stamp, changed);
}

// Column 3 holds the Updated stamp. F2, Enter, typing and a double-click on it all leave the
// editor closed and the stamp as it was.
void tst_EntryGridEditing::updatedColumnNeverEditable() {
    EditedGrid f(Entries(2));
    TEntryGrid *grid = &f.Grid;
    QVERIFY(grid->FocusCell(3, 1));
    const QString stamp = f.Table.Cell(3, 1);
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClicks(grid, QStringLiteral("x"));
    QTest::mouseDClick(grid, Qt::LeftButton, {}, grid->CellRect(3, 1).center());
    QVERIFY(!grid->EditorOpen());
    QCOMPARE(f.Table.Cell(3, 1), stamp);
    // The double-click on column 3 left no release to skip: a header release sorts.
    f.Table.SetCell(0, 1, QStringLiteral("zzz"));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, grid->CellRect(0, 0).center());
    QCOMPARE(f.Table.Cell(0, 1), QStringLiteral("site02"));
}

// With two entries the grid still offers editable rows through 19. Row 20 is a spacer that no key,
// wheel or click may focus.
void tst_EntryGridEditing::spacerRowRefusesFocus() {
    EditedGrid f(Entries(2));
    TEntryGrid *grid = &f.Grid;
    const int last = f.Table.LastEditableRow();
    QCOMPARE(last, 19);
    QVERIFY(grid->FocusCell(2, last));
    QTest::keyClicks(grid, QStringLiteral("x"));

    QTest::keyClick(grid->focusWidget(), Qt::Key_Down);
    QCOMPARE(grid->Row(), last);
    // Even though the move down was refused, the typed "x" was committed and now shows masked.
    QCOMPARE(f.Table.Cell(2, last), Mask); // the refused move still committed
    QTest::keyClick(grid, Qt::Key_PageDown);
    QCOMPARE(grid->Row(), last);
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid->Row(), last);
    Wheel(grid, -120);
    QCOMPARE(grid->Row(), last);
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(1, last + 1).center());
    QCOMPARE(grid->Row(), last);
    QCOMPARE(grid->Col(), 2);

    // Page Down refuses a page past the end as a whole; Ctrl+Home goes to the first cell.
    QVERIFY(grid->FocusCell(1, last - grid->PageRows() + 1));
    QTest::keyClick(grid, Qt::Key_PageDown);
    QCOMPARE(grid->Row(), last - grid->PageRows() + 1);
    QVERIFY(grid->FocusCell(1, last - grid->PageRows()));
    QTest::keyClick(grid, Qt::Key_PageDown);
    QCOMPARE(grid->Row(), last);
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(0, 1));
    // Row 0 is the header, so wheeling up from row 1 stays put, while wheeling down moves one row.
    Wheel(grid, 120);
    QCOMPARE(grid->Row(), 1);
    Wheel(grid, -120);
    QCOMPARE(grid->Row(), 2);
}

void tst_EntryGridEditing::tab_data() {
    // A QPoint here holds column in x and row in y.
    QTest::addColumn<QPoint>("from"); // column, row
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("next column") << QPoint(1, 5) << false << QPoint(2, 5);
    QTest::newRow("onto the Updated column") << QPoint(2, 5) << false << QPoint(3, 5);
    // Tab runs left to right and then to column 0 of the next row. It reaches the Updated column
    // even though that column cannot be edited.
    QTest::newRow("next row") << QPoint(3, 5) << false << QPoint(0, 6);
    // Row 19 is the last editable row here, so Tab from its last column wraps to column 0 of the
    // same row.
    QTest::newRow("last data row wraps in place") << QPoint(3, 19) << false << QPoint(0, 19);
    QTest::newRow("previous column") << QPoint(2, 5) << true << QPoint(1, 5);
    QTest::newRow("previous row") << QPoint(0, 5) << true << QPoint(3, 4);
    QTest::newRow("first row wraps in place") << QPoint(0, 1) << true << QPoint(3, 1);
}

void tst_EntryGridEditing::tab() {
    QFETCH(QPoint, from);
    QFETCH(bool, backwards);
    QFETCH(QPoint, to);
    EditedGrid f(Entries(2));
    TEntryGrid *grid = &f.Grid;
    QVERIFY(grid->FocusCell(from.x(), from.y()));
    grid->setFocus();
    // The Updated column never opens an editor, so F2 is skipped there.
    if (from.x() != 3)
        QTest::keyClick(grid, Qt::Key_F2); // Tab works from the open editor too
    QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                    backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(QPoint(grid->Col(), grid->Row()), to);
    QVERIFY(!grid->EditorOpen());
    // After Tab the editor is closed and focus is back on the grid itself, not left on a hidden
    // editor.
    QCOMPARE(QApplication::focusWidget(), grid);
}

void tst_EntryGridEditing::headerDoubleClickSortsOnce() {
    EditedGrid f(QStringLiteral(R"([{"Name":"mail","Login":"","Password":"","UpdatedAt":""},)"
                                R"({"Name":"bank","Login":"","Password":"","UpdatedAt":""}])"));
    TEntryGrid *grid = &f.Grid;
    QSignalSpy sorted(&f.Editor, &TEntryEditor::sortedByUser);
    const QPoint header = grid->CellRect(0, 0).center();
    QTest::mousePress(grid, Qt::LeftButton, {}, header);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, header);
    // The first click sorts ascending: "bank" before "mail".
    QCOMPARE(f.Table.Cell(0, 1), QStringLiteral("bank"));
    QCOMPARE(f.Table.Cell(0, 2), QStringLiteral("mail"));

    // A name that a second sort would move down shows whether the second release sorts.
    f.Table.SetCell(0, 1, QStringLiteral("zoo"));
    QTest::mouseDClick(grid, Qt::LeftButton, {}, header);
    // The double-click's second press opens the editor on the current cell instead of sorting.
    QVERIFY2(grid->EditorOpen(), "the second press opens the editor on the focused cell");
    QTest::mouseRelease(grid, Qt::LeftButton, {}, header);
    f.Editor.CommitPendingEdit();
    // Had the release sorted, "mail" would now lead and "zoo" would have moved to row 2.
    QCOMPARE(f.Table.Cell(0, 1), QStringLiteral("zoo"));

    // The next single click sorts again, ascending as before.
    QTest::mouseClick(grid, Qt::LeftButton, {}, header);
    QCOMPARE(f.Table.Cell(0, 1), QStringLiteral("mail"));
    QCOMPARE(f.Table.Cell(0, 2), QStringLiteral("zoo"));
    // One signal for the first click and one for the last; the double-click adds none.
    QCOMPARE(sorted.size(), 2); // the window learns of each sort the user made
}

void tst_EntryGridEditing::sortWithEditorOpenKeepsEachEntrysPassword() {
    EditedGrid f(QStringLiteral(R"([{"Name":"zeta","Login":"","Password":"pz","UpdatedAt":""},)"
                                R"({"Name":"alpha","Login":"","Password":"pa","UpdatedAt":""}])"));
    TEntryGrid *grid = &f.Grid;
    // Row 2 is "alpha" in load order; the header click sorts it to row 1 while its editor is open.
    QVERIFY(grid->FocusCell(2, 2));
    QTest::keyClicks(grid, QStringLiteral("new"));
    QVERIFY(grid->EditorOpen());
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(0, 0).center());
    const QJsonArray saved = f.Saved();
    QCOMPARE(saved.size(), 2);
    QCOMPARE(saved.at(0)[QLatin1String("Name")].toString(), QStringLiteral("alpha"));
    // The typed password went with "alpha" to its new place, and "zeta" kept "pz" instead of
    // taking the edit left at row 2.
    QCOMPARE(saved.at(0)[QLatin1String("Password")].toString(), QStringLiteral("new"));
    QCOMPARE(saved.at(1)[QLatin1String("Password")].toString(), QStringLiteral("pz"));
}

void tst_EntryGridEditing::clearingACellEndsItsPendingEdit() {
    EditedGrid f(Entries(2));
    TEntryGrid *grid = &f.Grid;
    QVERIFY(grid->FocusCell(1, 2));
    QTest::keyClicks(grid, QStringLiteral("typed"));
    QTest::keyClick(grid->focusWidget(), Qt::Key_Return);
    // Enter has closed the editor, but the edit stays pending until a commit or something else
    // ends it.
    QVERIFY(f.Editor.HasPendingEdit());
    QVERIFY(f.Editor.ClearCurrentCell());
    QVERIFY(!f.Editor.HasPendingEdit());
    QCOMPARE(f.Table.Cell(1, 2), QString());
    // An empty cell has nothing to clear.
    QVERIFY(!f.Editor.ClearCurrentCell());
}

void tst_EntryGridEditing::focusStaysInEditableRows_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("sort by a header click") << QStringLiteral("sort");
    QTest::newRow("tidy-up, as save and delete do") << QStringLiteral("tidy");
}

void tst_EntryGridEditing::focusStaysInEditableRows() {
    QFETCH(QString, command);
    // Twenty-five entries put the last editable row at 26, so focus at (1,25) sits in a row the
    // tidy-up will drop.
    EditedGrid f(Entries(25));
    TEntryGrid *grid = &f.Grid;
    QCOMPARE(f.Table.LastEditableRow(), 26);
    QVERIFY(grid->FocusCell(1, 25));
    // The user has emptied all but the first two entries.
    for (int row = 3; row <= 25; ++row)
        f.Table.ClearRow(row);
    if (command == QLatin1String("sort"))
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(0, 0).center());
    else
        f.Table.TidyTable();
    // Lets queued work after the sort or tidy-up run before focus is checked.
    QCoreApplication::processEvents();
    QCOMPARE(f.Table.LastEditableRow(), 19);
    // With two entries left the editable rows end at 19 again. Focus moves to row 19 and keeps its
    // column, 1.
    QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(1, 19));

    // Keys work again without a click.
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(grid->Row(), 18);
    QTest::keyClicks(grid, QStringLiteral("x"));
    QCOMPARE(f.Table.Cell(1, 18), QStringLiteral("x"));
    // The row just edited is scrolled into view below the header row.
    QVERIFY(grid->CellRect(1, 18).top() >= grid->HeaderRowHeight());
}

QTEST_MAIN(tst_EntryGridEditing)
#include "tst_EntryGridEditing.moc"
