// The commands that write a vault: import and passwd. Both start with OpenForWriting and
// leave the vault as it was on any failure.
#include "CommandResult.h"
#include "NewPassphrase.h"
#include "PassphraseReader.h"
#include "ReadImportDocument.h"
#include "ScopedWipe.h"
#include "StoredEntries.h"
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

// import replaces a vault as a whole: into a vault that holds entries (or anything but
// an entry document) only when asked to, so that a slip does not lose them all.
bool RefuseHeldEntries(const QByteArray &stored, const QString &vaultPath, QString &errorText) {
    StoredEntries held(stored);
    QString problem;
    if (!held.Load(problem)) {
        errorText = QStringLiteral("Vault file \"%1\" does not hold an entry document (%2), which import would "
                                   "replace: give --replace to replace it.")
                        .arg(vaultPath, problem);
        return true;
    }
    const qsizetype count = held.EntryCount();
    if (count == 0)
        return false;
    errorText = QStringLiteral("Vault file \"%1\" holds %2, which import would replace: give --replace to replace %3.")
                    .arg(vaultPath, count == 1 ? QStringLiteral("1 entry") : QStringLiteral("%1 entries").arg(count),
                         count == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    return true;
}

} // namespace

ExitCode RunImport(Console &console, const QString &vaultPath, const QString &documentPath, HeldEntries heldEntries) {
    QString errorText;
    if (RefuseDocumentOnInput(console, documentPath, errorText))
        return Fail(console, errorText);
    // The document first: a bad document ends the command before anything is asked.
    TEntryList entries;
    ScopedPasswordsWipe wipeEntries(entries);
    if (!ReadImportDocument(documentPath, entries, errorText))
        return Fail(console, errorText);

    PassphraseReader reader(console);
    TOpenVault vault(vaultPath);
    QByteArray stored;
    ScopedWipe wipeStored(stored);
    bool exists = false;
    if (!OpenForWriting(console, vault, reader, stored, exists, errorText))
        return Fail(console, errorText);
    if (exists && heldEntries == HeldEntries::Refuse && RefuseHeldEntries(stored, vaultPath, errorText))
        return Fail(console, errorText);
    const bool written =
        (exists || TakeNewPassphrase(vault, reader, errorText)) && vault.SaveEntries(entries, errorText);
    return written ? ExitSuccess : Fail(console, errorText);
}

ExitCode RunPasswd(Console &console, const QString &vaultPath) {
    PassphraseReader reader(console);
    TOpenVault vault(vaultPath);
    QByteArray stored;
    ScopedWipe wipeStored(stored);
    bool exists = false;
    QString errorText;
    if (!OpenForWriting(console, vault, reader, stored, exists, errorText))
        return Fail(console, errorText);
    if (!exists)
        return Fail(console, MissingVaultText(vaultPath));
    QString passphrase;
    // The stored bytes are written back as they are: a change of passphrase changes nothing else.
    const bool written =
        ReadNewPassphrase(reader, passphrase, errorText) && vault.ChangePassphrase(passphrase, stored, errorText);
    WipeText(passphrase);
    return written ? ExitSuccess : Fail(console, errorText);
}
