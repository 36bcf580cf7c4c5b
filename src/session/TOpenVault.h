// The one holder of an open vault, for the window and keyhaven-vault alike: the vault's
// lock (taken only when asked for: by the window before its passphrase prompt, by each
// command that writes before it reads anything), the passphrase (wiped when this object
// goes), the vault session with what is on disk, and the digest of the entries last
// loaded or saved, against which a program asks whether its entries changed.
#pragma once

#include "TEntryList.h"
#include "VaultLock.h"
#include "VaultSession.h"

#include <QByteArray>
#include <QString>

#include <chrono>

class TOpenVault {
public:
    explicit TOpenVault(const QString &vaultPath);
    ~TOpenVault();
    TOpenVault(const TOpenVault &) = delete;
    TOpenVault &operator=(const TOpenVault &) = delete;

    [[nodiscard]] const QString &VaultPath() const { return FSession.VaultPath(); }
    [[nodiscard]] bool Exists() const { return FSession.VaultExists(); }
    [[nodiscard]] QString UnusablePathText() const { return FSession.UnusablePathText(); }

    // Takes the vault's lock, kept until this object goes; see VaultLock::Acquire. The
    // lock's holder and paths for a message stay readable through Lock().
    [[nodiscard]] VaultLock::Outcome TakeLock(std::chrono::milliseconds wait = std::chrono::milliseconds::zero());
    [[nodiscard]] const VaultLock &Lock() const { return FLock; }

    // The passphrase the vault opens with, or a new vault is first saved with.
    void SetPassphrase(const QString &passphrase);
    [[nodiscard]] bool PassphraseMatches(const QString &candidate) const { return candidate == FPassphrase; }
    // Drops the passphrase before this object goes, for a program that must be sure it
    // is gone whatever follows.
    void WipePassphrase();

    // Opens the vault with the passphrase: the entries as the window reads them, or the
    // document exactly as stored. Fails as VaultSession's opens do. After a successful
    // open the entries are those loaded; until then a vault holds no entries.
    [[nodiscard]] bool OpenEntries(TEntryList &entries, QString &errorText, VaultOpenFailure *failure = nullptr);
    [[nodiscard]] bool OpenDocument(QByteArray &document, QString &errorText, VaultOpenFailure *failure = nullptr);
    // Opens another vault file with this vault's passphrase, as OpenEntries opens the
    // vault: a conflict copy beside it, or the vault as another computer left it.
    [[nodiscard]] bool OpenOtherEntries(const QString &path, TEntryList &entries, QString &errorText,
                                        VaultOpenFailure *failure = nullptr) const;
    // True when the entries would save another document than the entries last loaded or
    // saved; a document saved as it is leaves that comparison as it was.
    [[nodiscard]] bool IsModified(const TEntryList &entries) const;

    // See VaultSession: a save over a file that changed on disk is refused.
    [[nodiscard]] bool ChangedOnDisk() const { return FSession.ChangedOnDisk(); }
    void AdoptDiskState() { FSession.AdoptDiskState(); }

    // Replaces the vault with the entries that hold data, or with the document byte for
    // byte, under the passphrase; the old vault stays as "<vault>.previous". A save of
    // what the vault already holds writes nothing and succeeds.
    [[nodiscard]] bool SaveEntries(const TEntryList &entries, QString &errorText);
    [[nodiscard]] bool SaveDocument(const QByteArray &document, QString &errorText);
    // Replaces the vault as SaveEntries does but keeps no step back: for a vault on disk
    // under another passphrase, which the passphrase held here replaces for good.
    [[nodiscard]] bool SaveEntriesWithoutStepBack(const TEntryList &entries, QString &errorText);
    // Replaces the vault with the entries, or the document, under a new passphrase, which
    // is held from then on; no step back under the old passphrase is kept.
    [[nodiscard]] bool ChangePassphrase(const QString &newPassphrase, const TEntryList &entries, QString &errorText);
    [[nodiscard]] bool ChangePassphrase(const QString &newPassphrase, const QByteArray &document, QString &errorText);

private:
    VaultSession FSession;
    VaultLock FLock;
    QString FPassphrase;
    // The SHA-256 of the document the entries last loaded or saved write.
    QByteArray FSavedDigest;
};
