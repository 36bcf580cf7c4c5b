// The band under the table, driven as a person would: Find by Ctrl+F and typing, Enter
// to the first match, Escape back to every row; the entry count in the user's language;
// the unsaved mark and the saved time; the scroll bar; and what a screen reader is told.
#include "Accessibility.h"
#include "ModalAnswerer.h"
#include "OpenedWindow.h"
#include "TAnnouncement.h"
#include "TEntryGrid.h"
#include "TFindField.h"
#include "TStatusText.h"
#include "TTableScrollBar.h"
#include "TestFiles.h"
#include "VaultFolder.h"
#include "uMainForm.h"
#include "uTheme.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <memory>

namespace {

// Stored in this order: mail, bank, shop, gmail. "mail" occurs in two names, mail and gmail, and
// "ban" in one, bank. The find tests rely on that to get two matches and one match.
const QString FourEntries =
    QStringLiteral(R"([{"Name":"mail","Login":"ann","Password":"pw1","UpdatedAt":"2026-01-02 03:04:05"},)"
                   R"({"Name":"bank","Login":"bob","Password":"pw2","UpdatedAt":"2026-01-02 03:04:06"},)"
                   R"({"Name":"shop","Login":"cy","Password":"pw3","UpdatedAt":"2026-01-02 03:04:07"},)"
                   R"({"Name":"gmail","Login":"dee","Password":"pw4","UpdatedAt":"2026-01-02 03:04:08"}])");

// Builds a vault document of count entries named site1 to siteN, with logins u1 to uN and
// passwords p1 to pN. For example, count 2 gives [{"Name":"site1",...},{"Name":"site2",...}], and
// count 0 gives an empty array "[]".
QString ManyEntries(int count) {
    QStringList entries;
    for (int i = 1; i <= count; ++i)
        entries << QStringLiteral(
                       R"({"Name":"site%1","Login":"u%1","Password":"p%1","UpdatedAt":"2026-01-02 03:04:05"})")
                       .arg(i);
    return QLatin1Char('[') + entries.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Walks from the first row below the fixed rows to the table's last row and keeps the Name cell of
// each row that holds data. Blank rows below the entries are therefore left out.
QStringList ShownSites(TMainForm &form) {
    QStringList sites;
    const TEntryTable &table = form.Entries();
    for (int row = TEntryTable::FixedRows; row < table.RowCount(); ++row)
        if (table.RowHasData(row))
            sites << table.Cell(TEntryTable::NameColumn, row);
    return sites;
}

} // namespace

class tst_MainFormFind : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all test functions, so the fonts and the accessibility setup are in place
    // for every window opened below.
    void initTestCase() {
        RegisterThemeFonts();
        InstallAccessibility();
    }
    void init();
    void typingFiltersAndEscapeShowsEveryRow();
    void enterGoesToTheFirstMatch();
    void saveWhileFindingWritesEveryEntry();
    void countFollowsTheLanguage_data();
    void countFollowsTheLanguage();
    void unsavedMarkUntilSaved();
    void f6ReachesTheFindField();
    void scrollBarFollowsTheRows();

private:
    // Writes the files a window needs into FFolder and opens a window on them. settings is written
    // only when non-empty. A default size is passed on to OpenWindowOnVault unchanged.
    std::unique_ptr<TMainForm> Open(const QString &document, const QByteArray &settings = {}, QSize size = {});
    // findChild returns nullptr when no child has the name, and the tests dereference the result
    // unchecked, so a renamed widget crashes the test rather than failing it.
    TFindField *Field(TMainForm &form) const { return form.findChild<TFindField *>(QStringLiteral("FFindField")); }
    TStatusText *Status(TMainForm &form) const { return form.findChild<TStatusText *>(QStringLiteral("FEntryStatus")); }
    TEntryGrid *Grid(TMainForm &form) const { return form.findChild<TEntryGrid *>(QStringLiteral("grdEntries")); }

    // Recreated by init before each test function, so every test opens a window on a folder of its
    // own.
    std::unique_ptr<VaultFolder> FFolder;
    ModalAnswerer FAnswerer;
};

// Runs before each test function; assigning the new folder destroys the previous test's folder.
void tst_MainFormFind::init() {
    FFolder = std::make_unique<VaultFolder>();
}

// Any failed write stops the whole test run through qFatal, not just this test. The catalog is
// read from the source tree at KEYHAVEN_SOURCE_CATALOG.
std::unique_ptr<TMainForm> tst_MainFormFind::Open(const QString &document, const QByteArray &settings, QSize size) {
    if (!FFolder->WriteVault(Passphrase, document) ||
        !FFolder->WriteFile(QStringLiteral("languages.json"), ReadAll(QStringLiteral(KEYHAVEN_SOURCE_CATALOG))) ||
        (!settings.isEmpty() && !FFolder->WriteFile(QStringLiteral("settings.ini"), settings)))
        qFatal("the test folder could not be written");
    auto form = OpenWindowOnVault(*FFolder, FAnswerer, size);
    // Without this pass the status band may not yet hold its count, and the first Text() checks
    // would read it too early.
    QApplication::processEvents(); // the band counts once the start-up is done
    return form;
}

