// The real window without a mouse and through a screen reader's eyes: F6 between the
// table, the toolbar and the language selector, the language list and the cell menu by
// keys, the accessible tree with every control named in the current language, the table
// with its headers and cells, the editors named by their column, and a password never
// readable: not in the tree, not through the password editor, not in its events; the
// grid's focus told as its focused cell, an editor focused before its text is told, a
// commit straight back to the table, and the commands' announcements.
#include "Accessibility.h"
#include "AccessibleSecrets.h"
#include "AccessibleUpdates.h"
#include "LanguageChoice.h"
#include "ModalAnswerer.h"
#include "OpenedWindow.h"
#include "TAnnouncement.h"
#include "TEntryGrid.h"
#include "TLanguageSelector.h"
#include "TPopupList.h"
#include "TestFiles.h"
#include "VaultFolder.h"
#include "uLocale.h"
#include "uMainForm.h"
#include "uTheme.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The stored password searched for in every accessible name, value and description; finding it
// anywhere fails the test.
const QString StoredPassword = QStringLiteral("pw-in-the-vault");
// Two entries: mail with a stored password and news with an empty one, so both a hidden and an
// empty password cell can be read.
const QString Document = QStringLiteral(R"([{"Name":"mail","Login":"ann","Password":"pw-in-the-vault",)"
                                        R"("UpdatedAt":"2026-01-02 03:04:05"},)"
                                        R"({"Name":"news","Login":"bob","Password":"",)"
                                        R"("UpdatedAt":"2026-01-02 03:04:06"}])");

// What a screen reader can read from one accessible node: its role and its name, value and
// description texts.
struct TSpokenNode {
    QAccessible::Role FRole;
    QString FName;
    QString FValue;
    QString FDescription;
};

// Depth first, each parent before its children, so the list keeps the tree's child order; null
// children are skipped.
void Walk(QAccessibleInterface *node, QList<TSpokenNode> &nodes) {
    nodes.append({node->role(), node->text(QAccessible::Name), node->text(QAccessible::Value),
                  node->text(QAccessible::Description)});
    for (int index = 0; index < node->childCount(); ++index)
        if (QAccessibleInterface *child = node->child(index))
            Walk(child, nodes);
}

// The window's own node comes first, since the walk starts there.
QList<TSpokenNode> SpokenTree(QWidget *window) {
    QList<TSpokenNode> nodes;
    Walk(QAccessible::queryAccessibleInterface(window), nodes);
    return nodes;
}

// Kept in tree order, because the tests compare these names with ordered lists.
QStringList NamesWithRole(const QList<TSpokenNode> &nodes, QAccessible::Role role) {
    QStringList names;
    for (const TSpokenNode &node : nodes)
        if (node.FRole == role)
            names << node.FName;
    return names;
}

// Runs a check at the moment a widget receives the focus.
class TFocusWatcher : public QObject {
public:
    // The filter sits on the watched widget, so the check runs inside the FocusIn delivery and
    // sees the widget's state at the moment the focus arrives.
    TFocusWatcher(QWidget *watched, std::function<void()> check) : FCheck(std::move(check)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::FocusIn)
            FCheck();
        // Returning false lets the focus event reach the widget as usual.
        return false;
    }

private:
    std::function<void()> FCheck;
};

// Substring match, so a password that shows up as part of a longer text still counts.
bool TreeSays(const QList<TSpokenNode> &nodes, const QString &text) {
    return std::any_of(nodes.begin(), nodes.end(), [&text](const TSpokenNode &node) {
        return node.FName.contains(text) || node.FValue.contains(text) || node.FDescription.contains(text);
    });
}

} // namespace

