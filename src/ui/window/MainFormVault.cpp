// Writing the vault (Save, Delete, Lock), the auto-lock and the record of user activity
// that it measures; and the window's side of a vault shared with other computers: the
// piece that watches and merges is built and answered here, and what another computer
// wrote is put into the table without moving the user's view of it.
#include "uMainForm.h"

#include "TAutoLock.h"
#include "TEntryEditor.h"
#include "TEntryGrid.h"
#include "TFindField.h"
#include "TQuestionDialog.h"
#include "TTableArea.h"
#include "TTableBand.h"
#include "TVaultSync.h"
#include "TVaultWriter.h"
#include "uAboutForm.h"
#include "uAppDialog.h"
#include "uLocale.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

void TMainForm::TidyTable() {
    FEntries.TidyTable();
    grdEntries->update();
    FTableArea->ClearStatus();
}

TMainForm::TSaveOutcome TMainForm::SaveVault() {
    // Only a screen reader's action or a timer can come here while a write runs: the write
    // in progress stands, this one does not start.
    if (FWriter->Writing())
        return TSaveOutcome::Cancelled;
    TEntryList entries = FEntries.Entries();
    ScopedPasswordsWipe wipeEntries(entries);
    // What the write holds, whatever reaches the table while it runs.
    const quint64 writtenVersion = FEntries.ContentVersion();
    EntryMergeReport report;
    bool merged = false;
    if (FVault->ChangedOnDisk()) {
        if (const TSaveOutcome outcome = FVaultSync->MergeWithDisk(entries, report, merged);
            outcome != TSaveOutcome::Saved)
            return outcome;
    }
    QString errorText;
    if (!FWriter->Write([&] { return FVault->SaveEntries(entries, errorText); })) {
        ShowMessageDialog(Translate(QStringLiteral("appTitle")), QStringLiteral("Save error: ") + errorText);
        return TSaveOutcome::Failed;
    }
    FVaultSync->KeepBase(entries);
    if (merged)
        FVaultSync->ShowMergedSave(entries, report);
    else
        FTableArea->NoteSaved(writtenVersion);
    return TSaveOutcome::Saved;
}

TMainForm::TSaveOutcome TMainForm::SaveTable() {
    FAutoLock->Note();
    FEntryEditor->CommitPendingEdit();
    TidyTable();
    return SaveVault();
}

bool TMainForm::ConfirmCloseWithChanges() {
    FEntryEditor->CommitPendingEdit();
    TEntryList entries = FEntries.Entries();
    ScopedPasswordsWipe wipeEntries(entries);
    if (!FVault->IsModified(entries))
        return true;
    constexpr int Save = 0;
    constexpr int Discard = 1;
    constexpr int Cancel = 2;
    const int answer = ShowQuestionDialog(
        Translate(QStringLiteral("appTitle")), Translate(QStringLiteral("unsavedChanges")),
        {Translate(QStringLiteral("save")), Translate(QStringLiteral("discard")), Translate(QStringLiteral("cancel"))},
        Cancel);
    return answer == Discard || (answer == Save && SaveTable() == TSaveOutcome::Saved);
}

void TMainForm::btnSaveClick() {
    SaveTable();
}

void TMainForm::btnDeleteClick() {
    FAutoLock->Note();
    FEntryEditor->CommitPendingEdit();
    const int row = grdEntries->Row();
    if (!FEntries.IsDataRow(row))
        return;
    FEntries.ClearRow(row);
    FEntryEditor->DiscardPendingEdit();
    TidyTable();
    FTableArea->Band().Announce(Translate(QStringLiteral("entryDeleted")));
    SaveVault();
}

void TMainForm::btnLockClick() {
    // A failed save was shown already; the window stays, so that the edits are not lost
    // and the user can try again or close.
    if (SaveTable() != TSaveOutcome::Saved)
        return;
    FTableArea->Band().Announce(Translate(QStringLiteral("locked")));
    close();
}

void TMainForm::btnAboutClick() {
    FAutoLock->Note();
    ShowAboutForm(this, FVault->VaultPath());
}

void TMainForm::CloseForAutoLock() {
    // Any dialog open over the window ends as cancelled, then the window closes. Nothing
    // is saved.
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            break; // it refused to close; closing the window still ends the program
    }
    FClosingForAutoLock = true;
    close();
}

void TMainForm::BuildVaultSync() {
    TVaultSync::THost host;
    host.Unsaved = [this] { return FTableArea->HasUnsavedChanges() || FEntryEditor->HasPendingEdit(); };
    host.CommitEdit = [this] { FEntryEditor->CommitPendingEdit(); };
    host.Save = [this] { return SaveTable(); };
    host.ShowEntries = [this](const TEntryList &entries) { ShowEntriesKeepingView(entries); };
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
    grdEntries->ClampTopRow();
    grdEntries->KeepFocusInEditableRows();
    grdEntries->update();
    FTableArea->RefreshBand();
}
