// Find as the window wires it: the find field filters the rows as the user types, Enter
// goes to the first match, Escape (or an empty field) shows every row again with the
// focus on the entry it was on. Each step is activity, and the focus moves through the
// grid's veto.
#include "uMainForm.h"

#include "TEntryGrid.h"
#include "TFindField.h"
#include "TTableArea.h"
#include "TTableBand.h"

#include <QShortcut>

void TMainForm::BuildTableBand() {
    FTableArea->BuildBand();
    TFindField *field = FTableArea->Band().FindField();
    connect(field, &QLineEdit::textChanged, this, &TMainForm::FindTextChanged);
    connect(field, &QLineEdit::returnPressed, this, &TMainForm::GoToFirstMatch);
    connect(field, &TFindField::cancelled, this, &TMainForm::EndFind);
    auto *findShortcut = new QShortcut(QKeySequence::Find, this);
    connect(findShortcut, &QShortcut::activated, this, [this, field] {
        NoteActivity();
        field->setFocus(Qt::ShortcutFocusReason);
        field->selectAll();
    });
}

void TMainForm::FindTextChanged(const QString &text) {
    NoteActivity();
    // An open edit belongs to the rows as they are now.
    CommitPendingEdit();
    FTableArea->ShowFindResult(text);
    ClampGridTopRow();
    grdEntries->update();
}

void TMainForm::GoToFirstMatch() {
    NoteActivity();
    if (FEntries.EntryCount() == 0)
        return;
    grdEntries->GoToCell(grdEntries->Col(), TEntryTable::FixedRows);
}

void TMainForm::EndFind() {
    NoteActivity();
    // Clearing the field shows every row with the focus on its entry (FindTextChanged).
    FTableArea->Band().FindField()->clear();
    grdEntries->GoToCell(grdEntries->Col(), grdEntries->Row());
}
