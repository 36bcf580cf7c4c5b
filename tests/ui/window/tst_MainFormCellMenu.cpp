// The cell menu in the real window: what a right press opens and commits, the items'
// captions and enabled colours, hover, the three commands, and the opt-in clearing of a
// copied password.
#include "EntryDocument.h"
#include "ModalAnswerer.h"
#include "OpenedWindow.h"
#include "TEntryGrid.h"
#include "TOwnerDrawList.h"
#include "TPaintBox.h"
#include "VaultFolder.h"
#include "uLocale.h"
#include "uMainForm.h"
#include "uTheme.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Two entries, so grid rows 1 and 2 hold data under header row 0. The first has a login and the
// password pw1. The second has an empty login and password, so clearing its name leaves the row
// empty; deleteItem relies on that.
const QString Document =
    QStringLiteral(R"([{"Name":"mail","Login":"ann","Password":"pw1","UpdatedAt":"2026-01-02 03:04:05"},)"
                   R"({"Name":"bank","Login":"","Password":"","UpdatedAt":"2026-01-02 03:04:06"}])");

// Sends a plain pointer move straight to the widget with no button held, so its hover handling
// runs before the call returns. The global position is mapped from the same point so both
// positions agree.
void MoveOver(QWidget *target, QPoint point) {
    QMouseEvent event(QEvent::MouseMove, point, target->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Whether the text of a menu item shows a pixel of exactly colour.
bool ItemShows(TOwnerDrawList *list, int index, const QColor &colour) {
    // Grabs the list as drawn and scans only item index's band of rows. With an item height of 30,
    // index 1 covers y 30 to 59. The match must be exact, so blended edge pixels never count and
    // one exact pixel is enough.
    const QImage image = list->grab().toImage();
    for (int y = index * list->ItemHeight(); y < (index + 1) * list->ItemHeight(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    // No pixel in the band had the colour, including when the band lies below the grabbed image.
    return false;
}

} // namespace

// Each test opens its own window on a vault written into a fresh folder. init replaces the folder
// and empties the clipboard before every test, so no test sees another's files or copied text.
class tst_MainFormCellMenu : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test, so every window draws with the theme's fonts when pixels are
    // compared.
    void initTestCase() { RegisterThemeFonts(); }
    void init();
    void rightPressCommitsThenOpens();
    void rightPressOutsideDataRowsOpensNothing_data();
    void rightPressOutsideDataRowsOpensNothing();
    void rightPressOutsideDataRowsLeavesCellMenuOpen_data();
    void rightPressOutsideDataRowsLeavesCellMenuOpen();
    void items_data();
    void items();
    void generateFillsThePasswordCell();
    void hoverAndLeave();
    void disabledItemOnlyCloses();
    void copyItem();
    void editItemOpensEditor();
    void deleteItem_data();
    void deleteItem();
    void menuIsCutOffNearTheCorner();
    void pointerFarFromTheMenuClosesIt_data();
    void pointerFarFromTheMenuClosesIt();
    void oneDropDownAtATime();
    void clipboardClearing_data();
    void clipboardClearing();

private:
    // Writes the vault and, when given, settings.ini before the window opens, so the window reads
    // both at start.
    std::unique_ptr<TMainForm> OpenVault(const QByteArray &settings = {});
    // Each lookup goes by object name and returns null when no child of that type has the name.
    TEntryGrid *Grid(TMainForm &form) const { return form.findChild<TEntryGrid *>(QStringLiteral("grdEntries")); }
    TOwnerDrawList *List(TMainForm &form) const {
        return form.findChild<TOwnerDrawList *>(QStringLiteral("FCellMenuList"));
    }
    TPaintBox *Back(TMainForm &form) const { return form.findChild<TPaintBox *>(QStringLiteral("FCellMenuBack")); }
    QWidget *LanguageMenu(TMainForm &form) const {
        return form.findChild<QWidget *>(QStringLiteral("FLanguageMenuBack"));
    }
    // True when the language list opened.
    [[nodiscard]] bool OpenLanguageMenu(TMainForm &form) const {
        // A click on the language box toggles its list, so this opens it only when the list was
        // closed.
        QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("FLanguageBack")), Qt::LeftButton);
        return LanguageMenu(form)->isVisible();
    }
    // A right click on a cell; the menu opens where the pointer is.
    void RightClick(TMainForm &form, int col, int row) const {
        // The centre keeps the press inside the cell for any column width. mouseClick sends both
        // the press and the release.
        const QPoint at = Grid(form)->CellRect(col, row).center();
        QTest::mouseClick(Grid(form), Qt::RightButton, {}, at);
    }
    void ClickItem(TMainForm &form, int index) const {
        // Five pixels into the item's row, 20 in from the left; with rows 30 high, item 2 is hit
        // at y 65. The move comes first so the item is hovered before the click, as with a real
        // pointer.
        const QPoint at(20, index * List(form)->ItemHeight() + 5);
        MoveOver(List(form), at);
        QTest::mouseClick(List(form), Qt::LeftButton, {}, at);
    }

    // Rebuilt in init, so each test starts from a new folder and the previous one is destroyed
    // when replaced.
    std::unique_ptr<VaultFolder> FFolder;
    // Shared by every test; it answers the modal dialogs the window raises with whatever steps
    // were last set.
    ModalAnswerer FAnswerer;
};

