// The entry grid in the real window, driven as a person would: an edit committed by Enter
// and saved, sorting by the window's keys and a screen reader's press, copying from the
// cell and the editor, Delete, the focus kept above the footer band and inside the rows
// a save or Delete leaves, the next entry typed in at any count, the painted rows and
// the focused cell's mark. Editing that needs no window is tst_EntryGridEditing's.
#include "Accessibility.h"
#include "DrawIcon.h"
#include "GridTestInput.h"
#include "ModalAnswerer.h"
#include "OpenedWindow.h"
#include "TCanvas.h"
#include "TEntryGrid.h"
#include "VaultFolder.h"
#include "uMainForm.h"
#include "uTheme.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QTest>

#include <memory>

namespace {

// Parses a saved vault as a JSON array and counts its elements. Text that does not parse, or whose
// top level is not an array, gives an empty array and so 0; a broken save therefore fails the
// count instead of crashing the test.
int EntryCount(const QString &document) {
    return int(QJsonDocument::fromJson(document.toUtf8()).array().size());
}

} // namespace

// Each test opens a fresh window on a new vault written by OpenVault. Cells are addressed as
// (column, row): row 0 is the header, rows 1 onward are entries, and columns 0 to 3 are Site,
// Login, Password and Updated, as the data rows name them.
class tst_MainFormGrid : public QObject {
    Q_OBJECT
private slots:
    // Runs once for the whole run, before any test opens a window, so every window paints with the
    // theme's fonts.
    void initTestCase() { RegisterThemeFonts(); }
    void init();
    void enterThenSaveCommits();
    void sortWithoutThePointer_data();
    void sortWithoutThePointer();
    void copy_data();
    void copy();
    void editorCopyOfPasswordCarriesHint();
    void editorCopy_data();
    void editorCopy();
    void deleteLeavesGapAndSaves();
    void focusedRowStaysAboveFooter_data();
    void focusedRowStaysAboveFooter();
    void growingWindowClampsTopRow();
    void nextEntryIsTypedInAtAnyCount_data();
    void nextEntryIsTypedInAtAnyCount();
    void focusStaysInEditableRows_data();
    void focusStaysInEditableRows();
    void paintedRows();
    void focusMark_data();
    void focusMark();
    void reorderingControlsCannotDisguiseASite_data();
    void reorderingControlsCannotDisguiseASite();
    void headerGlyphs_data();
    void headerGlyphs();

private:
    // Opens the window at size on a vault holding document.
    std::unique_ptr<TMainForm> OpenVault(const QString &document, QSize size = {1240, 620});
    // Looks the grid up by its object name. If no child has that name, findChild returns null.
    TEntryGrid *Grid(TMainForm &form) const { return form.findChild<TEntryGrid *>(QStringLiteral("grdEntries")); }
    // Goes through Grid, so it needs the grid to be found, and its result is only meaningful while
    // the grid's editor exists.
    QLineEdit *Editor(TMainForm &form) const { return Grid(form)->Editor(); }

    // Replaced in init before every test, so each test writes and reads its own vault; the
    // previous folder is destroyed when it is replaced.
    std::unique_ptr<VaultFolder> FFolder;
    // A single answerer, kept for the whole run and handed to every window OpenVault opens.
    ModalAnswerer FAnswerer;
};

// The cleared clipboard keeps a copy made by an earlier test from looking like this test's result.
void tst_MainFormGrid::init() {
    FFolder = std::make_unique<VaultFolder>();
    QGuiApplication::clipboard()->clear();
}

std::unique_ptr<TMainForm> tst_MainFormGrid::OpenVault(const QString &document, QSize size) {
    // qFatal ends the whole run instead of failing one test: without a vault on disk, no step of
    // the test could mean anything.
    if (!FFolder->WriteVault(Passphrase, document))
        qFatal("the test vault could not be written");
    return OpenWindowOnVault(*FFolder, FAnswerer, size);
}

