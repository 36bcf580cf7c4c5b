// The commands that change one entry: add, edit and rm. Each starts with
// WritableVault::OpenForWriting, changes only its entry's bytes in the stored document
// and leaves the vault as it was on any failure.
#include "CommandResult.h"
#include "EntryListing.h"
#include "NewPassphrase.h"
#include "PassphraseReader.h"
#include "ScopedWipe.h"
#include "StoredEntries.h"
#include "UpdatedStamp.h"
#include "VaultAccess.h"
#include "VaultCommands.h"
#include "WipeText.h"

namespace {

const QByteArray EmptyDocument = "[]";
const QString PasswordWord = QStringLiteral("password");

QString SiteTakenText(const QString &site) {
    return QStringLiteral("An entry already has the Site \"%1\".").arg(site);
}

// The entry's new password: made by the rules, or read as a passphrase is, typed a
// second time on a terminal, where a typing error would go unseen.
bool NewEntryPassword(Console &console, PassphraseReader &reader, const PasswordSource &source, QString &password,
                      QString &errorText) {
    if (source.From == PasswordSource::Kind::Generate) {
        QByteArray generated;
        ScopedWipe wipeGenerated(generated);
        if (!GeneratePassword(source.Rules, generated, errorText))
            return false;
        password = QString::fromLatin1(generated);
        return true;
    }
    if (!reader.Read(QStringLiteral("Password for the entry: "), password, errorText, PasswordWord))
        return false;
    if (!console.InputIsTerminal())
        return true;
    QString repeated;
    const bool answered =
        reader.Read(QStringLiteral("Repeat the password for the entry: "), repeated, errorText, PasswordWord);
    const bool same = repeated == password;
    WipeText(repeated);
    if (answered && same)
        return true;
    WipeText(password);
    if (answered)
        errorText = QStringLiteral("The passwords do not match.");
    return false;
}

bool LoadEntries(StoredEntries &entries, const QString &vaultPath, QString &errorText) {
    QString problem;
    if (entries.Load(problem))
        return true;
    errorText = NotEntryDocumentText(vaultPath, problem);
    return false;
}

// For edit and rm, which change the first entry whose Site is site in a vault that must
// exist: the entry's index, or -1 with the reason.
qsizetype OpenEntryToChange(PassphraseReader &reader, WritableVault &vault, const QString &vaultPath,
                            const QString &site, StoredEntries &entries, QString &errorText) {
    if (!vault.OpenForWriting(reader, errorText))
        return -1;
    if (!vault.Exists()) {
        errorText = MissingVaultText(vaultPath);
        return -1;
    }
    if (!LoadEntries(entries, vaultPath, errorText))
        return -1;
    const qsizetype index = entries.Find(site);
    if (index < 0)
        errorText = NoEntryText(site);
    return index;
}

} // namespace

ExitCode RunAdd(Console &console, const QString &vaultPath, const QString &site, const QString &login,
                const PasswordSource &password) {
    PassphraseReader reader(console);
    WritableVault vault(vaultPath);
    QString errorText;
    if (!vault.OpenForWriting(reader, errorText))
        return Fail(console, errorText);
    StoredEntries entries(vault.Exists() ? vault.StoredDocument() : EmptyDocument);
    if (!LoadEntries(entries, vaultPath, errorText))
        return Fail(console, errorText);
    // Before anything more is asked: a refusal must not cost a password typed for nothing.
    if (entries.Find(site) >= 0)
        return Fail(console, SiteTakenText(site));

    QString newPassphrase;
    TRowData entry{site, login, QString(), CurrentUpdatedStamp()};
    const bool ready = (vault.Exists() || ReadNewPassphrase(reader, newPassphrase, errorText)) &&
                       NewEntryPassword(console, reader, password, entry.Password, errorText);
    QByteArray document = ready ? entries.Appended(entry) : QByteArray();
    ScopedWipe wipeDocument(document);
    WipeText(entry.Password);
    const bool written =
        ready && vault.WriteDocument(vault.Exists() ? vault.Passphrase() : newPassphrase, document, errorText);
    WipeText(newPassphrase);
    return written ? ExitSuccess : Fail(console, errorText);
}

ExitCode RunEdit(Console &console, const QString &vaultPath, const QString &site, const EntryChanges &changes) {
    PassphraseReader reader(console);
    WritableVault vault(vaultPath);
    StoredEntries entries(vault.StoredDocument());
    QString errorText;
    const qsizetype index = OpenEntryToChange(reader, vault, vaultPath, site, entries, errorText);
    if (index < 0)
        return Fail(console, errorText);
    if (changes.Site) {
        const qsizetype other = entries.Find(*changes.Site);
        if (other >= 0 && other != index)
            return Fail(console, SiteTakenText(*changes.Site));
    }

    const TRowData &stored = entries.Entry(index);
    TRowData entry = stored;
    entry.Name = changes.Site.value_or(entry.Name);
    entry.Login = changes.Login.value_or(entry.Login);
    const bool ready = changes.Password.From == PasswordSource::Kind::Keep ||
                       NewEntryPassword(console, reader, changes.Password, entry.Password, errorText);
    // Values already there change nothing, not even the stamp: the stored document goes
    // back as it was, which the vault session does not write again.
    const bool changed = entry.Name != stored.Name || entry.Login != stored.Login || entry.Password != stored.Password;
    entry.Updated = CurrentUpdatedStamp();
    QByteArray document = ready && changed ? entries.Replaced(index, entry) : QByteArray();
    ScopedWipe wipeDocument(document);
    WipeText(entry.Password);
    const bool written =
        ready && vault.WriteDocument(vault.Passphrase(), changed ? document : vault.StoredDocument(), errorText);
    return written ? ExitSuccess : Fail(console, errorText);
}

ExitCode RunRemove(Console &console, const QString &vaultPath, const QString &site) {
    PassphraseReader reader(console);
    WritableVault vault(vaultPath);
    StoredEntries entries(vault.StoredDocument());
    QString errorText;
    const qsizetype index = OpenEntryToChange(reader, vault, vaultPath, site, entries, errorText);
    if (index < 0)
        return Fail(console, errorText);
    QByteArray document = entries.Removed(index);
    ScopedWipe wipeDocument(document);
    return vault.WriteDocument(vault.Passphrase(), document, errorText) ? ExitSuccess : Fail(console, errorText);
}
