// The window's side of a vault shared with other computers: the piece that watches and
// merges is built and answered here, and what another computer wrote is put into the
// table without moving the user's view of it.
#include "uMainForm.h"

#include "TEntryGrid.h"
#include "TFindField.h"
#include "TTableBand.h"
#include "TVaultSync.h"

void TMainForm::BuildVaultSync() {
    TVaultSync::THost host;
    host.Unsaved = [this] { return FEntries.ContentVersion() != FSavedContentVersion || FPendingEditChange; };
    host.CommitPendingEdit = [this] { CommitPendingEdit(); };
    host.SaveTable = [this] { return SaveTable(); };
    host.ShowEntriesKeepingView = [this](const TEntryList &entries) { ShowEntriesKeepingView(entries); };
    host.MarkTableSaved = [this] { FSavedContentVersion = FEntries.ContentVersion(); };
    host.RefreshBand = [this] { RefreshBand(); };
    host.NoteSaved = [this] { NoteSaved(); };
    FVaultSync = new TVaultSync(this, &*FVault, FEntries, grdEntries, FTableBand, FAutoLock, std::move(host));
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
    if (FTableBand && !FTableBand->FindField()->text().isEmpty())
        FEntries.SetFindText(FTableBand->FindField()->text(), -1);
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
    ClampGridFocus();
    grdEntries->update();
    RefreshBand();
}