class tst_MainFormAccessibility : public QObject {
    Q_OBJECT
private slots:
    // Fonts and the accessibility hooks are installed once for the whole run, before any window
    // opens.
    void initTestCase() {
        RegisterThemeFonts();
        InstallAccessibility();
    }
    // Each test gets a fresh temporary folder; replacing the pointer drops the previous test's
    // folder.
    void init() { FFolder = std::make_unique<VaultFolder>(); }
    void treeNamesEveryControl();
    void namesFollowTheLanguage_data();
    void namesFollowTheLanguage();
    void maximizeButtonSaysRestoreWhenMaximized();
    void tableReadsHeadersAndCells();
    void editorsNamedByTheirColumn_data();
    void editorsNamedByTheirColumn();
    void secretFieldEventsHeldBack_data();
    void secretFieldEventsHeldBack();
    void secretCellsAreReadAsPasswordFields_data();
    void secretCellsAreReadAsPasswordFields();
    void tableFocusIsToldAsTheFocusedCell();
    void editorIsFocusedBeforeItsTextIsTold_data();
    void editorIsFocusedBeforeItsTextIsTold();
    void commitKeepsTheFocusInTheTable_data();
    void commitKeepsTheFocusInTheTable();
    void commandsAreAnnounced_data();
    void commandsAreAnnounced();
    void f6CyclesTheRegions_data();
    void f6CyclesTheRegions();
    void f6CommitsAnOpenEdit();
    void languageListByKeys();
    void cellMenuByKeys_data();
    void cellMenuByKeys();

private:
    std::unique_ptr<TMainForm> OpenVault();
    static TEntryGrid *Grid(TMainForm &form) { return form.findChild<TEntryGrid *>(QStringLiteral("grdEntries")); }
    static TLanguageSelector *Selector(TMainForm &form) { return form.findChild<TLanguageSelector *>(); }
    static TPopupList *CellMenu(TMainForm &form) {
        return form.findChild<TPopupList *>(QStringLiteral("FCellMenuBack"));
    }
    // Scans the data rows, from FixedRows on, by the Site column; -1 when the site is absent,
    // which the callers' checks of row > 0 reject.
    static int RowOf(TMainForm &form, const QString &site) {
        for (int row = TEntryTable::FixedRows; row < form.Entries().RowCount(); ++row)
            if (form.Entries().Cell(TEntryTable::NameColumn, row) == site)
                return row;
        return -1;
    }
    // Chooses the language at index of the list by keys alone.
    static void ChooseLanguageByKeys(TMainForm &form, int index) {
        // Tab focus reason, as a keyboard user would arrive.
        Selector(form)->setFocus(Qt::TabFocusReason);
        // Return opens the list and moves the focus into it, so the following keys go to whatever
        // now has the focus.
        QTest::keyClick(Selector(form), Qt::Key_Return);
        // Home then index presses of Down land on that index; for example index 2 is Home, Down,
        // Down.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        for (int step = 0; step < index; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    // Held by pointer so that init can replace the folder for each test.
    std::unique_ptr<VaultFolder> FFolder;
    // Answers the passphrase prompt that each opening of the window scripts.
    ModalAnswerer FAnswerer;
};

// Writes the two-entry vault and the language catalog from the source tree before opening; without
// either no test can run, so a failure ends the run.
std::unique_ptr<TMainForm> tst_MainFormAccessibility::OpenVault() {
    if (!FFolder->WriteVault(Passphrase, Document) ||
        !FFolder->WriteFile(QStringLiteral("languages.json"), ReadAll(QStringLiteral(KEYHAVEN_SOURCE_CATALOG))))
        qFatal("the test folder could not be written");
    return OpenWindowOnVault(*FFolder, FAnswerer);
}

void tst_MainFormAccessibility::treeNamesEveryControl() {
    auto form = OpenVault();
    // The table holds the focus as soon as the window opens.
    QVERIFY(Grid(*form)->hasFocus());
    const QList<TSpokenNode> tree = SpokenTree(form.get());
    // The window itself heads the tree.
    QCOMPARE(tree.first().FRole, QAccessible::Window);
    // In reading order: the caption buttons at the top, then the toolbar.
    QCOMPARE(NamesWithRole(tree, QAccessible::Button),
             (QStringList{"Minimize", "Maximize", "Close", "Save", "Delete", "Change master", "Lock", "About"}));
    QCOMPARE(NamesWithRole(tree, QAccessible::ComboBox), QStringList{"Language"});
    QCOMPARE(NamesWithRole(tree, QAccessible::Table), QStringList{"Entries"});
    QCOMPARE(NamesWithRole(tree, QAccessible::ColumnHeader), (QStringList{"Site", "Login", "Password", "Updated"}));
    // The drawings, the labels the combo box speaks for and the closed drop-downs stay out.
    for (const QAccessible::Role drawing : {QAccessible::Graphic, QAccessible::StaticText, QAccessible::Client})
        QVERIFY2(NamesWithRole(tree, drawing).isEmpty(), qPrintable(NamesWithRole(tree, drawing).join('|')));
    QVERIFY(!TreeSays(tree, StoredPassword));
}

void tst_MainFormAccessibility::namesFollowTheLanguage_data() {
    QTest::addColumn<int>("index");
    // One row per catalog language, named by its code.
    for (int index = 0; index < LanguageCodes().size(); ++index)
        QTest::newRow(qPrintable(LanguageCodes().at(index))) << index;
}

void tst_MainFormAccessibility::namesFollowTheLanguage() {
    QFETCH(int, index);
    auto form = OpenVault();
    ChooseLanguageByKeys(*form, index);
    const QString code = LanguageCodes().at(index);
    QCOMPARE(CurrentLanguage(), code);
    // Read through the combo box's accessible interface, as a screen reader would.
    QAccessibleInterface *combo = QAccessible::queryAccessibleInterface(Selector(*form));
    QCOMPARE(combo->text(QAccessible::Name), Translate("language"));
    QCOMPARE(combo->text(QAccessible::Value), LookupTextIn(code, "languageName"));
    // Spoken as the language's name, not the code the box shows.
    QCOMPARE(combo->text(QAccessible::Description), LookupTextIn(code, "languageName"));
    // The items are the languages' own names whatever the current language.
    QAccessibleInterface *list = combo->child(0);
    QCOMPARE(list->role(), QAccessible::PopupMenu);
    // Seven languages in the catalog, listed in catalog order.
    QCOMPARE(list->childCount(), 7);
    QStringList items;
    for (int item = 0; item < list->childCount(); ++item)
        items << list->child(item)->text(QAccessible::Name);
    QCOMPARE(items, (QStringList{"Русский", "English", "Deutsch", "中文", "Italiano", "Español", "日本語"}));

    const QList<TSpokenNode> tree = SpokenTree(form.get());
    QStringList buttons;
    // Keys in the same order as the English names of treeNamesEveryControl, so the translated
    // names must keep the reading order too.
    for (const char *key : {"minimize", "maximize", "close", "save", "delete", "changeMaster", "lock", "about"})
        buttons << Translate(key);
    QCOMPARE(NamesWithRole(tree, QAccessible::Button), buttons);
    QCOMPARE(NamesWithRole(tree, QAccessible::Table), QStringList{Translate("entries")});
    QCOMPARE(NamesWithRole(tree, QAccessible::ColumnHeader),
             (QStringList{Translate("columnSite"), Translate("columnLogin"), Translate("fieldPassword"),
                          Translate("columnUpdated")}));
    QVERIFY(!TreeSays(tree, StoredPassword));
}

void tst_MainFormAccessibility::maximizeButtonSaysRestoreWhenMaximized() {
    auto form = OpenVault();
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(form->findChild<QWidget *>("FWinMax"));
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Maximize"));
    form->showMaximized();
    // Retried, because the name changes only once the window state change has been processed.
    QTRY_COMPARE(button->text(QAccessible::Name), QStringLiteral("Restore"));
    form->showNormal();
    QTRY_COMPARE(button->text(QAccessible::Name), QStringLiteral("Maximize"));
}

void tst_MainFormAccessibility::tableReadsHeadersAndCells() {
    auto form = OpenVault();
    TEntryGrid *grid = Grid(*form);
    const int mail = RowOf(*form, "mail");
    const int news = RowOf(*form, "news");
    QVERIFY(mail > 0 && news > 0);
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
    QAccessibleTableInterface *cells = table->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->columnCount(), 4);
    // The accessible row count matches the model's LastEditableRow, and the row LastEditableRow is
    // read further on as the blank row.
    QCOMPARE(cells->rowCount(), form->Entries().LastEditableRow());
    QCOMPARE(cells->columnDescription(2), QStringLiteral("Password"));

