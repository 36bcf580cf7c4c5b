// One vault file as both programs open and save it: read, MAC check, decryption and the
// entry document on the way in, the entry document, encryption and the atomic write on
// the way out, with the reasons for a failure that the programs show.
#pragma once

#include "TEntryList.h"
#include "VaultFingerprint.h"

#include <QByteArray>
#include <QString>

// Why a vault did not open, so that each program can choose its message.
enum class VaultOpenFailure {
    None,
    Missing,          // no vault file at the path; the text is MissingVaultText
    MacMismatch,      // the MAC check failed: a wrong passphrase or a changed file
    Unreadable,       // not a vault whatever the passphrase: layout, read error, decryption
    NotEntryDocument, // decrypted, but not an entry document; the text is NotEntryDocumentText
};

// "Vault file "<path>" does not exist."
[[nodiscard]] QString MissingVaultText(const QString &vaultPath);
// "Vault file "<path>" does not hold an entry document: <reason>."
[[nodiscard]] QString NotEntryDocumentText(const QString &vaultPath, const QString &reason);

// What a save does besides replacing the vault.
enum class VaultSaveKind {
    Update,       // keeps the replaced vault as "<vault>.previous"
    NewPassphrase // removes "<vault>.previous" first and keeps none: nothing under the old passphrase stays
};

class VaultSession {
public:
    explicit VaultSession(const QString &vaultPath);

    [[nodiscard]] const QString &VaultPath() const { return FVaultPath; }
    // True when a vault file exists at the path. The window takes a missing vault for a
    // first run; the commands refuse it before they ask for a passphrase.
    [[nodiscard]] bool VaultExists() const;
    // Empty when the path names a regular file or nothing (a dangling link too: a first
    // save creates its target); else why no program here takes it for a vault.
    [[nodiscard]] QString UnusablePathText() const;
    // Whether the file on disk holds other bytes than this session last read or wrote,
    // or a vault appeared where it found none. Saves refuse to write over such a file.
    [[nodiscard]] bool ChangedOnDisk() const;
    // Takes the file on disk now as the one this session knows, so that the next save
    // replaces it: for a user who chose to replace another program's change.
    void AdoptDiskState();
    // The SHA-256 of the document this session last read or wrote, in the program's own
    // form when it was read into entries; empty when that document is not known.
    [[nodiscard]] const QByteArray &KnownDigest() const { return FKnownDigest; }

    // Replaces the entries with those of the vault, in stored order. False, with the list
    // untouched, the reason in errorText and its kind in failure when given, when the
    // vault is missing, does not open with the passphrase or holds no entry document.
    [[nodiscard]] bool OpenEntries(const QString &passphrase, TEntryList &entries, QString &errorText,
                                   VaultOpenFailure *failure = nullptr);
    // The vault's document exactly as stored, for the commands that must keep it byte
    // for byte; empty on failure. Fails as OpenEntries does, except that any document
    // is accepted.
    [[nodiscard]] bool OpenDocument(const QString &passphrase, QByteArray &document, QString &errorText,
                                    VaultOpenFailure *failure = nullptr);

    // Replaces the vault as a whole with the entries that hold data under the passphrase. On
    // failure (the file changed on disk, among others) the old vault stays as it was and
    // errorText says why.
    // An Update whose document is the one this session last read or wrote, over a file
    // that is still exactly that vault, writes nothing and succeeds: rewriting it would
    // only spend the step back. Update means the passphrase is the one the vault was
    // opened or last saved with.
    [[nodiscard]] bool SaveEntries(const QString &passphrase, const TEntryList &entries, QString &errorText,
                                   VaultSaveKind kind = VaultSaveKind::Update);
    // Replaces the vault as a whole with the document, byte for byte, under the passphrase.
    [[nodiscard]] bool SaveDocument(const QString &passphrase, const QByteArray &document, QString &errorText,
                                    VaultSaveKind kind = VaultSaveKind::Update);

private:
    // Every open reads the file here and every save writes it here, so that what was
    // loaded and what is about to be replaced are known in one place.
    [[nodiscard]] VaultOpenFailure Read(const QString &passphrase, QByteArray &document, QString &errorText);
    [[nodiscard]] bool Write(const QString &passphrase, const QByteArray &document, VaultSaveKind kind,
                             QString &errorText);

    QString FVaultPath;
    // The vault as this session last read or wrote it; no vault until then.
    VaultFingerprint FKnown;
    // The SHA-256 of the document in FKnown (in the program's own form when it was opened
    // into entries); empty when its document is not known.
    QByteArray FKnownDigest;
};
