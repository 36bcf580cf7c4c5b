// Opening a vault for a command: its passphrase asked for, the vault opened through the
// vault session, and, for the commands that write, held from the start of the command
// until its write.
#pragma once

#include "PassphraseReader.h"
#include "TEntryList.h"
#include "VaultLock.h"
#include "VaultSession.h"

#include <QByteArray>
#include <QString>

// The stored document of an existing vault, exactly as stored. A missing vault is
// refused before the passphrase is asked for.
[[nodiscard]] bool OpenForReading(const QString &vaultPath, PassphraseReader &reader, QByteArray &document,
                                  QString &errorText);
// The entries of an existing vault, read as the window reads them; false with the
// reader's reason when the vault does not hold an entry document.
[[nodiscard]] bool OpenEntries(const QString &vaultPath, PassphraseReader &reader, TEntryList &entries,
                               QString &errorText);

// A vault as a command that writes holds it. Secrets are wiped when it goes.
class WritableVault {
public:
    explicit WritableVault(const QString &path) : FSession(path), FLock(path) {}
    ~WritableVault();
    WritableVault(const WritableVault &) = delete;
    WritableVault &operator=(const WritableVault &) = delete;

    // Every command that writes starts here, before it reads anything of the vault: the
    // vault's lock is taken and kept until this object goes, and refused while another
    // program holds it. An existing vault is then opened with the passphrase asked for
    // now, and nothing is written when that fails; a missing one is left for the command
    // to create.
    [[nodiscard]] bool OpenForWriting(PassphraseReader &reader, QString &errorText);
    [[nodiscard]] bool Exists() const { return FExists; }
    // An existing vault's document exactly as stored.
    [[nodiscard]] const QByteArray &StoredDocument() const { return FStoredDocument; }
    // The passphrase that opened an existing vault.
    [[nodiscard]] const QString &Passphrase() const { return FPassphrase; }
    // Replaces the vault as a whole with the document, byte for byte, under the passphrase.
    [[nodiscard]] bool WriteDocument(const QString &passphrase, const QByteArray &document, QString &errorText,
                                     VaultSaveKind kind = VaultSaveKind::Update);
    // Replaces the vault as a whole with the entries that hold data under the passphrase.
    [[nodiscard]] bool WriteEntries(const QString &passphrase, const TEntryList &entries, QString &errorText);

private:
    VaultSession FSession;
    bool FExists = false;
    QByteArray FStoredDocument;
    QString FPassphrase;
    VaultLock FLock;
};
