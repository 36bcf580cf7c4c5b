// Opening the vault: the window's hold on it, taken before the first prompt and kept
// until the program ends, so that no other program writes the vault meanwhile; the master
// passphrase, chosen or entered at start-up and changed while the program runs; and the
// unlock that reads the vault with it.
#include "uMainForm.h"

#include "EntryDocument.h"
#include "NewPassphraseRules.h"
#include "TAutoLock.h"
#include "TEntryEditor.h"
#include "TEntryGrid.h"
#include "TTableArea.h"
#include "TVaultSync.h"
#include "TVaultWriter.h"
#include "WipeText.h"
#include "uAppDialog.h"
#include "uLocale.h"

#include <QDir>

namespace {

// Names the lock file, and the computer of its holder when that is another one, so the
// user can remove a lock that no program holds any more.
QString VaultInUseText(const VaultLock &lock) {
    QString text = Translate(QStringLiteral("vaultInUse"));
    const QString computer = lock.HolderComputer();
    if (!computer.isEmpty())
        text += u'\n' + Translate(QStringLiteral("vaultInUseComputer")) + u' ' + computer;
    return text + u'\n' + Translate(QStringLiteral("vaultInUseFile")) + u' ' +
           QDir::toNativeSeparators(lock.LockPath());
}

} // namespace

bool TMainForm::TakeVaultLock() {
    const VaultLock::Outcome outcome = FVault->TakeLock();
    if (outcome == VaultLock::Outcome::Refused) {
        FVaultRefused = true;
        ShowMessageDialog(Translate(QStringLiteral("appTitle")), FVault->Lock().RefusalText());
        return false;
    }
    // Without a lock (a read-only folder) the vault still opens: no save can succeed there.
    if (outcome != VaultLock::Outcome::Busy)
        return true;
    FVaultRefused = true;
    FStartupOutcome = TStartupOutcome::VaultInUse;
    ShowMessageDialog(Translate(QStringLiteral("appTitle")), VaultInUseText(FVault->Lock()));
    return false;
}

namespace {

// Asks for a passphrase with masked input; false when the user cancelled.
bool AskPassphrase(const QString &captionKey, const QString &promptKey, QString &passphrase) {
    return ShowInputDialog(Translate(captionKey), Translate(promptKey), passphrase, true);
}

void ShowKeyedMessage(const QString &captionKey, const QString &messageKey) {
    ShowMessageDialog(Translate(captionKey), Translate(messageKey));
}

enum class TPassphraseAnswer { Given, Cancelled, Refused };

// Asks for a new passphrase twice under the caption; Given with the passphrase in chosen
// when it is long enough and repeated exactly. Rule failures show their message.
TPassphraseAnswer AskNewPassphrase(const QString &captionKey, QString &chosen) {
    QString first;
    if (!AskPassphrase(captionKey, QStringLiteral("enterNewMaster"), first))
        return TPassphraseAnswer::Cancelled;
    if (JudgeNewPassphrase(first) == TNewPassphraseVerdict::TooShort) {
        WipeText(first);
        ShowKeyedMessage(captionKey, QStringLiteral("passphraseTooShort"));
        return TPassphraseAnswer::Refused;
    }
    QString repeated;
    const bool answered = AskPassphrase(captionKey, QStringLiteral("repeatNewMaster"), repeated);
    const bool same = answered && JudgeNewPassphrase(first, repeated) == TNewPassphraseVerdict::Accepted;
    WipeText(repeated);
    if (!same) {
        WipeText(first);
        if (!answered)
            return TPassphraseAnswer::Cancelled;
        ShowKeyedMessage(captionKey, QStringLiteral("passphrasesMismatch"));
        return TPassphraseAnswer::Refused;
    }
    chosen = first;
    WipeText(first);
    return TPassphraseAnswer::Given;
}

} // namespace

