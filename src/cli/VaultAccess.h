// Opening a vault for a command: its passphrase asked for, the vault decrypted, and, for
// the commands that write, held from the start of the command until its write.
#pragma once

#include "PassphraseReader.h"

#include <QByteArray>
#include <QString>

class TEntryTable;

// The stored document of an existing vault, exactly as stored. The codec reads a
// missing vault as a first run; here that would pass off a wrong path as a good vault.
[[nodiscard]] bool OpenForReading(const QString &vaultPath, PassphraseReader &reader, QByteArray &document,
                                  QString &errorText);
// The entries of an existing vault, read into the table as the window reads them; false
// with the reader's reason when the vault does not hold an entry document.
[[nodiscard]] bool OpenEntries(const QString &vaultPath, PassphraseReader &reader, TEntryTable &table,
                               QString &errorText);

// A vault as a command that writes holds it. Secrets are wiped when it goes.
class WritableVault {
public:
    explicit WritableVault(const QString &path) : FPath(path) {}
    ~WritableVault();
    WritableVault(const WritableVault &) = delete;
    WritableVault &operator=(const WritableVault &) = delete;

    // Every command that writes starts here, before it reads anything of the vault. An
    // existing vault is opened with the passphrase asked for now, and nothing is written
    // when that fails; a missing one is left for the command to create.
    [[nodiscard]] bool OpenForWriting(PassphraseReader &reader, QString &errorText);
    [[nodiscard]] bool Exists() const { return FExists; }
    // An existing vault's document exactly as stored.
    [[nodiscard]] const QByteArray &StoredDocument() const { return FStoredDocument; }
    // The passphrase that opened an existing vault.
    [[nodiscard]] const QString &Passphrase() const { return FPassphrase; }
    // Replaces the vault as a whole with the document under the passphrase.
    [[nodiscard]] bool Write(const QString &passphrase, const QByteArray &document, QString &errorText) const;

private:
    QString FPath;
    bool FExists = false;
    QByteArray FStoredDocument;
    QString FPassphrase;
};

[[nodiscard]] QString MissingVaultText(const QString &vaultPath);
