// The commands that write a vault: import and passwd. Both start with
// WritableVault::OpenForWriting and leave the vault as it was on any failure.
#include "CommandResult.h"
#include "EntryDocumentImport.h"
#include "ImportDocument.h"
#include "NewPassphrase.h"
#include "PassphraseReader.h"
#include "ScopedWipe.h"
#include "VaultAccess.h"
#include "VaultCommands.h"
#include "WipeText.h"

namespace {

// The passphrase comes from standard input: a document read from there too would
// take its place (`import v.dat doc.json < doc.json` would key the vault with the
// document's first line).
bool RefuseDocumentOnInput(Console &console, const QString &documentPath, QString &errorText) {
    if (!console.InputIsFile(documentPath))
        return false;
    errorText = QStringLiteral("Document \"%1\" is standard input, which gives the passphrase: "
                               "give the document as a file of its own.")
                    .arg(documentPath);
    return true;
}

// The document in the program's own form, as UTF-8.
bool ReadCanonicalDocument(const QString &documentPath, QByteArray &document, QString &errorText) {
    QString text;
    const bool read =
        ReadImportDocument(documentPath, text, errorText) && ToCanonicalEntryDocument(documentPath, text, errorText);
    if (read)
        document = text.toUtf8();
    WipeText(text);
    return read;
}

} // namespace

ExitCode RunImport(Console &console, const QString &vaultPath, const QString &documentPath) {
    QString errorText;
    if (RefuseDocumentOnInput(console, documentPath, errorText))
        return Fail(console, errorText);
    // The document first: a bad document ends the command before anything is asked.
    QByteArray document;
    ScopedWipe wipeDocument(document);
    if (!ReadCanonicalDocument(documentPath, document, errorText))
        return Fail(console, errorText);

    PassphraseReader reader(console);
    WritableVault vault(vaultPath);
    if (!vault.OpenForWriting(reader, errorText))
        return Fail(console, errorText);
    QString newPassphrase;
    // A new vault's passphrase is typed twice on a terminal; a script gives it once.
    const bool written =
        (vault.Exists() || ReadNewPassphrase(reader, console.InputIsTerminal(), newPassphrase, errorText)) &&
        vault.Write(vault.Exists() ? vault.Passphrase() : newPassphrase, document, errorText);
    WipeText(newPassphrase);
    return written ? ExitSuccess : Fail(console, errorText);
}

ExitCode RunPasswd(Console &console, const QString &vaultPath) {
    PassphraseReader reader(console);
    WritableVault vault(vaultPath);
    QString errorText;
    if (!vault.OpenForWriting(reader, errorText))
        return Fail(console, errorText);
    if (!vault.Exists())
        return Fail(console, MissingVaultText(vaultPath));
    QString passphrase;
    // The stored bytes are written back as they are: a change of passphrase changes nothing else.
    const bool written = ReadNewPassphrase(reader, true, passphrase, errorText) &&
                         vault.Write(passphrase, vault.StoredDocument(), errorText);
    WipeText(passphrase);
    return written ? ExitSuccess : Fail(console, errorText);
}
