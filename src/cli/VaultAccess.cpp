// Opening a vault for a command.
#include "VaultAccess.h"

#include "EntryDocument.h"
#include "ScopedWipe.h"
#include "TEntryTable.h"
#include "WipeText.h"
#include "uVaultStore.h"

namespace {

const QString PassphrasePrompt = QStringLiteral("Master passphrase: ");

// Asks for the passphrase and decrypts the vault with it.
bool Decrypt(const QString &vaultPath, PassphraseReader &reader, QByteArray &document, QString &passphrase,
             QString &errorText) {
    if (!reader.Read(PassphrasePrompt, passphrase, errorText))
        return false;
    return LoadVaultBytes(vaultPath, passphrase, document, errorText);
}

} // namespace

QString MissingVaultText(const QString &vaultPath) {
    return QStringLiteral("Vault file \"%1\" does not exist.").arg(vaultPath);
}

bool OpenForReading(const QString &vaultPath, PassphraseReader &reader, QByteArray &document, QString &errorText) {
    if (!VaultFileExists(vaultPath)) {
        errorText = MissingVaultText(vaultPath);
        return false;
    }
    QString passphrase;
    const bool opened = Decrypt(vaultPath, reader, document, passphrase, errorText);
    WipeText(passphrase);
    return opened;
}

bool OpenEntries(const QString &vaultPath, PassphraseReader &reader, TEntryTable &table, QString &errorText) {
    QByteArray document;
    ScopedWipe wipeDocument(document);
    if (!OpenForReading(vaultPath, reader, document, errorText))
        return false;
    // Decoded as the window decodes it, so the check refuses what the window refuses.
    QString text = QString::fromUtf8(document);
    QString problem;
    const bool loaded = LoadEntriesFromJson(table, text, &problem);
    WipeText(text);
    if (!loaded)
        errorText = QStringLiteral("Vault file \"%1\" does not hold an entry document: %2.").arg(vaultPath, problem);
    return loaded;
}

WritableVault::~WritableVault() {
    WipeBytes(FStoredDocument);
    WipeText(FPassphrase);
}

bool WritableVault::OpenForWriting(PassphraseReader &reader, QString &errorText) {
    FExists = VaultFileExists(FPath);
    if (!FExists)
        return true;
    return Decrypt(FPath, reader, FStoredDocument, FPassphrase, errorText);
}

bool WritableVault::Write(const QString &passphrase, const QByteArray &document, QString &errorText) const {
    return SaveVaultBytes(FPath, passphrase, document, errorText);
}