// Entries(2) leaves row 3 as the first blank row. Typing there opens the editor, and Enter closes
// it while the focus stays on row 3.
void tst_MainFormGrid::enterThenSaveCommits() {
    auto form = OpenVault(Entries(2));
    TEntryGrid *grid = Grid(*form);
    QVERIFY(grid->FocusCell(2, 3));
    QTest::keyClicks(grid, QStringLiteral("pw"));
    QTest::keyClick(grid->focusWidget(), Qt::Key_Return);
    QVERIFY(!grid->EditorOpen());
    QCOMPARE(grid->Row(), 3); // the edit is pending until the cell is left
    // The grid shows the password masked while the table holds the typed text, so both the shown
    // value and the real value are checked.
    QCOMPARE(form->Entries().Cell(2, 3), Bullets);
    QCOMPARE(form->Entries().CellValue(2, 3), QStringLiteral("pw"));
    // Saving writes the pending edit even though the cell was never left: the file then holds the
    // two entries plus the new one.
    form->btnSaveClick();
    QCOMPARE(form->Entries().Cell(2, 3), Bullets);
    QCOMPARE(EntryCount(FFolder->ReadVault(Passphrase)), 3);
    QVERIFY(FFolder->ReadVault(Passphrase).contains(QStringLiteral(R"("Password":"pw")")));
}

// The logins b, c and a belong to mail, bank and shop. Sorting by Login therefore gives shop,
// mail, bank, and sorting by Site gives bank, mail, shop.
void tst_MainFormGrid::sortWithoutThePointer_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("sites"); // top to bottom afterwards
    QTest::newRow("Ctrl+1 by Site") << "Ctrl+1" << QStringList{"bank", "mail", "shop"};
    QTest::newRow("Ctrl+2 by Login") << "Ctrl+2" << QStringList{"shop", "mail", "bank"};
    QTest::newRow("Ctrl+2 from the open editor") << "editor" << QStringList{"shop", "mail", "bank"};
    QTest::newRow("a screen reader presses the Login header") << "press" << QStringList{"shop", "mail", "bank"};
}

void tst_MainFormGrid::sortWithoutThePointer() {
    QFETCH(QString, how);
    QFETCH(QStringList, sites);
    // Called for every row, before the window opens, not only for the press row.
    InstallAccessibility();
    auto form = OpenVault(QStringLiteral(R"([{"Name":"mail","Login":"b","Password":"","UpdatedAt":""},)"
                                         R"({"Name":"bank","Login":"c","Password":"","UpdatedAt":""},)"
                                         R"({"Name":"shop","Login":"a","Password":"","UpdatedAt":""}])"));
    TEntryGrid *grid = Grid(*form);
    if (how == "press") {
        // Child 1 of the grid's accessible interface is the Login header, as the row's name and
        // its expected Login order show. It must offer exactly one action, press.
        QAccessibleInterface *header = QAccessible::queryAccessibleInterface(grid)->child(1);
        QVERIFY(header->actionInterface());
        QCOMPARE(header->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        header->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else {
        if (how == "editor") {
            // Row 4 is the first blank row after the three entries. Typing "zed" there opens the
            // editor, so Ctrl+2 is pressed while an edit is still in progress.
            QVERIFY(grid->FocusCell(0, 4));
            QTest::keyClicks(grid, QStringLiteral("zed"));
            QVERIFY(grid->EditorOpen());
            // Adds a fourth site so the loop below reads four rows.
            sites << QStringLiteral("zed");
        }
        // Every value of how other than Ctrl+1, including "editor", sends Ctrl+2.
        const int key = how == "Ctrl+1" ? Qt::Key_1 : Qt::Key_2;
        // Sent to the widget that has focus, so in the editor row the key reaches the open editor
        // instead of the grid.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier);
    }
    QStringList shown;
    // Reads exactly as many rows as there are expected sites: three, or four after the typed
    // entry.
    for (int row = 1; row <= sites.size(); ++row)
        shown << form->Entries().Cell(TEntryTable::NameColumn, row);
    if (how == "editor")
        // The typed entry has no Login: it sorts first.
        sites = QStringList{"zed", "shop", "mail", "bank"};
    QCOMPARE(shown, sites);
}

void tst_MainFormGrid::copy_data() {
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QString>("text"); // empty: the clipboard stays as it was
    QTest::addColumn<bool>("hint");
    // The password is copied as stored, with its leading and trailing spaces. A Site made of
    // spaces only, and the blank row 3, copy nothing.
    QTest::newRow("password") << QPoint(2, 1) << QStringLiteral(" pw 1 ") << true;
    QTest::newRow("login") << QPoint(1, 1) << QStringLiteral("user1") << false;
    QTest::newRow("spaces only") << QPoint(0, 2) << QString() << false;
    QTest::newRow("empty cell") << QPoint(0, 3) << QString() << false;
}

void tst_MainFormGrid::copy() {
    QFETCH(QPoint, cell);
    QFETCH(QString, text);
    QFETCH(bool, hint);
    auto form = OpenVault(QStringLiteral(R"([{"Name":"a","Login":"user1","Password":" pw 1 ","UpdatedAt":""},)"
                                         R"({"Name":"   ","Login":"","Password":"x","UpdatedAt":""}])"));
    TEntryGrid *grid = Grid(*form);
    // Seeds the clipboard so that a copy which does nothing shows as the text still reading
    // "before".
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QVERIFY(grid->FocusCell(cell.x(), cell.y()));
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), text.isEmpty() ? QStringLiteral("before") : text);
    // A format the clipboard does not hold reads as an empty byte array. So the hint must be
    // exactly "secret" for a password and absent for any other cell.
    QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), hint ? QByteArray("secret") : QByteArray());
    // Copying from a cell must not open the editor.
    QVERIFY(!grid->EditorOpen());
}

