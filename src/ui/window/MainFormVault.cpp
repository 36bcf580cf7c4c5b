// Writing the vault (Save, Delete, Lock), merged with what another computer wrote to it
// meanwhile, the auto-lock and the record of user activity that it measures.
#include "uMainForm.h"

#include "TAutoLock.h"
#include "TEntryEditor.h"
#include "TEntryGrid.h"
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

void TMainForm::NoteActivity() {
    FAutoLock->Note();
}

void TMainForm::ClearStatus() {
    FTableArea->ClearStatus();
}

void TMainForm::TidyTable() {
    FEntries.TidyTable();
    grdEntries->update();
    ClearStatus();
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
    NoteActivity();
    CommitPendingEdit();
    TidyTable();
    return SaveVault();
}

bool TMainForm::ConfirmCloseWithChanges() {
    CommitPendingEdit();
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
    NoteActivity();
    CommitPendingEdit();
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
    NoteActivity();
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
