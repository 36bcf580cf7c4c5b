// The master passphrase: choosing or entering it at start-up, opening the vault with it,
// and changing it while the program runs.
#include "uMainForm.h"

#include "EntryDocument.h"
#include "TEntryGrid.h"
#include "WipeText.h"
#include "uAppDialog.h"
#include "uLocale.h"
#include "uVaultStore.h"

namespace {

// Asks for a passphrase with masked input; false when the user cancelled.
bool AskPassphrase(const QString &captionKey, const QString &promptKey, QString &passphrase) {
    return ShowInputDialog(Translate(captionKey), Translate(promptKey), passphrase, true);
}

void ShowKeyedMessage(const QString &captionKey, const QString &messageKey) {
    ShowMessageDialog(Translate(captionKey), Translate(messageKey));
}

// Asks for a new passphrase twice under the caption; true with the passphrase in
// chosen when it is long enough and repeated exactly. Rule failures show their message.
bool AskNewPassphrase(const QString &captionKey, QString &chosen) {
    QString first;
    if (!AskPassphrase(captionKey, QStringLiteral("enterNewMaster"), first))
        return false;
    if (first.size() < VaultMinPassphraseLength) {
        WipeText(first);
        ShowKeyedMessage(captionKey, QStringLiteral("passphraseTooShort"));
        return false;
    }
    QString repeated;
    const bool answered = AskPassphrase(captionKey, QStringLiteral("repeatNewMaster"), repeated);
    const bool same = answered && repeated == first;
    WipeText(repeated);
    if (!same) {
        WipeText(first);
        if (answered)
            ShowKeyedMessage(captionKey, QStringLiteral("passphrasesMismatch"));
        return false;
    }
    chosen = first;
    WipeText(first);
    return true;
}

} // namespace

void TMainForm::SetMasterPassword(const QString &passphrase) {
    WipeText(FMasterPassword);
    FMasterPassword = passphrase;
    FMasterPassword.detach();
}

bool TMainForm::PromptMasterPassword() {
    const QString caption = QStringLiteral("appTitle");
    QString passphrase;
    if (VaultFileExists(FVaultPath)) {
        if (!AskPassphrase(caption, QStringLiteral("enterCurrentMaster"), passphrase))
            return false;
    } else if (!AskNewPassphrase(caption, passphrase)) {
        return false;
    }
    SetMasterPassword(passphrase);
    WipeText(passphrase);
    return true;
}

bool TMainForm::UnlockVault() {
    QString jsonText;
    QString errorText;
    // A vault that decrypts to something other than an entry document is refused like a
    // wrong passphrase: opening it empty would let the next save overwrite the entries.
    const bool opened = LoadVaultFile(FVaultPath, FMasterPassword, jsonText, errorText) &&
                        LoadEntriesFromJson(FEntries, jsonText);
    WipeText(jsonText);
    if (!opened) {
        ShowKeyedMessage(QStringLiteral("appTitle"), QStringLiteral("wrongCurrentMaster"));
        return false;
    }
    grdEntries->update();
    return true;
}

void TMainForm::btnChangeMasterClick() {
    NoteActivity();
    ChangeMasterPassword();
}

bool TMainForm::ChangeMasterPassword() {
    const QString caption = QStringLiteral("changeMaster");
    QString current;
    if (!AskPassphrase(caption, QStringLiteral("enterCurrentMaster"), current))
        return false;
    const bool currentMatches = current == FMasterPassword;
    WipeText(current);
    if (!currentMatches) {
        ShowKeyedMessage(caption, QStringLiteral("wrongCurrentMaster"));
        return false;
    }
    QString newPassphrase;
    if (!AskNewPassphrase(caption, newPassphrase))
        return false;

    // The table is written as it stands: no pending edit is committed, nothing is tidied.
    QString jsonText = EntriesToJson(FEntries);
    QString errorText;
    const bool saved = SaveVaultFile(FVaultPath, newPassphrase, jsonText, errorText);
    WipeText(jsonText);
    if (!saved) {
        WipeText(newPassphrase);
        ShowMessageDialog(Translate(caption), Translate(QStringLiteral("changeMasterFailed")) + QStringLiteral(": ") +
                                                  errorText);
        return false;
    }
    SetMasterPassword(newPassphrase);
    WipeText(newPassphrase);
    ShowKeyedMessage(caption, QStringLiteral("changeMasterDone"));
    return true;
}