void tst_MainFormGrid::editorCopyOfPasswordCarriesHint() {
    auto form = OpenVault(Entries(2));
    TEntryGrid *grid = Grid(*form);
    QVERIFY(grid->FocusCell(2, 1));
    QTest::keyClick(grid, Qt::Key_Return); // opens with all text selected
    // The editor opened with all its text selected, so the cut takes the whole password, "pw1" for
    // the first entry of Entries(2).
    QTest::keyClick(Editor(*form), Qt::Key_X, Qt::ControlModifier);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), QStringLiteral("pw1"));
    QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    // The cut leaves the editor empty, and the table no longer holds row 1's password.
    QCOMPARE(Editor(*form)->text(), QString());
    QVERIFY2(!form->Entries().PasswordByRow().contains(1), "the cut is an edit like any other");
}

void tst_MainFormGrid::editorCopy_data() {
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QString>("typed");
    // The selection is set after any typing and always starts at character 0. A length of 0 leaves
    // the caret at the end as F2 put it.
    QTest::addColumn<int>("selectionLength"); // from the start; 0: nothing selected
    QTest::addColumn<QString>("text");        // empty: the clipboard stays as it was
    QTest::addColumn<bool>("hint");
    QTest::newRow("password, nothing selected") << QPoint(2, 1) << QString() << 0 << QStringLiteral("pw1") << true;
    QTest::newRow("login, nothing selected") << QPoint(1, 1) << QString() << 0 << QStringLiteral("user1") << false;
    // After F2 the caret is at the end, so typing "x" appends to "site01". With nothing selected,
    // Ctrl+C copies the whole text, "site01x".
    QTest::newRow("typed, nothing selected")
        << QPoint(0, 1) << QStringLiteral("x") << 0 << QStringLiteral("site01x") << false;
    // A selection copies only its part: 3 characters of "user1" give "use", and 2 of "pw1" give
    // "pw", still with the password hint.
    QTest::newRow("login, a selection") << QPoint(1, 1) << QString() << 3 << QStringLiteral("use") << false;
    QTest::newRow("password, a selection") << QPoint(2, 1) << QString() << 2 << QStringLiteral("pw") << true;
    // An empty editor copies nothing, so the clipboard keeps "before".
    QTest::newRow("empty, nothing selected") << QPoint(0, 3) << QString() << 0 << QString() << false;
}