void tst_MainFormCellMenu::init() {
    FFolder = std::make_unique<VaultFolder>();
    QGuiApplication::clipboard()->clear();
}

// A helper that returns the window cannot use QVERIFY, which only returns from void functions, so
// a failed write ends the run.
std::unique_ptr<TMainForm> tst_MainFormCellMenu::OpenVault(const QByteArray &settings) {
    if (!FFolder->WriteVault(Passphrase, Document) ||
        (!settings.isEmpty() && !FFolder->WriteFile(QStringLiteral("settings.ini"), settings)))
        qFatal("the test folder could not be written");
    return OpenWindowOnVault(*FFolder, FAnswerer);
}

// An edit is open with typed text when the right press arrives. The press must commit it, move the
// cursor and open the menu, in that order.
void tst_MainFormCellMenu::rightPressCommitsThenOpens() {
    auto form = OpenVault();
    TEntryGrid *grid = Grid(*form);
    QVERIFY(grid->FocusCell(2, 3));
    QTest::keyClicks(grid, QStringLiteral("abc"));
    QVERIFY(grid->EditorOpen());

    const QPoint at = grid->CellRect(1, 2).center();
    QTest::mousePress(grid, Qt::RightButton, {}, at);
    QVERIFY(!grid->EditorOpen());
    // The committed password shows masked in the table.
    QCOMPARE(form->Entries().Cell(2, 3), Bullets);
    QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(1, 2));
    QVERIFY(Back(*form)->isVisible() && List(*form)->isVisible());
    const QPoint corner = grid->mapTo(Back(*form)->parentWidget(), at);
    // The back is 184 by 106: the list's 182 by 90, three rows of 30, plus a 1 pixel outline on
    // each side and 8 of padding above and below.
    QCOMPARE(Back(*form)->geometry(), QRect(corner, QSize(184, 106)));
    QCOMPARE(List(*form)->geometry(), QRect(corner + QPoint(1, 8), QSize(182, 90)));
    // Nothing is highlighted until the pointer moves over an item.
    QCOMPARE(List(*form)->ItemIndex(), -1);

    // A right press on another data cell moves it there.
    QTest::mouseRelease(grid, Qt::RightButton, {}, at);
    RightClick(*form, 0, 1);
    QCOMPARE(Back(*form)->pos(), grid->mapTo(Back(*form)->parentWidget(), grid->CellRect(0, 1).center()));
}

// Row 0 is the header. Row 20 lies past the two entries, among the rows that hold no data.
void tst_MainFormCellMenu::rightPressOutsideDataRowsOpensNothing_data() {
    QTest::addColumn<int>("row");
    QTest::newRow("header") << 0;
    QTest::newRow("spacer row") << 20;
}

// A right press outside the data rows still closes the language list and commits the open edit,
// but opens no menu and leaves the cursor on the edited cell.
void tst_MainFormCellMenu::rightPressOutsideDataRowsOpensNothing() {
    QFETCH(int, row);
    auto form = OpenVault();
    TEntryGrid *grid = Grid(*form);
    QVERIFY(grid->FocusCell(2, 3));
    QTest::keyClicks(grid, QStringLiteral("abc"));
    QVERIFY(OpenLanguageMenu(*form));
    RightClick(*form, 1, row);
    QVERIFY(!LanguageMenu(*form)->isVisible());
    QVERIFY(!Back(*form)->isVisible());
    QVERIFY(!grid->EditorOpen());
    QCOMPARE(form->Entries().Cell(2, 3), Bullets);
    QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(2, 3));
}

void tst_MainFormCellMenu::rightPressOutsideDataRowsLeavesCellMenuOpen_data() {
    QTest::addColumn<int>("row");
    QTest::newRow("header") << 0;
    QTest::newRow("spacer row") << 20;
}

