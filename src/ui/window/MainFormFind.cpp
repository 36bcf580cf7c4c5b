// The band under the table and Find: the find field filters the rows as the user types,
// Enter goes to the first match, Escape (or an empty field) shows every row again with
// the focus on the entry it was on; the band counts the entries and shows whether they
// are saved.
#include "uMainForm.h"

#include "TEntryGrid.h"
#include "TFindField.h"
#include "TPanel.h"
#include "TTableBand.h"
#include "TTableScrollBar.h"

#include <QShortcut>
#include <QTime>

void TMainForm::BuildTableBand() {
    FTableBand = new TTableBand(FTableClipHost);
    FScrollBar = new TTableScrollBar(*grdEntries, FTableClipHost);
    TFindField *field = FTableBand->FindField();
    connect(field, &QLineEdit::textChanged, this, &TMainForm::FindTextChanged);
    connect(field, &QLineEdit::returnPressed, this, &TMainForm::GoToFirstMatch);
    connect(field, &TFindField::cancelled, this, &TMainForm::EndFind);
    auto *findShortcut = new QShortcut(QKeySequence::Find, this);
    connect(findShortcut, &QShortcut::activated, this, [this] {
        NoteActivity();
        FTableBand->FindField()->setFocus(Qt::ShortcutFocusReason);
        FTableBand->FindField()->selectAll();
    });
    connect(&FEntries, &TEntryTable::contentChanged, this, &TMainForm::PostBandRefresh);
}

void TMainForm::FindTextChanged(const QString &text) {
    NoteActivity();
    // An open edit belongs to the rows as they are now.
    CommitPendingEdit();
    const int row = FEntries.SetFindText(text, grdEntries->Row());
    grdEntries->SetTopRow(TEntryGrid::FirstTopRow());
    grdEntries->FocusColumnThenRow(grdEntries->Col(), row < 0 ? TEntryTable::FixedRows : row);
    ClampGridTopRow();
    grdEntries->update();
    RefreshBand();
    FTableBand->AnnounceCountSoon();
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
    FTableBand->FindField()->clear();
    grdEntries->GoToCell(grdEntries->Col(), grdEntries->Row());
}

void TMainForm::PostBandRefresh() {
    if (FBandRefreshPosted)
        return;
    FBandRefreshPosted = true;
    // Once the current event is done: one count for a whole load, sort or edit.
    QMetaObject::invokeMethod(this, &TMainForm::RefreshBand, Qt::QueuedConnection);
}

void TMainForm::RefreshBand() {
    FBandRefreshPosted = false;
    if (!FTableBand)
        return;
    const int shown = FEntries.EntryCount();
    FTableBand->ShowEntryCount(shown, shown + FEntries.SetAsideCount(), FEntries.IsFinding());
    FTableBand->ShowUnsaved(FEntries.ContentVersion() != FSavedContentVersion);
}

void TMainForm::NoteSaved(quint64 savedVersion) {
    FSavedContentVersion = savedVersion;
    if (!FTableBand)
        return;
    FTableBand->ShowSaved(QTime::currentTime());
    // A change that reached the table while the vault was written keeps its mark.
    RefreshBand();
}