void tst_MainFormGrid::editorCopy() {
    QFETCH(QPoint, cell);
    QFETCH(QString, typed);
    QFETCH(int, selectionLength);
    QFETCH(QString, text);
    QFETCH(bool, hint);
    auto form = OpenVault(Entries(2));
    TEntryGrid *grid = Grid(*form);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QVERIFY(grid->FocusCell(cell.x(), cell.y()));
    QTest::keyClick(grid, Qt::Key_F2); // the caret at the end, nothing selected
    QTest::keyClicks(Editor(*form), typed);
    if (selectionLength > 0)
        Editor(*form)->setSelection(0, selectionLength);
    // Taken before the copy, so the test can check that Ctrl+C left the editor's text unchanged.
    const QString shown = Editor(*form)->text();
    QTest::keyClick(Editor(*form), Qt::Key_C, Qt::ControlModifier);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), text.isEmpty() ? QStringLiteral("before") : text);
    QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), hint ? QByteArray("secret") : QByteArray());
    // Copying from the editor neither closes it nor changes its text.
    QVERIFY(grid->EditorOpen());
    QCOMPARE(Editor(*form)->text(), shown);
}

// Deleting row 4 of six entries leaves that row empty instead of shifting the rows below it up:
// site05 stays on row 5. The file on disk already lacks site04 without any Save click.
void tst_MainFormGrid::deleteLeavesGapAndSaves() {
    auto form = OpenVault(Entries(6));
    TEntryGrid *grid = Grid(*form);
    QVERIFY(grid->FocusCell(0, 4));
    form->btnDeleteClick();
    QVERIFY(!form->Entries().RowHasData(4));
    QCOMPARE(form->Entries().Cell(0, 5), QStringLiteral("site05"));
    const QString saved = FFolder->ReadVault(Passphrase);
    QCOMPARE(EntryCount(saved), 5);
    QVERIFY(!saved.contains(QStringLiteral("site04")));
}

void tst_MainFormGrid::focusedRowStaysAboveFooter_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("1240 x 620") << QSize(1240, 620);
    QTest::newRow("900 x 540") << QSize(900, 540);
}

void tst_MainFormGrid::focusedRowStaysAboveFooter() {
    QFETCH(QSize, size);
    auto form = OpenVault(Entries(20), size);
    TEntryGrid *grid = Grid(*form);
    // Twenty entries give 23 table rows, so rows past the last entry exist to scroll to.
    QCOMPARE(form->Entries().RowCount(), 23);
    auto *footer = form->findChild<QWidget *>(QStringLiteral("FTableFooter"));
    // The footer's top edge, mapped into the grid's coordinates. Despite the name bandBottom, it
    // is where the footer band begins, and a row must end above it.
    const int bandBottom = grid->mapFrom(footer->parentWidget(), footer->pos()).y();
    // Empty when the whole row lies between the header and the footer band.
    auto outOfView = [&](int row) {
        const QRect cell = grid->CellRect(0, row);
        // A row counts as shown only when it starts at or below the header and its last pixel lies
        // strictly above the band.
        if (cell.top() >= grid->HeaderRowHeight() && cell.bottom() < bandBottom)
            return QString();
        return QStringLiteral("row %1 at %2..%3, band ends at %4")
            .arg(row)
            .arg(cell.top())
            .arg(cell.bottom())
            .arg(bandBottom);
    };
    // Focus starts on row 1, so each Down moves one row. Each row is checked only after the posted
    // refresh has run, because the scroll happens then.
    for (int row = 2; row <= 20; ++row) {
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->Row(), row);
        QCoreApplication::processEvents(); // the posted refresh
        QVERIFY2(outOfView(row).isEmpty(), qPrintable(outOfView(row)));
    }
    // Typing on row 20 replaces site20 at once: the table reads "z" while the editor is still
    // open. The editor itself must also end above the footer.
    QTest::keyClicks(grid, QStringLiteral("z"));
    QVERIFY(grid->EditorOpen());
    QVERIFY(Editor(*form)->geometry().bottom() < bandBottom);
    QCOMPARE(form->Entries().Cell(0, 20), QStringLiteral("z"));

    // The first PageUp goes to whatever has focus, here the open editor; the second goes to the
    // grid. The focused row is checked after each page move.
    QTest::keyClick(grid->focusWidget(), Qt::Key_PageUp);
    QTest::keyClick(grid, Qt::Key_PageUp);
    QCoreApplication::processEvents();
    QVERIFY2(outOfView(grid->Row()).isEmpty(), qPrintable(outOfView(grid->Row())));
    QTest::keyClick(grid, Qt::Key_PageDown);
    QCoreApplication::processEvents();
    QVERIFY2(outOfView(grid->Row()).isEmpty(), qPrintable(outOfView(grid->Row())));
}