void tst_MainFormCellMenu::rightPressOutsideDataRowsLeavesCellMenuOpen() {
    QFETCH(int, row);
    auto form = OpenVault();
    // The menu opens on the data row next to the one pressed next, within the pointer's reach.
    const int menuRow = row == 0 ? 1 : row - 1;
    // Scrolls so both rows are on screen. For row 20 the top becomes 15, keeping 19 and 20
    // visible; for the header, max(1, -5) keeps the top at row 1.
    Grid(*form)->SetTopRow(std::max(1, row - 5));
    RightClick(*form, 1, menuRow);
    QVERIFY(Back(*form)->isVisible());
    // The grid's press handling stops outside the data rows: the menu stays where it is.
    RightClick(*form, 1, row);
    QVERIFY(Back(*form)->isVisible() && List(*form)->isVisible());
    // And keeps the keyboard, so no key reaches the table behind it.
    QTRY_VERIFY(Back(*form)->hasFocus());
    // Down goes to whichever widget has focus. It must move the menu's highlight to its first
    // item, while the table's cursor stays on the cell the menu was opened from.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(List(*form)->ItemIndex(), 0);
    QCOMPARE(QPoint(Grid(*form)->Col(), Grid(*form)->Row()), QPoint(1, menuRow));
}

// enabled follows the captions' order, and a fourth entry also means a generate item. An empty
// cell disables copy and delete; the Updated column disables edit and delete.
void tst_MainFormCellMenu::items_data() {
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QString>("copyKey");
    QTest::addColumn<QList<bool>>("enabled"); // copy, edit, delete and, for a password, generate
    QTest::newRow("empty site") << QPoint(0, 3) << "copy" << QList<bool>{false, true, false};
    QTest::newRow("site") << QPoint(0, 1) << "copy" << QList<bool>{true, true, true};
    QTest::newRow("login") << QPoint(1, 1) << "copyLogin" << QList<bool>{true, true, true};
    QTest::newRow("password") << QPoint(2, 1) << "copyPassword" << QList<bool>{true, true, true, true};
    QTest::newRow("empty password") << QPoint(2, 3) << "copyPassword" << QList<bool>{false, true, false, true};
    QTest::newRow("stamped Updated") << QPoint(3, 1) << "copy" << QList<bool>{true, false, false};
}

void tst_MainFormCellMenu::items() {
    QFETCH(QPoint, cell);
    QFETCH(QString, copyKey);
    QFETCH(QList<bool>, enabled);
    auto form = OpenVault();
    RightClick(*form, cell.x(), cell.y());
    TOwnerDrawList *list = List(*form);
    // Translate gives the captions in the current language, so this check holds in any language.
    QStringList captions{Translate(copyKey), Translate("edit"), Translate("delete")};
    if (enabled.size() == 4)
        captions << Translate("generatePassword");
    QCOMPARE(list->Items(), captions);
    for (int index = 0; index < enabled.size(); ++index) {
        // Each item's band shows exactly one of the enabled and disabled text colours, always on
        // the control colour.
        QCOMPARE(ItemShows(list, index, ThemeText), enabled.at(index));
        QCOMPARE(ItemShows(list, index, ThemeDisabledText), !enabled.at(index));
        QVERIFY(ItemShows(list, index, ThemeControl));
    }
}

// Item 3 exists only in a password cell's menu.
void tst_MainFormCellMenu::generateFillsThePasswordCell() {
    auto form = OpenVault();
    TEntryTable &entries = form->Entries();
    const QString stamp = entries.Cell(TEntryTable::UpdatedColumn, 1);
    RightClick(*form, TEntryTable::PasswordColumn, 1);
    ClickItem(*form, 3);
    QVERIFY(!List(*form)->isVisible());

    // A new password of the default form, shown masked, stamped as a typed change.
    const QString password = entries.PasswordForRow(1);
    // The default form checked here is 20 characters with at least one capital, one small letter
    // and one digit.
    QCOMPARE(password.size(), 20);
    QVERIFY(password != QStringLiteral("pw1"));
    for (const QString &classChars : {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                                      QStringLiteral("abcdefghijklmnopqrstuvwxyz"), QStringLiteral("0123456789")})
        QVERIFY(std::any_of(password.begin(), password.end(), [&](QChar c) { return classChars.contains(c); }));
    QCOMPARE(entries.Cell(TEntryTable::PasswordColumn, 1), Bullets);
    // A new stamp shows the change was recorded as if typed.
    QVERIFY(entries.Cell(TEntryTable::UpdatedColumn, 1) != stamp);
    QCOMPARE(Grid(*form)->Col(), int(TEntryTable::PasswordColumn));
    QCOMPARE(Grid(*form)->Row(), 1);

    // The next Save stores it.
    FAnswerer.SetSteps({});
    form->btnSaveClick();
    TEntryList saved;
    // The vault is read back with the same passphrase; the first stored entry is grid row 1.
    QVERIFY(LoadEntriesFromJson(saved, FFolder->ReadVault(Passphrase).toUtf8()));
    QCOMPARE(saved.value(0).Password, password);
}