    // Turns a model row into an accessible row by subtracting FixedRows; the columns are the same
    // in both.
    auto nameAt = [cells](int row, int col) {
        return cells->cellAt(row - TEntryTable::FixedRows, col)->text(QAccessible::Name);
    };
    QCOMPARE(nameAt(mail, 0), QStringLiteral("mail"));
    QCOMPARE(nameAt(mail, 1), QStringLiteral("ann"));
    // The stored password's cell is named "hidden", never by its text.
    QCOMPARE(nameAt(mail, 2), QStringLiteral("hidden"));
    QCOMPARE(nameAt(mail, 3), QStringLiteral("2026-01-02 03:04:05"));
    // Nothing to hide: an empty cell says it is empty, in the window's language, as does
    // an empty cell of another column.
    QCOMPARE(nameAt(news, 2), QStringLiteral("empty"));
    const int blank = form->Entries().LastEditableRow();
    QCOMPARE(nameAt(blank, 0), QStringLiteral("empty"));
    // The word for an empty cell follows the current language; English is set back after, the
    // language every other test's expected names are in.
    SetCurrentLanguage(QStringLiteral("de"));
    QCOMPARE(nameAt(blank, 1), QStringLiteral("leer"));
    SetCurrentLanguage(QStringLiteral("en"));