void tst_MainFormGrid::growingWindowClampsTopRow() {
    auto form = OpenVault(Entries(20), QSize(900, 540));
    TEntryGrid *grid = Grid(*form);
    QVERIFY(grid->FocusCell(0, 20));
    // Focusing row 20 in the small window has to scroll, so the top row is past 1 before the
    // window grows.
    QVERIFY(grid->TopRow() > 1);
    form->resize(1240, 1000);
    QCoreApplication::processEvents();
    // The number of rows the band can show, rounded up. For example, a 610-pixel band with
    // 24-pixel rows gives (610 + 23) / 24 = 26.
    const int rows = (grid->RowBandHeight() + grid->DefaultRowHeight() - 1) / grid->DefaultRowHeight();
    // After growing, the top row is pulled back just far enough to fill the band, and never below
    // row 1. In the 1400-pixel window it is back at 1.
    QCOMPARE(grid->TopRow(), std::max(1, form->Entries().RowCount() - rows));
    form->resize(1240, 1400);
    QCoreApplication::processEvents();
    QCOMPARE(grid->TopRow(), 1);
}

void tst_MainFormGrid::nextEntryIsTypedInAtAnyCount_data() {
    QTest::addColumn<int>("entries");
    // With 19, 20 or 30 stored entries, the next one typed is the 20th, 21st or 31st.
    QTest::newRow("the 20th") << 19;
    QTest::newRow("the 21st") << 20;
    QTest::newRow("the 31st") << 30;
}

void tst_MainFormGrid::nextEntryIsTypedInAtAnyCount() {
    QFETCH(int, entries);
    auto form = OpenVault(Entries(entries));
    TEntryGrid *grid = Grid(*form);
    // By keys alone, down from the first entry to the first blank row.
    for (int row = 1; row <= entries; ++row)
        QTest::keyClick(grid, Qt::Key_Down);
    // One Down per entry, starting from row 1, lands on entries + 1, the first blank row.
    QCOMPARE(grid->Row(), entries + 1);
    QTest::keyClicks(grid, QStringLiteral("new.example"));
    // Tab goes to the open editor and moves it to the next column, so the next typing lands in
    // Login and then in Password.
    QTest::keyClick(grid->focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(grid, QStringLiteral("newlogin"));
    QTest::keyClick(grid->focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(grid, QStringLiteral("newpw"));
    // Saved with the Password editor still open. The check below relies on the file writing Name,
    // Login and Password in that order.
    form->btnSaveClick();
    const QString saved = FFolder->ReadVault(Passphrase);
    QCOMPARE(EntryCount(saved), entries + 1);
    QVERIFY(saved.contains(QStringLiteral(R"({"Name":"new.example","Login":"newlogin","Password":"newpw",)")));
    // And room for the one after it.
    QVERIFY(!form->Entries().RowHasData(form->Entries().LastEditableRow()));
}

void tst_MainFormGrid::focusStaysInEditableRows_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("save") << QStringLiteral("save");
    QTest::newRow("delete") << QStringLiteral("delete");
}

void tst_MainFormGrid::focusStaysInEditableRows() {
    QFETCH(QString, command);
    auto form = OpenVault(Entries(25));
    TEntryGrid *grid = Grid(*form);
    // With 25 entries, rows 1 to 26 are editable: the entries plus one blank row.
    QCOMPARE(form->Entries().LastEditableRow(), 26);
    // Focus sits on row 25, inside the rows the commands below will take away.
    QVERIFY(grid->FocusCell(1, 25));
    // The user has emptied all but the first two entries.
    for (int row = 3; row <= 25; ++row)
        form->Entries().ClearRow(row);
    if (command == QLatin1String("save"))
        form->btnSaveClick();
    else
        form->btnDeleteClick();
    // Lets posted work finish before the rows and the focus are read.
    QCoreApplication::processEvents();
    // Both commands shrink the editable rows to 19. The focus moves from row 25 to that last row
    // and keeps its column.
    QCOMPARE(form->Entries().LastEditableRow(), 19);
    QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(1, 19));

    // Keys work again without a click.
    QTest::keyClick(grid, Qt::Key_Up);
    // Up, typing and the scroll position all work at once, without a click to restore focus.
    QCOMPARE(grid->Row(), 18);
    QTest::keyClicks(grid, QStringLiteral("x"));
    QCOMPARE(form->Entries().Cell(1, 18), QStringLiteral("x"));
    QVERIFY(grid->CellRect(1, 18).top() >= grid->HeaderRowHeight());
}