void tst_MainFormFind::typingFiltersAndEscapeShowsEveryRow() {
    auto form = Open(FourEntries);
    TEntryGrid *grid = Grid(*form);
    // Row 4 is gmail, the fourth entry. QVERIFY fails the test if the cell cannot take the focus.
    QVERIFY(grid->FocusCell(TEntryTable::LoginColumn, 4)); // gmail

    // The shortcut is sent to the form, not the grid that has the focus, and must still move the
    // focus to the find field.
    QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), Field(*form));
    QTest::keyClicks(Field(*form), QStringLiteral("MAIL"));
    // The match ignores case: "MAIL" keeps mail and gmail, in their stored order.
    QCOMPARE(ShownSites(*form), QStringList({"mail", "gmail"}));
    // The focus stays on its entry, now in the second row.
    QCOMPARE(grid->Row(), 2);
    // Reads as shown count "of" total while a find is active, here 2 of 4.
    QCOMPARE(Status(*form)->Text(), QStringLiteral("2 of 4"));
    // Once typing pauses, a screen reader is told how many entries are shown.
    auto *announcement = form->findChild<TAnnouncement *>();
    // QTRY_COMPARE polls until the announcement's name matches or the timeout ends, because the
    // announcement waits for a pause in typing.
    QTRY_COMPARE(announcement->accessibleName(), QStringLiteral("2 of 4"));

    // Escape clears the text, shows all four rows again and returns the focus to the grid.
    QTest::keyClick(Field(*form), Qt::Key_Escape);
    QCOMPARE(Field(*form)->text(), QString());
    QCOMPARE(ShownSites(*form), QStringList({"mail", "bank", "shop", "gmail"}));
    QCOMPARE(QApplication::focusWidget(), grid);
    // The focus is back on gmail's own row and column, row 4 and the login column, as set before
    // the find.
    QCOMPARE(grid->Row(), 4);
    QCOMPARE(grid->Col(), int(TEntryTable::LoginColumn));
    QCOMPARE(Status(*form)->Text(), QStringLiteral("4 entries"));
}

void tst_MainFormFind::enterGoesToTheFirstMatch() {
    auto form = Open(FourEntries);
    QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
    // Accents and case aside: "BÄN" finds "bank".
    QTest::sendKeyEvent(QTest::Click, Field(*form), Qt::Key_unknown, QString::fromUtf8("BÄN"), Qt::NoModifier);
    // Return leaves the field and lands on the first shown match, which is row 1 because bank is
    // the only match.
    QTest::keyClick(Field(*form), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Grid(*form));
    QCOMPARE(Grid(*form)->Row(), 1);
    // Entries() reflects the filtered rows, so row 1 holds bank while the find is active.
    QCOMPARE(form->Entries().Cell(TEntryTable::NameColumn, 1), QStringLiteral("bank"));
}

void tst_MainFormFind::saveWhileFindingWritesEveryEntry() {
    auto form = Open(FourEntries);
    QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(Field(*form), QStringLiteral("shop"));
    QTest::keyClick(Field(*form), Qt::Key_Return);
    TEntryGrid *grid = Grid(*form);
    // With "shop" as the only match it sits in row 1.
    QVERIFY(grid->FocusCell(TEntryTable::LoginColumn, 1));
    // Typing into the focused login cell makes its login "eve".
    QTest::keyClicks(grid, QStringLiteral("eve"));
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);

    const QString stored = FFolder->ReadVault(Passphrase);
    // The three entries hidden by the find must still be written, each found by its quoted name.
    for (const char *site : {"mail", "bank", "gmail"})
        QVERIFY2(stored.contains(QStringLiteral("\"%1\"").arg(QLatin1String(site))), qPrintable(stored));
    QVERIFY2(stored.contains(QStringLiteral("\"Login\":\"eve\"")), qPrintable(stored));
    // bank precedes shop in the file: the stored order is written, not the filtered view.
    QVERIFY(stored.indexOf(QStringLiteral("\"bank\"")) < stored.indexOf(QStringLiteral("\"shop\"")));
}

// Each row gives a language code, how many entries the vault holds and the count text expected.
void tst_MainFormFind::countFollowsTheLanguage_data() {
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("count");

    QTest::newRow("en one") << QByteArray("en") << 1 << "1 entry";
    // 1234 tests digit grouping: a comma in English and, in the German row, a dot.
    QTest::newRow("en grouped") << QByteArray("en") << 1234 << "1,234 entries";
    // Russian needs three plural forms: 4 takes one, 11 another, and 21 the same form as 1.
    QTest::newRow("ru few") << QByteArray("ru") << 4 << QString::fromUtf8("4 записи");
    QTest::newRow("ru many") << QByteArray("ru") << 11 << QString::fromUtf8("11 записей");
    QTest::newRow("ru one") << QByteArray("ru") << 21 << QString::fromUtf8("21 запись");
    QTest::newRow("de grouped") << QByteArray("de") << 1234 << QString::fromUtf8("1.234 Einträge");
    QTest::newRow("jp") << QByteArray("jp") << 3 << QString::fromUtf8("3 件");
}

