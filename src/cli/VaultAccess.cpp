// Opening a vault for a command.
#include "VaultAccess.h"

#include "NewPassphrase.h"
#include "VaultMerge.h"
#include "WipeText.h"
#include "WriterLock.h"

namespace {

const QString PassphrasePrompt = QStringLiteral("Master passphrase: ");

// Refuses a path that names no regular file.
bool RefuseUnusablePath(const TOpenVault &vault, QString &errorText) {
    errorText = vault.UnusablePathText();
    return !errorText.isEmpty();
}

// Asks for the passphrase and hands it to the vault.
bool AskPassphrase(TOpenVault &vault, PassphraseReader &reader, QString &errorText) {
    QString passphrase;
    const bool answered = reader.Read(PassphrasePrompt, passphrase, errorText);
    if (answered)
        vault.SetPassphrase(passphrase);
    WipeText(passphrase);
    return answered;
}

// Refuses a missing vault before anything is asked, then asks for the passphrase: a wrong
// path must not cost the user a passphrase typed for nothing.
bool AskExistingPassphrase(TOpenVault &vault, PassphraseReader &reader, QString &errorText) {
    if (RefuseUnusablePath(vault, errorText))
        return false;
    if (!vault.Exists()) {
        errorText = MissingVaultText(vault.VaultPath());
        return false;
    }
    return AskPassphrase(vault, reader, errorText);
}

} // namespace

bool OpenForReading(const QString &vaultPath, PassphraseReader &reader, QByteArray &document, QString &errorText) {
    TOpenVault vault(vaultPath);
    return AskExistingPassphrase(vault, reader, errorText) && vault.OpenDocument(document, errorText);
}

bool OpenEntries(const QString &vaultPath, PassphraseReader &reader, TEntryList &entries, QString &errorText) {
    TOpenVault vault(vaultPath);
    return AskExistingPassphrase(vault, reader, errorText) && vault.OpenEntries(entries, errorText);
}

bool OpenForWriting(Console &console, TOpenVault &vault, PassphraseReader &reader, QByteArray &stored, bool &exists,
                    QString &errorText) {
    exists = false;
    if (!TakeWriterLock(vault, errorText) || RefuseUnusablePath(vault, errorText))
        return false;
    exists = vault.Exists();
    if (!exists)
        return true;
    return AskPassphrase(vault, reader, errorText) && vault.OpenDocument(stored, errorText) &&
           MergeConflictCopiesFirst(console, vault, stored, errorText);
}

bool OpenForMerging(TOpenVault &vault, PassphraseReader &reader, TEntryList &entries, QString &errorText) {
    return TakeWriterLock(vault, errorText) && AskExistingPassphrase(vault, reader, errorText) &&
           vault.OpenEntries(entries, errorText);
}

bool TakeNewPassphrase(TOpenVault &vault, PassphraseReader &reader, QString &errorText) {
    QString passphrase;
    const bool given = ReadNewPassphrase(reader, passphrase, errorText);
    if (given)
        vault.SetPassphrase(passphrase);
    WipeText(passphrase);
    return given;
}