void tst_MainFormGrid::paintedRows() {
    auto form = OpenVault(Entries(6));
    TEntryGrid *grid = Grid(*form);
    // A point of each row right of its text: the background alone.
    auto pixel = [&](int col, int row) {
        const QRect cell = grid->CellRect(col, row);
        return grid->grab().toImage().pixelColor(cell.right() - 4, cell.top() + 3);
    };
    QCOMPARE(pixel(1, 0), ThemeHeader);
    // On open, row 1 is focused and painted in the selection colour as far as the last column.
    // Below it, row 2 has the plain table colour and row 3 the stripe.
    QCOMPARE(pixel(3, 1), ThemeSelection);
    QCOMPARE(pixel(3, 2), ThemeTable);
    QCOMPARE(pixel(3, 3), ThemeTableStripe);
    const QRect first = grid->CellRect(0, 2);
    // Column 0's right edge is a grid line, while the last column's right edge has no line.
    QCOMPARE(grid->grab().toImage().pixelColor(first.right(), first.center().y()), ThemeLine);
    const QRect last = grid->CellRect(3, 2);
    QCOMPARE(grid->grab().toImage().pixelColor(last.right(), last.center().y()), ThemeTable);

    QTest::keyClick(grid, Qt::Key_Down);
    // After Down, row 1 falls back to its stripe and row 2 takes the selection. The header does
    // not change.
    QCOMPARE(pixel(0, 1), ThemeTableStripe);
    QCOMPARE(pixel(3, 2), ThemeSelection);
    QCOMPARE(pixel(1, 0), ThemeHeader);
}

void tst_MainFormGrid::focusMark_data() {
    QTest::addColumn<int>("col");
    QTest::newRow("site") << 0;
    QTest::newRow("login") << 1;
    QTest::newRow("password") << 2;
    QTest::newRow("updated") << 3;
}

void tst_MainFormGrid::focusMark() {
    QFETCH(int, col);
    auto form = OpenVault(Entries(6));
    TEntryGrid *grid = Grid(*form);
    QVERIFY(grid->FocusCell(col, 2));
    // The cells holding the 2-pixel accent line along their bottom, right of the text, as
    // the screen shows them: only a repainted cell shows a moved mark.
    auto marked = [&] {
        QCoreApplication::processEvents();
        // Grabs the window from the screen, not the widget, so only what was actually repainted
        // shows. A mark left on a cell that was not repainted would count.
        const QImage image = form->screen()->grabWindow(form->winId()).toImage();
        auto accent = [&](int x, int y) {
            return image.pixelColor(grid->mapTo(form.get(), QPoint(x, y))) == ThemeAccent;
        };
        QList<QPoint> cells;
        // Scans the header and rows 1 to 4 in all four columns, and expects exactly one marked
        // cell each time.
        for (int row = 0; row <= 4; ++row)
            for (int c = 0; c < 4; ++c) {
                const QRect cell = grid->CellRect(c, row);
                const int x = cell.right() - 4;
                // A cell is marked when its bottom two pixels at x = right - 4 are the accent
                // colour and the one above them is not, which is a line exactly 2 pixels thick.
                if (accent(x, cell.bottom()) && accent(x, cell.bottom() - 1) && !accent(x, cell.bottom() - 2))
                    cells.append(QPoint(c, row));
            }
        return cells;
    };
    QCOMPARE(marked(), QList<QPoint>{QPoint(col, 2)});
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(marked(), QList<QPoint>{QPoint(col, 3)});
    // The neighbour is to the right for columns 0 to 2 and to the left for the last column. For
    // example, column 3 moves Left to (2, 3).
    const int side = col == 3 ? col - 1 : col + 1;
    QTest::keyClick(grid, col == 3 ? Qt::Key_Left : Qt::Key_Right);
    QCOMPARE(marked(), QList<QPoint>{QPoint(side, 3)});
}