bool TMainForm::PromptMasterPassword() {
    const QString caption = QStringLiteral("appTitle");
    // A folder, FIFO or device in the vault's place is no vault, old or new.
    if (const QString unusable = FVault->UnusablePathText(); !unusable.isEmpty()) {
        FVaultRefused = true;
        ShowMessageDialog(Translate(caption), Translate(QStringLiteral("vaultUnreadable")) + u'\n' + unusable);
        return false;
    }
    QString passphrase;
    TPassphraseAnswer answer = TPassphraseAnswer::Given;
    if (!FVault->Exists())
        answer = AskNewPassphrase(caption, passphrase);
    else if (!AskPassphrase(caption, QStringLiteral("enterCurrentMaster"), passphrase))
        answer = TPassphraseAnswer::Cancelled;
    if (answer != TPassphraseAnswer::Given) {
        if (answer == TPassphraseAnswer::Cancelled)
            FStartupOutcome = TStartupOutcome::Cancelled;
        return false;
    }
    FVault->SetPassphrase(passphrase);
    WipeText(passphrase);
    return true;
}

bool TMainForm::UnlockVault() {
    QString errorText;
    VaultOpenFailure failure = VaultOpenFailure::None;
    TEntryList entries;
    ScopedPasswordsWipe wipeEntries(entries);
    const bool opened = FVault->OpenEntries(entries, errorText, &failure);
    // The passphrase was changed on another computer: the one typed may still open the
    // conflict copy that this computer's last vault became. The window starts with it, and
    // the band offers to take in the vault under the other passphrase.
    const bool openedCopy = failure == VaultOpenFailure::MacMismatch && FVaultSync->OpenConflictCopyInstead(entries);
    if (opened)
        FVaultSync->KeepBase(entries);
    if (opened || openedCopy)
        FEntries.ReplaceEntries(entries);
    // A missing vault is a first run: the window starts without entries.
    if (opened || openedCopy || failure == VaultOpenFailure::Missing) {
        FTableArea->SetSavedVersion(FEntries.ContentVersion());
        FTableArea->RefreshBand();
        grdEntries->update();
        if (openedCopy)
            FVaultSync->NoteVaultUnopened();
        return true;
    }
    // Only a failed MAC check can be a wrong passphrase; a damaged file says so, or its
    // owner would keep retyping a right passphrase.
    if (failure == VaultOpenFailure::MacMismatch)
        ShowKeyedMessage(QStringLiteral("appTitle"), QStringLiteral("wrongCurrentMaster"));
    else
        ShowMessageDialog(Translate(QStringLiteral("appTitle")),
                          Translate(QStringLiteral("vaultUnreadable")) + u'\n' + errorText);
    return false;
}

void TMainForm::btnChangeMasterClick() {
    FAutoLock->Note();
    ChangeMasterPassword();
}

bool TMainForm::ChangeMasterPassword() {
    const QString caption = QStringLiteral("changeMaster");
    QString current;
    if (!AskPassphrase(caption, QStringLiteral("enterCurrentMaster"), current))
        return false;
    const bool currentMatches = FVault->PassphraseMatches(current);
    WipeText(current);
    if (!currentMatches) {
        ShowKeyedMessage(caption, QStringLiteral("wrongCurrentMaster"));
        return false;
    }
    QString newPassphrase;
    if (AskNewPassphrase(caption, newPassphrase) != TPassphraseAnswer::Given)
        return false;

    // The table is written as it stands: no pending edit is committed, nothing is tidied;
    // unless another computer's changes come in, which move the rows under the editor.
    if (FVault->ChangedOnDisk())
        FEntryEditor->CommitPendingEdit();
    TEntryList entries = FEntries.Entries();
    ScopedPasswordsWipe wipeEntries(entries);
    EntryMergeReport report;
    bool merged = false;
    if (FVault->ChangedOnDisk() && FVaultSync->MergeWithDisk(entries, report, merged) != TSaveOutcome::Saved) {
        WipeText(newPassphrase);
        return false;
    }
    const quint64 writtenVersion = FEntries.ContentVersion();
    QString errorText;
    if (!FWriter->Write([&] { return FVault->ChangePassphrase(newPassphrase, entries, errorText); })) {
        WipeText(newPassphrase);
        ShowMessageDialog(Translate(caption),
                          Translate(QStringLiteral("changeMasterFailed")) + QStringLiteral(": ") + errorText);
        return false;
    }
    FVaultSync->KeepBase(entries);
    WipeText(newPassphrase);
    if (merged)
        FVaultSync->ShowMergedSave(entries, report);
    else
        FTableArea->NoteSaved(writtenVersion);
    ShowKeyedMessage(caption, QStringLiteral("changeMasterDone"));
    return true;
}