void tst_MainFormCellMenu::hoverAndLeave() {
    auto form = OpenVault();
    RightClick(*form, 0, 1);
    TOwnerDrawList *list = List(*form);
    // y 45 falls in item 1, which covers y 30 to 59. y 95 lies past the 90 pixel list, so nothing
    // is highlighted.
    MoveOver(list, QPoint(20, 45));
    QCOMPARE(list->ItemIndex(), 1);
    QVERIFY(ItemShows(list, 1, ThemeSelection));
    QVERIFY(!ItemShows(list, 0, ThemeSelection));
    MoveOver(list, QPoint(20, 95));
    QCOMPARE(list->ItemIndex(), -1);
    // The pointer leaving the list closes both the list and its back.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(list, &leave);
    QVERIFY(!Back(*form)->isVisible() && !list->isVisible());
}

void tst_MainFormCellMenu::disabledItemOnlyCloses() {
    auto form = OpenVault();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    RightClick(*form, 3, 1);
    // A disabled item closes the menu and nothing more: the cell keeps its stamp, the clipboard
    // keeps its text, and no editor opens.
    ClickItem(*form, 2); // delete, disabled on column 3
    QVERIFY(!Back(*form)->isVisible());
    QCOMPARE(form->Entries().Cell(3, 1), QStringLiteral("2026-01-02 03:04:05"));
    RightClick(*form, 0, 3);
    ClickItem(*form, 0); // copy, disabled on an empty cell
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QVERIFY(!Grid(*form)->EditorOpen());
}

void tst_MainFormCellMenu::copyItem() {
    auto form = OpenVault();
    RightClick(*form, 2, 1);
    ClickItem(*form, 0);
    QVERIFY(!Back(*form)->isVisible());
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), QStringLiteral("pw1"));
    // Besides the text, the copy carries a password-manager hint marked secret.
    QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
}

void tst_MainFormCellMenu::editItemOpensEditor() {
    auto form = OpenVault();
    RightClick(*form, 1, 1);
    ClickItem(*form, 1);
    TEntryGrid *grid = Grid(*form);
    QVERIFY(grid->EditorOpen());
    auto *editor = grid->Editor();
    QCOMPARE(editor->text(), QStringLiteral("ann"));
    QVERIFY(!editor->hasSelectedText());
    // The editor opens on the login with the cursor after its three characters and nothing
    // selected.
    QCOMPARE(editor->cursorPosition(), 3);
}

void tst_MainFormCellMenu::deleteItem_data() {
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<bool>("stamped");
    QTest::newRow("password of a named row gets a fresh stamp") << QPoint(2, 1) << true;
    QTest::newRow("name of an otherwise empty row loses its stamp") << QPoint(0, 2) << false;
}

// Clearing empties both the stored value and the shown text. A row that still has content gets a
// fresh stamp, while a row left empty loses its stamp.
void tst_MainFormCellMenu::deleteItem() {
    QFETCH(QPoint, cell);
    QFETCH(bool, stamped);
    auto form = OpenVault();
    const QByteArray before = FFolder->VaultBytes();
    RightClick(*form, cell.x(), cell.y());
    ClickItem(*form, 2);
    QCOMPARE(form->Entries().CellValue(cell.x(), cell.y()), QString());
    QCOMPARE(form->Entries().Cell(cell.x(), cell.y()), QString());
    const QString stamp = form->Entries().Cell(3, cell.y());
    QCOMPARE(stamp.isEmpty(), !stamped);
    if (stamped)
        QVERIFY(stamp != QStringLiteral("2026-01-02 03:04:05"));
    // The vault file's bytes are compared before and after.
    QCOMPARE(FFolder->VaultBytes(), before); // clearing a cell does not save
}

void tst_MainFormCellMenu::menuIsCutOffNearTheCorner() {
    auto form = OpenVault();
    TEntryGrid *grid = Grid(*form);
    QVERIFY(grid->FocusCell(3, 2));
    // The minimum size brings the table's right edge closest to the window's.
    form->resize(900, 540);
    // Five pixels inside the Updated cell's right edge, at its middle height.
    const QPoint at(grid->CellRect(3, 2).right() - 5, grid->CellRect(3, 2).center().y());
    QTest::mouseClick(grid, Qt::RightButton, {}, at);
    QWidget *surface = Back(*form)->parentWidget();
    QCOMPARE(Back(*form)->pos(), grid->mapTo(surface, at));
    // The menu is not moved back inside: it opens at the press point and runs past the surface's
    // right edge.
    QVERIFY(Back(*form)->geometry().right() >= surface->width());
}

