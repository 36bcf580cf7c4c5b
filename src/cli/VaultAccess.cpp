// Opening a vault for a command.
#include "VaultAccess.h"

#include "ScopedWipe.h"
#include "WipeText.h"
#include "WriterLock.h"

namespace {

const QString PassphrasePrompt = QStringLiteral("Master passphrase: ");

// Refuses a path that names no regular file.
bool RefuseUnusablePath(const VaultSession &session, QString &errorText) {
    errorText = session.UnusablePathText();
    return !errorText.isEmpty();
}

// Refuses a missing vault before anything is asked, then asks for the passphrase: a wrong
// path must not cost the user a passphrase typed for nothing.
bool AskPassphrase(const VaultSession &session, PassphraseReader &reader, QString &passphrase, QString &errorText) {
    if (RefuseUnusablePath(session, errorText))
        return false;
    if (!session.VaultExists()) {
        errorText = MissingVaultText(session.VaultPath());
        return false;
    }
    return reader.Read(PassphrasePrompt, passphrase, errorText);
}

} // namespace

bool OpenForReading(const QString &vaultPath, PassphraseReader &reader, QByteArray &document, QString &errorText) {
    VaultSession session(vaultPath);
    QString passphrase;
    const bool opened =
        AskPassphrase(session, reader, passphrase, errorText) && session.OpenDocument(passphrase, document, errorText);
    WipeText(passphrase);
    return opened;
}

bool OpenEntries(const QString &vaultPath, PassphraseReader &reader, TEntryList &entries, QString &errorText) {
    VaultSession session(vaultPath);
    QString passphrase;
    const bool opened =
        AskPassphrase(session, reader, passphrase, errorText) && session.OpenEntries(passphrase, entries, errorText);
    WipeText(passphrase);
    return opened;
}

WritableVault::~WritableVault() {
    WipeBytes(FStoredDocument);
    WipeText(FPassphrase);
}

bool WritableVault::OpenForWriting(PassphraseReader &reader, QString &errorText) {
    if (!TakeWriterLock(FLock, errorText) || RefuseUnusablePath(FSession, errorText))
        return false;
    FExists = FSession.VaultExists();
    if (!FExists)
        return true;
    return reader.Read(PassphrasePrompt, FPassphrase, errorText) &&
           FSession.OpenDocument(FPassphrase, FStoredDocument, errorText);
}

bool WritableVault::WriteDocument(const QString &passphrase, const QByteArray &document, QString &errorText,
                                  VaultSaveKind kind) {
    return FSession.SaveDocument(passphrase, document, errorText, kind);
}

bool WritableVault::WriteEntries(const QString &passphrase, const TEntryList &entries, QString &errorText) {
    return FSession.SaveEntries(passphrase, entries, errorText);
}
