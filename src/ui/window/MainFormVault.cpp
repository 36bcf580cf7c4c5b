// Writing the vault (Save, Delete, Lock), merged with what another computer wrote to it
// meanwhile, the auto-lock and the record of user activity that it measures.
#include "uMainForm.h"

#include "MergeReportText.h"
#include "TAutoLock.h"
#include "TEntryEditor.h"
#include "TEntryGrid.h"
#include "TQuestionDialog.h"
#include "TTableArea.h"
#include "TTableBand.h"
#include "TVaultWriter.h"
#include "VaultFingerprint.h"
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

TMainForm::TSaveOutcome TMainForm::MergeWithDisk(TEntryList &entries, EntryMergeReport &report, bool &merged) {
    const QString &path = FVault->VaultPath();
    // A question is open for as long as the user takes: should the file change again
    // meanwhile, the merge starts over with what is there then.
    for (;;) {
        const VaultFingerprint onDisk = VaultFingerprint::Take(path);
        TEntryList other;
        ScopedPasswordsWipe wipeOther(other);
        QString errorText;
        VaultOpenFailure failure = VaultOpenFailure::None;
        if (!FVault->OpenOtherEntries(path, other, errorText, &failure)) {
            if (failure == VaultOpenFailure::Missing) {
                // Nothing on disk to lose: the window's entries make the vault again.
                FVault->AdoptDiskState();
                return TSaveOutcome::Saved;
            }
            if (failure != VaultOpenFailure::MacMismatch) {
                ShowMessageDialog(Translate(QStringLiteral("appTitle")), QStringLiteral("Save error: ") + errorText);
                return TSaveOutcome::Failed;
            }
            // Changed on another computer under another passphrase: the band's offer takes
            // it in once the user gives that passphrase.
            NoteVaultUnopened();
            ShowMessageDialog(Translate(QStringLiteral("appTitle")), Translate(QStringLiteral("vaultOtherPassphrase")));
            return TSaveOutcome::Failed;
        }
        EntryMergeReport found;
        TEntryList result = MergeEntryLists(&FBase, entries, other, &found);
        ScopedPasswordsWipe wipeResult(result);
        constexpr int Merge = 0;
        constexpr int Replace = 1;
        constexpr int Cancel = 2;
        const int answer =
            found.KeptTwice.isEmpty()
                ? Merge
                : ShowQuestionDialog(Translate(QStringLiteral("appTitle")),
                                     Translate(QStringLiteral("mergeKeepsTwice")),
                                     {Translate(QStringLiteral("merge")), Translate(QStringLiteral("replace")),
                                      Translate(QStringLiteral("cancel"))},
                                     Cancel, Merge);
        if (answer == Cancel)
            return TSaveOutcome::Cancelled;
        if (!onDisk.Matches(path))
            continue;
        FVault->AdoptDiskState();
        if (answer == Replace)
            return TSaveOutcome::Saved;
        std::swap(entries, result);
        report = found;
        merged = true;
        return TSaveOutcome::Saved;
    }
}

void TMainForm::ShowMergedSave(const TEntryList &entries, const EntryMergeReport &report) {
    ShowEntriesKeepingView(entries);
    FTableArea->NoteSaved(FEntries.ContentVersion());
    if (!report.IsEmpty())
        ShowMessageDialog(Translate(QStringLiteral("appTitle")),
                          MergeReportText(Translate(QStringLiteral("mergedWithDisk")), report));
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
        if (const TSaveOutcome outcome = MergeWithDisk(entries, report, merged); outcome != TSaveOutcome::Saved)
            return outcome;
    }
    QString errorText;
    if (!FWriter->Write([&] { return FVault->SaveEntries(entries, errorText); })) {
        ShowMessageDialog(Translate(QStringLiteral("appTitle")), QStringLiteral("Save error: ") + errorText);
        return TSaveOutcome::Failed;
    }
    KeepBase(entries);
    if (merged)
        ShowMergedSave(entries, report);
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
