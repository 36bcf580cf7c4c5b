// The one holder of an open vault.
#include "TOpenVault.h"

#include "DocumentDigest.h"
#include "WipeText.h"

TOpenVault::TOpenVault(const QString &vaultPath)
    : FSession(vaultPath), FLock(vaultPath), FSavedDigest(EntriesDigest(TEntryList())) {}

TOpenVault::~TOpenVault() {
    WipePassphrase();
}

VaultLock::Outcome TOpenVault::TakeLock(std::chrono::milliseconds wait) {
    return FLock.Acquire(wait);
}

void TOpenVault::SetPassphrase(const QString &passphrase) {
    WipeText(FPassphrase);
    FPassphrase = passphrase;
    FPassphrase.detach(); // a copy of its own, which WipeText can reach
}

void TOpenVault::WipePassphrase() {
    WipeText(FPassphrase);
}

bool TOpenVault::OpenEntries(TEntryList &entries, QString &errorText, VaultOpenFailure *failure) {
    if (!FSession.OpenEntries(FPassphrase, entries, errorText, failure))
        return false;
    FSavedDigest = FSession.KnownDigest(); // the digest of what was just read or written
    return true;
}

bool TOpenVault::OpenDocument(QByteArray &document, QString &errorText, VaultOpenFailure *failure) {
    return FSession.OpenDocument(FPassphrase, document, errorText, failure);
}

bool TOpenVault::OpenOtherEntries(const QString &path, TEntryList &entries, QString &errorText,
                                  VaultOpenFailure *failure) const {
    return VaultSession(path).OpenEntries(FPassphrase, entries, errorText, failure);
}

bool TOpenVault::IsModified(const TEntryList &entries) const {
    return EntriesDigest(entries) != FSavedDigest;
}

bool TOpenVault::SaveEntries(const TEntryList &entries, QString &errorText) {
    if (!FSession.SaveEntries(FPassphrase, entries, errorText))
        return false;
    FSavedDigest = FSession.KnownDigest(); // the digest of what was just read or written
    return true;
}

bool TOpenVault::SaveEntriesWithoutStepBack(const TEntryList &entries, QString &errorText) {
    if (!FSession.SaveEntries(FPassphrase, entries, errorText, VaultSaveKind::NewPassphrase))
        return false;
    FSavedDigest = FSession.KnownDigest(); // the digest of what was just read or written
    return true;
}

bool TOpenVault::SaveDocument(const QByteArray &document, QString &errorText) {
    return FSession.SaveDocument(FPassphrase, document, errorText);
}

bool TOpenVault::ChangePassphrase(const QString &newPassphrase, const TEntryList &entries, QString &errorText) {
    if (!FSession.SaveEntries(newPassphrase, entries, errorText, VaultSaveKind::NewPassphrase))
        return false;
    FSavedDigest = FSession.KnownDigest(); // the digest of what was just read or written
    SetPassphrase(newPassphrase);
    return true;
}

bool TOpenVault::ChangePassphrase(const QString &newPassphrase, const QByteArray &document, QString &errorText) {
    if (!FSession.SaveDocument(newPassphrase, document, errorText, VaultSaveKind::NewPassphrase))
        return false;
    SetPassphrase(newPassphrase);
    return true;
}