void tst_MainFormGrid::headerGlyphs_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("kind");
    QTest::newRow("site") << 0 << int(ikBookmark);
    QTest::newRow("login") << 1 << int(ikUser);
    QTest::newRow("password") << 2 << int(ikLock);
    QTest::newRow("updated") << 3 << int(ikClock);
}

void tst_MainFormGrid::headerGlyphs() {
    QFETCH(int, col);
    QFETCH(int, kind);
    auto form = OpenVault(Entries(1));
    TEntryGrid *grid = Grid(*form);
    const QRect cell = grid->CellRect(col, 0);
    // The glyph's square, centred 18 pixels into the header cell, as the header paints it
    // and as the glyph alone paints it on the header colour.
    const QRect square(cell.left() + 18 - 12, cell.top() + cell.height() / 2 - 12, 24, 24);
    // Both images use the same RGB32 format, so their pixels compare channel by channel.
    const QImage shown = grid->grab(square).toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected(square.size(), QImage::Format_RGB32);
    expected.fill(ThemeHeader);
    {
        // The canvas's scope ends before the expected image is read.
        TCanvas canvas(&expected);
        // Draws the glyph centred at (12, 12), the middle of the square, in the muted text colour,
        // as the header does.
        DrawIcon(canvas, kind, 12, 12, ThemeMutedText);
    }
    // Antialiased edges may differ by a shade with the glyph's position on the grid.
    for (int y = 0; y < square.height(); ++y)
        for (int x = 0; x < square.width(); ++x) {
            const QColor a = shown.pixelColor(x, y);
            const QColor b = expected.pixelColor(x, y);
            const int shade =
                std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
            QVERIFY2(shade <= 8, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
}

void tst_MainFormGrid::reorderingControlsCannotDisguiseASite_data() {
    QTest::addColumn<QString>("control");
    // Each row puts one bidirectional control character into the first Site.
    QTest::newRow("right-to-left override") << "\u202E";
    QTest::newRow("left-to-right override") << "\u202D";
    QTest::newRow("right-to-left embedding") << "\u202B";
    QTest::newRow("right-to-left isolate") << "\u2067";
    QTest::newRow("first strong isolate") << "\u2068";
}

void tst_MainFormGrid::reorderingControlsCannotDisguiseASite() {
    QFETCH(QString, control);
    // The Sites on rows 1, 3 and 5 share the stripe's colour: what a control in row 1 may
    // do, the placeholder in row 3 shows, and the genuine site in row 5 must not match it.
    const QString document =
        QStringLiteral(R"([{"Name":"evil%1moc.elpmaxe","Login":"","Password":"","UpdatedAt":""},)"
                       R"({"Name":"a","Login":"","Password":"","UpdatedAt":""},)"
                       R"({"Name":"evil\ufffdmoc.elpmaxe","Login":"","Password":"","UpdatedAt":""},)"
                       R"({"Name":"b","Login":"","Password":"","UpdatedAt":""},)"
                       R"({"Name":"evilexample.com","Login":"","Password":"","UpdatedAt":""}])")
            .arg(control);
    auto form = OpenVault(document);
    TEntryGrid *grid = Grid(*form);
    // Moving the focus to row 2 keeps rows 1, 3 and 5 off the selection colour, so all three are
    // painted on the same stripe and compare pixel for pixel.
    QVERIFY(grid->FocusCell(1, 2));
    // The table keeps the control character as stored; only the painting differs.
    QCOMPARE(form->Entries().Cell(0, 1), QStringLiteral("evil") + control + QStringLiteral("moc.elpmaxe"));
    const QImage shown = grid->grab().toImage();
    const QImage disguised = shown.copy(grid->CellRect(0, 1));
    // Row 1 must paint exactly like the row holding the U+FFFD placeholder, and unlike the plain
    // site on row 5.
    QCOMPARE(disguised, shown.copy(grid->CellRect(0, 3)));
    QVERIFY(disguised != shown.copy(grid->CellRect(0, 5)));
}

// Builds the application and runs every private slot as a test, each with its data rows.
QTEST_MAIN(tst_MainFormGrid)
#include "tst_MainFormGrid.moc"