    // The cell knows its own row, column and header, and asking the table for it by its index
    // gives back the same interface.
    QAccessibleInterface *cell = cells->cellAt(mail - TEntryTable::FixedRows, 1);
    QAccessibleTableCellInterface *place = cell->tableCellInterface();
    QCOMPARE(place->rowIndex(), mail - TEntryTable::FixedRows);
    QCOMPARE(place->columnIndex(), 1);
    QCOMPARE(place->columnHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("Login"));
    QCOMPARE(table->child(table->indexOfChild(cell)), cell);

    // The focused cell is the table's focused child, and moves with the focus.
    QVERIFY(grid->FocusCell(1, mail));
    QCOMPARE(table->focusChild(), cell);
    QVERIFY(cell->state().focused && cell->state().selected);
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(table->focusChild(), cells->cellAt(mail - TEntryTable::FixedRows, 2));
    QVERIFY(!cell->state().focused);
}

void tst_MainFormAccessibility::editorsNamedByTheirColumn_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("secret");
    QTest::newRow("login") << 1 << "Login" << false;
    QTest::newRow("password") << 2 << "Password" << true;
}

void tst_MainFormAccessibility::editorsNamedByTheirColumn() {
    QFETCH(int, col);
    QFETCH(QString, name);
    QFETCH(bool, secret);
    auto form = OpenVault();
    TEntryGrid *grid = Grid(*form);
    QVERIFY(grid->FocusCell(col, RowOf(*form, "mail")));
    const QString typed = QStringLiteral("typed-secret-9");
    // Typing on the focused cell opens its editor with the keys in it, as the next check confirms.
    QTest::keyClicks(grid, typed);
    QVERIFY(grid->EditorOpen());

    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
    // The open editor stands in for its cell as the table's focus child and is reached by index
    // like a cell.
    QAccessibleInterface *editor = table->focusChild();
    QVERIFY(editor);
    QCOMPARE(editor->object(), grid->Editor());
    QCOMPARE(table->child(table->indexOfChild(editor)), editor);
    QCOMPARE(editor->role(), QAccessible::EditableText);
    QCOMPARE(editor->text(QAccessible::Name), name);
    QCOMPARE(editor->state().passwordEdit, secret);
    QCOMPARE(IsSecretField(grid->Editor()), secret);
    // A secret editor offers no text interface and a value of "hidden"; a plain one gives back
    // what was typed.
    if (secret) {
        QVERIFY(!editor->textInterface());
        QVERIFY(!editor->editableTextInterface());
        QCOMPARE(editor->text(QAccessible::Value), QStringLiteral("hidden"));
    } else {
        QCOMPARE(editor->textInterface()->text(0, typed.size()), typed);
    }
    // Read with the editor open: the password typed and the one stored appear nowhere.
    const QList<TSpokenNode> tree = SpokenTree(form.get());
    // The typed text may be found only for a plain column; the stored password never.
    QCOMPARE(TreeSays(tree, typed), !secret);
    QVERIFY(!TreeSays(tree, StoredPassword));
}