void tst_MainFormFind::countFollowsTheLanguage() {
    QFETCH(QByteArray, language);
    QFETCH(int, entries);
    QFETCH(QString, count);

    // Writes a settings.ini with a [ui] section setting language, with CRLF line ends.
    auto form = Open(ManyEntries(entries), "[ui]\r\nlanguage=" + language + "\r\n");
    QCOMPARE(Status(*form)->Text(), count);
    // With nothing unsaved, the name a screen reader gets equals the visible text.
    QCOMPARE(Status(*form)->accessibleName(), count);
}

void tst_MainFormFind::unsavedMarkUntilSaved() {
    auto form = Open(FourEntries);
    TStatusText *status = Status(*form);
    // QVERIFY stops the test if the status widget offers no accessible interface, before role() is
    // called on a null pointer.
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(status);
    QVERIFY(spoken);
    QCOMPARE(spoken->role(), QAccessible::StatusBar);
    QCOMPARE(status->Text(), QStringLiteral("4 entries"));

    TEntryGrid *grid = Grid(*form);
    // Row 5 is the first blank row below the four entries, so typing there adds a fifth.
    QVERIFY(grid->FocusCell(TEntryTable::NameColumn, 5));
    QTest::keyClicks(grid, QStringLiteral("shop2"));
    QTest::keyClick(grid, Qt::Key_Return);
    // U+25CF is the unsaved mark. QTRY_COMPARE waits for it to appear after the new row is
    // committed.
    QTRY_COMPARE(status->Text(), QString::fromUtf8("5 entries \u25CF"));
    // The screen-reader name spells the mark out as ", Not saved" after the count.
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("5 entries, Not saved"));

    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    // After a save the mark goes and the text starts with "Saved " followed by the save time.
    QVERIFY2(status->Text().startsWith(QStringLiteral("Saved ")), qPrintable(status->Text()));
    QVERIFY(!status->Text().contains(QChar(0x25CF)));
    QVERIFY2(spoken->text(QAccessible::Name).startsWith(QStringLiteral("5 entries, Saved ")),
             qPrintable(spoken->text(QAccessible::Name)));
    // A save with nothing to write says so too.
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    // The second Ctrl+S follows a save with no edit in between.
    QVERIFY(status->Text().startsWith(QStringLiteral("Saved ")));
}

// F6 moves the focus from the grid to the find field, then to the Save button. Shift+F6 goes back
// one step.
void tst_MainFormFind::f6ReachesTheFindField() {
    auto form = Open(FourEntries);
    QCOMPARE(QApplication::focusWidget(), Grid(*form));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), Field(*form));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), form->findChild<QWidget *>(QStringLiteral("btnSave")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), Field(*form));

    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(Field(*form));
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Find"));
}

void tst_MainFormFind::scrollBarFollowsTheRows() {
    // Thirty entries in a window of minimum size leave more rows than fit, so the scroll bar is
    // shown.
    auto form = Open(ManyEntries(30), {}, QSize(TMainForm::MinimumWidth, TMainForm::MinimumHeight));
    TEntryGrid *grid = Grid(*form);
    auto *bar = form->findChild<TTableScrollBar *>();
    QVERIFY(bar && bar->isVisible());
    // The bar counts from zero at the first row below the fixed rows. For example, with one fixed
    // row and a MaxTopRow of 20, it runs from 0 to 19 and its page step is the rows that fit.
    QCOMPARE(bar->maximum(), grid->MaxTopRow() - TEntryTable::FixedRows);
    QCOMPARE(bar->pageStep(), grid->PageRows());

    // Page Down in the grid moves the bar; the bar moves the rows.
    QTest::keyClick(grid, Qt::Key_PageDown);
    // QTRY_COMPARE waits because the bar catches up with the grid's top row after the key is
    // handled.
    QTRY_COMPARE(bar->value(), grid->TopRow() - TEntryTable::FixedRows);
    QVERIFY(bar->value() > 0);
    // The other direction: setting the bar moves the grid's top row, here to its last possible
    // value.
    bar->setValue(bar->maximum());
    QCOMPARE(grid->TopRow(), grid->MaxTopRow());

    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(bar);
    QCOMPARE(spoken->role(), QAccessible::ScrollBar);
    QCOMPARE(spoken->valueInterface()->currentValue().toInt(), bar->maximum());

    // Rows that all fit need no bar: 11 matches and the blank rows below them, in a tall
    // window.
    QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
    // "site1" matches site1 and site10 to site19, eleven rows.
    QTest::keyClicks(Field(*form), QStringLiteral("site1"));
    // 1400 pixels of height leave room for all eleven matches and the blank rows below them.
    // QTRY_VERIFY then waits for the relayout that hides the bar.
    form->resize(TMainForm::DesignWidth, 1400);
    QTRY_VERIFY(!bar->isVisible());
}

// Supplies main(), which creates the application object and runs every private slot as a test.
QTEST_MAIN(tst_MainFormFind)
#include "tst_MainFormFind.moc"
