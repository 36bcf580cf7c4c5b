// The commands of keyhaven-vault over the vault codec.
#include "VaultCommands.h"

#include "ConsoleOutput.h"
#include "EntryDocumentImport.h"
#include "ImportDocument.h"
#include "PassphraseInput.h"
#include "ScopedWipe.h"
#include "WriterLock.h"
#include "uVaultStore.h"

namespace {

ExitCode Fail(const QString &errorText) {
    PrintError(errorText);
    return ExitFailure;
}

// The codec reads a missing vault as an empty first-run vault; here that would
// pass off a wrong path as a good vault.
bool RequireExistingVault(const QString &vaultPath, QString &errorText) {
    if (VaultFileExists(vaultPath))
        return true;
    errorText = QStringLiteral("Vault file \"%1\" does not exist.").arg(vaultPath);
    return false;
}

// Asks for the passphrase and opens the vault; the document comes back in jsonText.
bool UnlockExistingVault(const QString &vaultPath, QString &jsonText, QString &errorText) {
    if (!RequireExistingVault(vaultPath, errorText))
        return false;
    QString passphrase;
    if (!ReadPassphrase(passphrase, errorText))
        return false;
    return LoadVaultFile(vaultPath, passphrase, jsonText, errorText);
}

} // namespace

ExitCode RunVerify(const QString &vaultPath) {
    QString jsonText;
    QString errorText;
    if (!UnlockExistingVault(vaultPath, jsonText, errorText))
        return Fail(errorText);
    if (!WriteResult(QByteArrayLiteral("OK\n")))
        return Fail(QStringLiteral("Cannot write to standard output."));
    return ExitSuccess;
}

ExitCode RunExport(const QString &vaultPath) {
    QString jsonText;
    QString errorText;
    if (!UnlockExistingVault(vaultPath, jsonText, errorText))
        return Fail(errorText);
    QByteArray document = jsonText.toUtf8();
    ScopedWipe wipeDocument(document);
    if (!WriteResult(document))
        return Fail(QStringLiteral("Cannot write to standard output."));
    return ExitSuccess;
}

ExitCode RunImport(const QString &vaultPath, const QString &documentPath) {
    QString jsonText;
    QString errorText;
    // The document first: a bad document file ends the command before anything is asked or written.
    if (!ReadImportDocument(documentPath, jsonText, errorText))
        return Fail(errorText);
    if (!ToCanonicalEntryDocument(documentPath, jsonText, errorText))
        return Fail(errorText);
    VaultLock lock(vaultPath);
    if (!TakeWriterLock(lock, errorText))
        return Fail(errorText);
    QString passphrase;
    if (!ReadPassphrase(passphrase, errorText))
        return Fail(errorText);
    if (!SaveVaultFile(vaultPath, passphrase, jsonText, errorText))
        return Fail(errorText);
    return ExitSuccess;
}