void tst_MainFormAccessibility::secretFieldEventsHeldBack_data() {
    QTest::addColumn<bool>("secret");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("announced");
    // Every kind of event that carries text, plus focus and name changes.
    const QList<std::pair<const char *, QAccessible::Event>> events{{"text inserted", QAccessible::TextInserted},
                                                                    {"text removed", QAccessible::TextRemoved},
                                                                    {"text updated", QAccessible::TextUpdated},
                                                                    {"caret moved", QAccessible::TextCaretMoved},
                                                                    {"selection", QAccessible::TextSelectionChanged},
                                                                    {"value", QAccessible::ValueChanged},
                                                                    {"focus", QAccessible::Focus},
                                                                    {"name", QAccessible::NameChanged}};
    for (const auto &[name, type] : events) {
        // On a secret field only Focus and NameChanged may be announced; on a plain one every
        // event may, so "secret, caret moved" expects false and "plain, caret moved" true.
        const bool harmless = type == QAccessible::Focus || type == QAccessible::NameChanged;
        QTest::addRow("secret, %s", name) << true << int(type) << harmless;
        QTest::addRow("plain, %s", name) << false << int(type) << true;
    }
}

void tst_MainFormAccessibility::secretFieldEventsHeldBack() {
    QFETCH(bool, secret);
    QFETCH(int, type);
    QFETCH(bool, announced);
    auto form = OpenVault();
    TEntryGrid *grid = Grid(*form);
    // Column 2 is Password and column 0 is Site.
    QVERIFY(grid->FocusCell(secret ? 2 : 0, RowOf(*form, "mail")));
    grid->OpenEditor(true);
    QAccessibleEvent event(grid->Editor(), QAccessible::Event(type));
    QCOMPARE(MayAnnounce(event), announced);
    // A dialog's passphrase field is held back the same way.
    QLineEdit passphrase;
    // A line edit outside the window: the rule depends on the echo mode alone, not on the grid.
    passphrase.setEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
    QAccessibleEvent fieldEvent(&passphrase, QAccessible::Event(type));
    QCOMPARE(MayAnnounce(fieldEvent), announced);
}

void tst_MainFormAccessibility::f6CyclesTheRegions_data() {
    QTest::addColumn<QList<bool>>("backwards"); // each press: Shift+F6 when true
    QTest::addColumn<QString>("focused");
    // Forward from the table: the find field, the toolbar, the language selector, then the table
    // again; Shift+F6 goes the other way.
    QTest::newRow("F6: the find field") << QList<bool>{false} << "FFindField";
    QTest::newRow("F6 twice: the toolbar") << QList<bool>{false, false} << "btnSave";
    QTest::newRow("F6 thrice: the language") << QList<bool>{false, false, false} << "FLanguageBack";
    QTest::newRow("F6 four times: back to the table") << QList<bool>{false, false, false, false} << "grdEntries";
    QTest::newRow("Shift+F6: the language") << QList<bool>{true} << "FLanguageBack";
    QTest::newRow("Shift+F6 twice: the toolbar") << QList<bool>{true, true} << "btnSave";
    QTest::newRow("Shift+F6 thrice: the find field") << QList<bool>{true, true, true} << "FFindField";
}

void tst_MainFormAccessibility::f6CyclesTheRegions() {
    QFETCH(QList<bool>, backwards);
    QFETCH(QString, focused);
    auto form = OpenVault();
    // Each key goes to whatever has the focus, since every press moves it.
    for (const bool back : backwards)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, back ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
}

