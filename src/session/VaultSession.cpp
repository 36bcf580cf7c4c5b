// Opening and saving one vault file for the window and keyhaven-vault alike.
#include "VaultSession.h"

#include "DocumentDigest.h"
#include "EntryDocument.h"
#include "PreviousVault.h"
#include "RegularFile.h"
#include "ScopedWipe.h"
#include "uVaultStore.h"

#include <optional>

namespace {

// The codec's kinds of failure, in the session's terms.
VaultOpenFailure FromCodec(VaultLoadFailure failure) {
    switch (failure) {
    case VaultLoadFailure::None:
        return VaultOpenFailure::None;
    case VaultLoadFailure::MacMismatch:
        return VaultOpenFailure::MacMismatch;
    case VaultLoadFailure::Unreadable:
        break;
    }
    return VaultOpenFailure::Unreadable;
}

// Hands the kind to a caller that asked for it; true when the vault opened.
bool Report(VaultOpenFailure kind, VaultOpenFailure *failure) {
    if (failure)
        *failure = kind;
    return kind == VaultOpenFailure::None;
}

} // namespace

QString MissingVaultText(const QString &vaultPath) {
    return QStringLiteral("Vault file \"%1\" does not exist.").arg(vaultPath);
}

QString NotEntryDocumentText(const QString &vaultPath, const QString &reason) {
    return QStringLiteral("Vault file \"%1\" does not hold an entry document: %2.").arg(vaultPath, reason);
}

VaultSession::VaultSession(const QString &vaultPath) : FVaultPath(vaultPath) {}

bool VaultSession::VaultExists() const {
    return VaultFileExists(FVaultPath);
}

QString VaultSession::UnusablePathText() const {
    const QString reason = NonRegularFileReason(FVaultPath);
    return reason.isEmpty() ? QString() : QStringLiteral("Vault file \"%1\" is %2.").arg(FVaultPath, reason);
}

bool VaultSession::ChangedOnDisk() const {
    return !FKnown.Matches(FVaultPath);
}

void VaultSession::AdoptDiskState() {
    FKnown = VaultFingerprint::Take(FVaultPath);
    FKnownDigest.clear(); // another program's document: a save must write
}

bool VaultSession::OpenEntries(const QString &passphrase, TEntryList &entries, QString &errorText,
                               VaultOpenFailure *failure) {
    QByteArray document;
    ScopedWipe wipeDocument(document);
    VaultOpenFailure kind = Read(passphrase, document, errorText);
    // A vault that decrypts to something else is refused: opening it empty would let the
    // next save overwrite what it holds.
    if (QString reason; kind == VaultOpenFailure::None && !LoadEntriesFromJson(entries, document, &reason)) {
        errorText = NotEntryDocumentText(FVaultPath, reason);
        kind = VaultOpenFailure::NotEntryDocument;
    }
    // The entries are saved in the program's own form: compared in that form, a vault
    // stored in another one is not written again for nothing.
    if (kind == VaultOpenFailure::None)
        FKnownDigest = EntriesDigest(entries);
    return Report(kind, failure);
}

bool VaultSession::OpenDocument(const QString &passphrase, QByteArray &document, QString &errorText,
                                VaultOpenFailure *failure) {
    return Report(Read(passphrase, document, errorText), failure);
}

bool VaultSession::SaveEntries(const QString &passphrase, const TEntryList &entries, QString &errorText,
                               VaultSaveKind kind) {
    QByteArray document = EntriesToJson(entries);
    ScopedWipe wipeDocument(document);
    return Write(passphrase, document, kind, errorText);
}

bool VaultSession::SaveDocument(const QString &passphrase, const QByteArray &document, QString &errorText,
                                VaultSaveKind kind) {
    return Write(passphrase, document, kind, errorText);
}

VaultOpenFailure VaultSession::Read(const QString &passphrase, QByteArray &document, QString &errorText) {
    WipeBytes(document);
    if (const QString unusable = UnusablePathText(); !unusable.isEmpty()) {
        errorText = unusable;
        return VaultOpenFailure::Unreadable;
    }
    // The codec reads a missing file as a first run; here that would pass off a wrong
    // path as a good vault, so each program decides what a missing vault means.
    if (!VaultExists()) {
        errorText = MissingVaultText(FVaultPath);
        return VaultOpenFailure::Missing;
    }
    VaultLoadFailure failure = VaultLoadFailure::None;
    QByteArray fileSha256;
    if (!LoadVaultBytes(FVaultPath, passphrase, document, errorText, &failure, &fileSha256))
        return FromCodec(failure);
    // Known by the bytes just read, not by reading the file a second time.
    FKnown = VaultFingerprint::OfKnownBytes(FVaultPath, fileSha256);
    FKnownDigest = DocumentDigest(document);
    return VaultOpenFailure::None;
}

bool VaultSession::Write(const QString &passphrase, const QByteArray &document, VaultSaveKind kind,
                         QString &errorText) {
    errorText = UnusablePathText();
    if (!errorText.isEmpty())
        return false;
    if (ChangedOnDisk()) {
        errorText = QStringLiteral("Vault file \"%1\" was changed by another program since it was read; "
                                   "nothing was written.")
                        .arg(FVaultPath);
        return false;
    }
    const QByteArray digest = DocumentDigest(document);
    if (kind == VaultSaveKind::Update && !FKnownDigest.isEmpty() && digest == FKnownDigest)
        return true;
    if (kind == VaultSaveKind::NewPassphrase && !PreviousVault::Remove(FVaultPath, errorText))
        return false;
    std::optional<PreviousVault> previous;
    if (kind == VaultSaveKind::Update)
        previous.emplace(FVaultPath);
    // The new file is known from the bytes just written; reading it back would only
    // hash them again.
    QByteArray fileSha256;
    if (!SaveVaultBytes(FVaultPath, passphrase, document, errorText, &fileSha256))
        return false;
    if (previous)
        previous->Commit();
    FKnown = VaultFingerprint::OfKnownBytes(FVaultPath, fileSha256);
    FKnownDigest = digest;
    return true;
}
