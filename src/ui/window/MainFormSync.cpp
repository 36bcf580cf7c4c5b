// The window's side of a vault shared with other computers: the piece that watches and
// merges is built and answered here, and what another computer wrote is put into the
// table without moving the user's view of it.
#include "uMainForm.h"

#include "TEntryEditor.h"
#include "TEntryGrid.h"
#include "TFindField.h"
#include "TTableArea.h"
#include "TTableBand.h"
#include "TVaultSync.h"
#include "TVaultWriter.h"

void TMainForm::BuildVaultSync() {
    TVaultSync::THost host;
    host.Unsaved = [this] { return FTableArea->HasUnsavedChanges() || FEntryEditor->HasPendingEdit(); };
    host.CommitPendingEdit = [this] { CommitPendingEdit(); };
    host.SaveTable = [this] { return SaveTable(); };
    host.ShowEntriesKeepingView = [this](const TEntryList &entries) { ShowEntriesKeepingView(entries); };
    host.MarkTableSaved = [this] { FTableArea->SetSavedVersion(FEntries.ContentVersion()); };
    host.RefreshBand = [this] { FTableArea->RefreshBand(); };
    host.NoteSaved = [this] { FTableArea->NoteSaved(FEntries.ContentVersion()); };
    FVaultSync = new TVaultSync(this, &*FVault, FEntries, grdEntries, &FTableArea->Band(), FAutoLock, std::move(host));
    // A change in the folder while the vault is written is looked at once the write is done.
    connect(FWriter, &TVaultWriter::started, FVaultSync, [this] { FVaultSync->SetWriting(true); });
    connect(FWriter, &TVaultWriter::written, FVaultSync, [this] { FVaultSync->SetWriting(false); });
}

void TMainForm::ShowEntriesKeepingView(const TEntryList &entries) {
    const int col = grdEntries->Col();
    const int row = grdEntries->Row();
    const QString site = FEntries.Cell(TEntryTable::NameColumn, row);
    const QString login = FEntries.Cell(TEntryTable::LoginColumn, row);
    TEntryList shown = entries;
    FEntries.ReplaceEntries(shown); // wipes shown's passwords, which the table now holds
    if (FSortedByUser)
        FEntries.SortEntries();
    if (!FTableArea->Band().FindField()->text().isEmpty())
        FEntries.SetFindText(FTableArea->Band().FindField()->text(), -1);
    int focusRow = std::min(row, FEntries.LastFocusRow());
    for (int candidate = TEntryTable::FixedRows; candidate <= FEntries.LastEditableRow(); ++candidate) {
        if (FEntries.RowHasData(candidate) && FEntries.Cell(TEntryTable::NameColumn, candidate) == site &&
            FEntries.Cell(TEntryTable::LoginColumn, candidate) == login) {
            focusRow = candidate;
            break;
        }
    }
    grdEntries->FocusColumnThenRow(col, focusRow);
    ClampGridTopRow();
    grdEntries->KeepFocusInEditableRows();
    grdEntries->update();
    FTableArea->RefreshBand();
}