void tst_MainFormCellMenu::pointerFarFromTheMenuClosesIt_data() {
    QTest::addColumn<QPoint>("offset"); // from the back's bottom-right pixel
    QTest::addColumn<bool>("open");
    // The rows show the menu stays open within 18 pixels and closes at 19 on either axis alone.
    // (18, 18) stays open, so each axis is measured on its own, not the straight-line distance.
    QTest::newRow("18 right") << QPoint(18, 0) << true;
    QTest::newRow("19 right") << QPoint(19, 0) << false;
    QTest::newRow("18 below and right") << QPoint(18, 18) << true;
    QTest::newRow("19 below") << QPoint(0, 19) << false;
}

void tst_MainFormCellMenu::pointerFarFromTheMenuClosesIt() {
    QFETCH(QPoint, offset);
    QFETCH(bool, open);
    auto form = OpenVault();
    RightClick(*form, 0, 1);
    QWidget *surface = Back(*form)->parentWidget();
    // bottomRight is the back's last pixel inside it, so offsets count from its outline.
    MoveOver(surface, Back(*form)->geometry().bottomRight() + offset);
    QCOMPARE(Back(*form)->isVisible(), open);
    QCOMPARE(List(*form)->isVisible(), open);
}

void tst_MainFormCellMenu::oneDropDownAtATime() {
    auto form = OpenVault();
    RightClick(*form, 3, 1); // clear of the language list
    QVERIFY(Back(*form)->isVisible());
    // The language list takes the keyboard: the cell menu closes.
    QVERIFY(OpenLanguageMenu(*form));
    QVERIFY(!Back(*form)->isVisible() && !List(*form)->isVisible());
    // A left press on the table reaches no window handler that closes the list: it stays
    // open and keeps the keyboard.
    QTest::mousePress(Grid(*form), Qt::LeftButton, {}, Grid(*form)->CellRect(3, 2).center());
    QVERIFY(LanguageMenu(*form)->isVisible());
    // Waits because the focus may move a pass of the event loop after the press.
    QTRY_VERIFY(LanguageMenu(*form)->hasFocus());
    QTest::mouseRelease(Grid(*form), Qt::LeftButton, {}, Grid(*form)->CellRect(3, 2).center());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!LanguageMenu(*form)->isVisible());
}

// clipboardClearSeconds sets the delay: 1 clears after a second, 3600 clears only when the window
// closes, and 0 turns clearing off, so pw1 stays even after closing.
void tst_MainFormCellMenu::clipboardClearing_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("copiedLater"); // copied by the user after the password
    QTest::addColumn<bool>("closeWindow");
    QTest::addColumn<QString>("left");
    const QByteArray oneSecond("[security]\nclipboardClearSeconds=1\n");
    QTest::newRow("cleared after the delay") << oneSecond << QString() << false << QString();
    QTest::newRow("something else copied since") << oneSecond << "other" << false << "other";
    QTest::newRow("closing clears at once")
        << QByteArray("[security]\nclipboardClearSeconds=3600\n") << QString() << true << QString();
    QTest::newRow("off") << QByteArray("[security]\nclipboardClearSeconds=0\n") << QString() << true << "pw1";
}

void tst_MainFormCellMenu::clipboardClearing() {
    QFETCH(QByteArray, settings);
    QFETCH(QString, copiedLater);
    QFETCH(bool, closeWindow);
    QFETCH(QString, left);
    auto form = OpenVault(settings);
    TEntryGrid *grid = Grid(*form);
    QVERIFY(grid->FocusCell(2, 1));
    // Ctrl+C on the focused password cell copies the real password, not the bullets shown.
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pw1"));
    // Text copied after the password must survive the clearing, so only the password is ever
    // removed.
    if (!copiedLater.isEmpty())
        QGuiApplication::clipboard()->setText(copiedLater);
    if (closeWindow)
        form->close();
    else
        QTest::qWait(1300);
    QCOMPARE(QGuiApplication::clipboard()->text(), left);
}

// Builds the QApplication that the widgets, the clipboard and the event loop need, then runs every
// slot above.
QTEST_MAIN(tst_MainFormCellMenu)
#include "tst_MainFormCellMenu.moc"
