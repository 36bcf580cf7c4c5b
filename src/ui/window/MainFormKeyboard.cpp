// The window's keyboard beyond the grid: F6 and Shift+F6 move the focus between the
// regions (the table, the find field, the toolbar, the language selector), Tab walks the
// toolbar's buttons, then the selector, then into the table, which keeps Tab for its own
// cells, and from the find field on to the toolbar; Ctrl+1 to Ctrl+4 sort by a column.
// Find as the window wires it: the find field filters the rows as the user types, Enter
// goes to the first match, Escape (or an empty field) shows every row again with the
// focus on the entry it was on. Each step is activity, and the focus moves through the
// grid's veto.
#include "uMainForm.h"

#include "TAutoLock.h"
#include "TCellMenu.h"
#include "TEntryEditor.h"
#include "TEntryGrid.h"
#include "TFindField.h"
#include "TLanguageSelector.h"
#include "TPopupList.h"
#include "TTableArea.h"
#include "TTableBand.h"
#include "TToolbar.h"

#include <QApplication>
#include <QShortcut>

void TMainForm::AddKeyboardNavigation() {
    auto *next = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(next, &QShortcut::activated, this, [this] { CycleFocusRegion(false); });
    auto *previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this);
    connect(previous, &QShortcut::activated, this, [this] { CycleFocusRegion(true); });

    // Sorting without the pointer: Ctrl+1 to Ctrl+4 as a click on the four headers.
    for (int col = 0; col < TEntryTable::ColumnCount; ++col) {
        auto *sort = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + col)), this);
        connect(sort, &QShortcut::activated, this, [this, col] { FEntryEditor->SortByColumn(col); });
    }

    QList<QWidget *> tabOrder{FTableArea->Band().FindField()};
    tabOrder << FToolbar->ButtonsInRowOrder();
    tabOrder << FLanguageSelector << grdEntries;
    for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder.at(i), tabOrder.at(i + 1));
}

QList<QWidget *> TMainForm::FocusRegionEntries() const {
    return {grdEntries, FTableArea->Band().FindField(), FToolbar->ButtonsInRowOrder().value(0), FLanguageSelector};
}

int TMainForm::FocusedRegion() const {
    const QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return -1;
    if (focus == grdEntries || focus->parentWidget() == grdEntries || focus == FCellMenu->PopupList())
        return 0;
    if (focus == FTableArea->Band().FindField())
        return 1;
    if (FToolbar->HasFocus())
        return 2;
    if (focus == FLanguageSelector || focus == FLanguageSelector->Menu())
        return 3;
    return -1;
}

void TMainForm::CycleFocusRegion(bool backwards) {
    const QList<QWidget *> entries = FocusRegionEntries();
    const int count = int(entries.size());
    const int current = FocusedRegion();
    // Starting outside every region, F6 goes to the table.
    const int target = current < 0 ? 0 : (current + (backwards ? count - 1 : 1)) % count;
    FCellMenu->Close();
    FLanguageSelector->CloseMenu();
    if (QWidget *entry = entries.at(target))
        entry->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

void TMainForm::BuildTableBand() {
    FTableArea->BuildBand();
    TFindField *field = FTableArea->Band().FindField();
    connect(field, &QLineEdit::textChanged, this, &TMainForm::FindTextChanged);
    connect(field, &QLineEdit::returnPressed, this, &TMainForm::GoToFirstMatch);
    connect(field, &TFindField::cancelled, this, &TMainForm::EndFind);
    auto *findShortcut = new QShortcut(QKeySequence::Find, this);
    connect(findShortcut, &QShortcut::activated, this, [this, field] {
        FAutoLock->Note();
        field->setFocus(Qt::ShortcutFocusReason);
        field->selectAll();
    });
}

void TMainForm::FindTextChanged(const QString &text) {
    FAutoLock->Note();
    // An open edit belongs to the rows as they are now.
    FEntryEditor->CommitPendingEdit();
    FTableArea->ShowFindResult(text);
    grdEntries->ClampTopRow();
    grdEntries->update();
}

void TMainForm::GoToFirstMatch() {
    FAutoLock->Note();
    if (FEntries.EntryCount() == 0)
        return;
    grdEntries->GoToCell(grdEntries->Col(), TEntryTable::FixedRows);
}

void TMainForm::EndFind() {
    FAutoLock->Note();
    // Clearing the field shows every row with the focus on its entry (FindTextChanged).
    FTableArea->Band().FindField()->clear();
    grdEntries->GoToCell(grdEntries->Col(), grdEntries->Row());
}