void tst_MainFormAccessibility::f6CommitsAnOpenEdit() {
    auto form = OpenVault();
    TEntryGrid *grid = Grid(*form);
    const int news = RowOf(*form, "news");
    QVERIFY(grid->FocusCell(1, news));
    // The typed login opens the editor on the news row's Login cell.
    QTest::keyClicks(grid, QStringLiteral("carol"));
    // F6 with the editor open commits the typed text before the focus leaves the table.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QVERIFY(!grid->EditorOpen());
    QCOMPARE(form->Entries().Cell(1, news), QStringLiteral("carol"));
    // F6 went to the find field; Tab walks on through the toolbar, then the language
    // selector, then the table.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("FFindField"));
    // Tab order from the find field through every toolbar button, then the language selector, then
    // the table.
    for (const char *next :
         {"btnSave", "btnDelete", "btnChangeMaster", "btnLock", "btnAbout", "FLanguageBack", "grdEntries"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
    }
}

void tst_MainFormAccessibility::languageListByKeys() {
    auto form = OpenVault();
    TEntryGrid *grid = Grid(*form);
    const int news = RowOf(*form, "news");
    QVERIFY(grid->FocusCell(1, news));
    TLanguageSelector *selector = Selector(*form);
    selector->setFocus(Qt::TabFocusReason);
    // Alt+Down opens the list, lit on the current language, English here.
    QTest::keyClick(selector, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(selector->MenuOpen());
    QCOMPARE(selector->Menu()->Highlighted(), LanguageCodes().indexOf("en"));
    // Keys typed while the list is open reach nothing behind it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zz"));
    QCOMPARE(form->Entries().Cell(1, news), QStringLiteral("bob"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!selector->MenuOpen());
    QVERIFY(selector->hasFocus());
    QCOMPARE(CurrentLanguage(), QStringLiteral("en"));

    // Space opens the list; one Down from English reaches German, the item after English in the
    // list order.
    QTest::keyClick(selector, Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(CurrentLanguage(), QStringLiteral("de"));
    QVERIFY(selector->hasFocus());

    // Tab in the open list closes it and goes on as F6 would: into the table; Shift+Tab
    // goes back to the toolbar.
    QTest::keyClick(selector, Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(!selector->MenuOpen());
    QVERIFY(grid->hasFocus());
    selector->setFocus(Qt::TabFocusReason);
    QTest::keyClick(selector, Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(!selector->MenuOpen());
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnSave"));
}

void tst_MainFormAccessibility::cellMenuByKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // The two keyboard ways to open the cell menu.
    QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

void tst_MainFormAccessibility::cellMenuByKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    auto form = OpenVault();
    TEntryGrid *grid = Grid(*form);
    const int mail = RowOf(*form, "mail");
    QVERIFY(grid->FocusCell(1, mail));
    TPopupList *menu = CellMenu(*form);
    QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(menu->IsOpen() && menu->hasFocus());
    QCOMPARE(menu->Highlighted(), 0);
    // The menu opens at the cell's bottom-left corner, mapped from grid coordinates to those of
    // the menu's parent.
    QCOMPARE(menu->geometry().topLeft(),
             menu->parentWidget()->mapFromGlobal(grid->mapToGlobal(grid->CellRect(1, mail).bottomLeft())));
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(!menu->IsOpen());
    QVERIFY(grid->hasFocus());

    // Copy, Edit, Delete: Delete clears the login.
    QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QVERIFY(!menu->IsOpen());
    QCOMPARE(form->Entries().Cell(1, mail), QString());
    QVERIFY(grid->hasFocus());

    // On the cell now empty Copy is greyed: the menu opens lit on Edit, the first command
    // the cell allows.
    QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(menu->IsOpen());
    QVERIFY(!menu->Items().at(0).Enabled);
    QCOMPARE(menu->Highlighted(), 1);
    QTest::keyClick(menu, Qt::Key_Escape);
}

void tst_MainFormAccessibility::secretCellsAreReadAsPasswordFields_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("secret");
    // Eight rows: both sites in each of the four columns, so an empty password cell is covered as
    // well.
    for (const char *site : {"mail", "news"}) {
        QTest::addRow("%s, Site", site) << site << 0 << false;
        QTest::addRow("%s, Login", site) << site << 1 << false;
        QTest::addRow("%s, Password", site) << site << 2 << true;
        QTest::addRow("%s, Updated", site) << site << 3 << false;
    }
}

void tst_MainFormAccessibility::secretCellsAreReadAsPasswordFields() {
    QFETCH(QString, site);
    QFETCH(int, col);
    QFETCH(bool, secret);
    auto form = OpenVault();
    QAccessibleTableInterface *cells = QAccessible::queryAccessibleInterface(Grid(*form))->tableInterface();
    QAccessibleInterface *cell = cells->cellAt(RowOf(*form, site) - TEntryTable::FixedRows, col);
    // A screen reader echoes no key typed while a password field has the focus: the key
    // that opens the editor on a Password cell is typed there.
    QCOMPARE(cell->role(), secret ? QAccessible::EditableText : QAccessible::Cell);
    QCOMPARE(bool(cell->state().passwordEdit), secret);
    QVERIFY(cell->tableCellInterface());
    QCOMPARE(cell->tableCellInterface()->columnIndex(), col);
    // No cell's name carries the stored password, including the cell that holds it.
    QVERIFY(!cell->text(QAccessible::Name).contains(StoredPassword));
}

void tst_MainFormAccessibility::tableFocusIsToldAsTheFocusedCell() {
    auto form = OpenVault();
    TEntryGrid *grid = Grid(*form);
    const int news = RowOf(*form, "news");
    QVERIFY(grid->FocusCell(1, news));
    // Qt's word that the grid widget took the focus is the one the filter tells as the
    // focused cell; the grid's own word already names the cell, and other widgets pass.
    QAccessibleEvent table(grid, QAccessible::Focus);
    QCOMPARE(GridFocusWithoutCell(table), grid);
    QAccessibleEvent cell(grid, QAccessible::Focus);
    cell.setChild(grid->AccessibleIndexOf(1, news));
    QCOMPARE(GridFocusWithoutCell(cell), nullptr);
    QAccessibleEvent other(Selector(*form), QAccessible::Focus);
    QCOMPARE(GridFocusWithoutCell(other), nullptr);
    QAccessibleEvent renamed(grid, QAccessible::NameChanged);
    QCOMPARE(GridFocusWithoutCell(renamed), nullptr);
}

void tst_MainFormAccessibility::editorIsFocusedBeforeItsTextIsTold_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("caret");
    // Caret 4 is the length of "mail": F2 leaves the caret at the end with nothing selected, Enter
    // selects the whole text.
    QTest::newRow("F2: caret at the end") << int(Qt::Key_F2) << "" << 4;
    QTest::newRow("Enter: all selected") << int(Qt::Key_Return) << "mail" << 4;
}

void tst_MainFormAccessibility::editorIsFocusedBeforeItsTextIsTold() {
    QFETCH(int, key);
    QFETCH(QString, selected);
    QFETCH(int, caret);
    auto form = OpenVault();
    TEntryGrid *grid = Grid(*form);
    QVERIFY(grid->FocusCell(0, RowOf(*form, "mail")));
    // When the focus reaches the editor, its text, selection and caret are settled, and
    // what they did meanwhile is held back: a screen reader that hears of a field's caret
    // before its focus takes it as focused and never names it.
    QLineEdit *editor = grid->Editor();
    bool settledAtFocus = false;
    bool heldBackAtFocus = false;
    // Runs inside FocusIn: records whether text, selection and caret are already final, and
    // whether a caret event sent at that moment would still be held back.
    const auto atFocus = [&] {
        settledAtFocus = editor->text() == QStringLiteral("mail") && editor->selectedText() == selected &&
                         editor->cursorPosition() == caret;
        QAccessibleTextCursorEvent moved(editor, caret);
        heldBackAtFocus = IsUnfocusedEditorText(moved);
    };
    // Installed before the key, so the focus arriving in the editor is caught.
    TFocusWatcher watcher(editor, atFocus);
    QTest::keyClick(grid, Qt::Key(key));
    QVERIFY(grid->EditorOpen() && editor->hasFocus());
    QVERIFY(settledAtFocus);
    QVERIFY(heldBackAtFocus);
    QCOMPARE(editor->accessibleName(), QStringLiteral("Site"));
    // Open, the editor's text is told as usual; closed, it is not.
    QAccessibleTextCursorEvent moved(editor, caret);
    QVERIFY(!IsUnfocusedEditorText(moved));
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!grid->EditorOpen());
    QAccessibleTextRemoveEvent emptied(editor, 0, QStringLiteral("mail"));
    QVERIFY(IsUnfocusedEditorText(emptied));
}

void tst_MainFormAccessibility::commitKeepsTheFocusInTheTable_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("key");
    QTest::newRow("Login, Return") << 1 << int(Qt::Key_Return);
    QTest::newRow("Login, Tab") << 1 << int(Qt::Key_Tab);
    QTest::newRow("Password, Return") << 2 << int(Qt::Key_Return);
    QTest::newRow("Password, Down") << 2 << int(Qt::Key_Down);
}

void tst_MainFormAccessibility::commitKeepsTheFocusInTheTable() {
    QFETCH(int, col);
    QFETCH(int, key);
    auto form = OpenVault();
    TEntryGrid *grid = Grid(*form);
    QVERIFY(grid->FocusCell(col, RowOf(*form, "mail")));
    QTest::keyClicks(grid, QStringLiteral("typed"));
    QVERIFY(grid->EditorOpen());
    QLineEdit *editor = grid->Editor();
    // Guarded pointers record each widget that gets the focus during the commit, even if it is
    // deleted meanwhile.
    QList<QPointer<QWidget>> focused;
    const QMetaObject::Connection watchFocus =
        connect(qApp, &QApplication::focusChanged, this, [&focused](QWidget *, QWidget *now) { focused << now; });
    // A screen reader hears the emptying of a focused editor as "selection deleted".
    bool emptiedWithFocus = false;
    // Flags the editor going empty while it still has the focus.
    const QMetaObject::Connection watchText = connect(editor, &QLineEdit::textChanged, this, [&] {
        emptiedWithFocus = emptiedWithFocus || (editor->text().isEmpty() && editor->hasFocus());
    });
    QTest::keyClick(editor, Qt::Key(key));
    disconnect(watchFocus);
    disconnect(watchText);
    QVERIFY(!grid->EditorOpen());
    // Straight back to the table, never through a button on the way.
    QCOMPARE(focused.size(), 1);
    QCOMPARE(focused.first().data(), grid);
    QVERIFY(!emptiedWithFocus);
    // The editor is emptied after it loses the focus, not before.
    QVERIFY(editor->text().isEmpty());
}

void tst_MainFormAccessibility::commandsAreAnnounced_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<QList<int>>("keys"); // each a key with its modifiers, to the focus
    QTest::addColumn<QString>("said");    // how the last announcement starts; empty: none
    const int menu = Qt::Key_Menu;
    // toCombined packs key and modifiers into one int; the key loop splits them again with the
    // modifier mask, and plain keys carry no modifier bits.
    QTest::newRow("Ctrl+S") << 1 << QList<int>{(Qt::CTRL | Qt::Key_S).toCombined()} << "Saved ";
    // The entry goes, then the vault is saved without it: both are told, the save last.
    QTest::newRow("Ctrl+Shift+Delete") << 1 << QList<int>{(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete).toCombined()}
                                       << "Saved ";
    QTest::newRow("Ctrl+C") << 1 << QList<int>{(Qt::CTRL | Qt::Key_C).toCombined()} << "Copied";
    QTest::newRow("cell menu, Copy") << 2 << QList<int>{menu, Qt::Key_Return} << "Copied";
    // Three items down from Copy is Generate password on the Password column; two down is Delete.
    QTest::newRow("cell menu, Delete") << 1 << QList<int>{menu, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}
                                       << "Cell cleared";
    QTest::newRow("cell menu, Generate password")
        << 2 << QList<int>{menu, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << "Password generated";
    // Moving around the table announces nothing.
    QTest::newRow("moving: nothing") << 1 << QList<int>{Qt::Key_Down, Qt::Key_Right} << "";
}

void tst_MainFormAccessibility::commandsAreAnnounced() {
    QFETCH(int, col);
    QFETCH(QList<int>, keys);
    QFETCH(QString, said);
    auto form = OpenVault();
    TEntryGrid *grid = Grid(*form);
    QVERIFY(grid->FocusCell(col, RowOf(*form, "mail")));
    auto *announcement = form->findChild<TAnnouncement *>();
    QVERIFY(announcement);
    // Cleared first, so any text found afterwards came from these keys.
    announcement->setAccessibleName(QString());
    for (const int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    const QString announced = announcement->accessibleName();
    // Only the start is compared, since an announcement may say more after it.
    QVERIFY2(said.isEmpty() ? announced.isEmpty() : announced.startsWith(said), qPrintable(announced));
    // The announcer is exposed with the Notification role, the role screen readers read out when
    // it changes.
    QCOMPARE(QAccessible::queryAccessibleInterface(announcement)->role(), QAccessible::Notification);
    // Focus stays in the table whatever was announced.
    QVERIFY(grid->hasFocus());
}

QTEST_MAIN(tst_MainFormAccessibility)
#include "tst_MainFormAccessibility.moc"
