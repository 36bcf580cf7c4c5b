// The commands that change one entry: add, edit and rm. Each starts with OpenForWriting,
// changes only its entry's bytes in the stored document and leaves the vault as it was on
// any failure.
#include "CommandResult.h"
#include "EntryListing.h"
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

// An empty line is a slip (a script a line short, Enter pressed too soon), not a
// password: refused from a pipe, asked for again on a terminal.
bool ReadNonEmptyPassword(Console &console, PassphraseReader &reader, QString &password, QString &errorText) {
    const QString emptyText = QStringLiteral("The password must not be empty.");
    while (reader.Read(QStringLiteral("Password for the entry: "), password, errorText, PasswordWord)) {
        if (!password.isEmpty())
            return true;
        if (!console.InputIsTerminal()) {
            errorText = emptyText;
            return false;
        }
        console.PrintError(emptyText);
    }
    return false;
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
    if (!ReadNonEmptyPassword(console, reader, password, errorText))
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
qsizetype OpenEntryToChange(Console &console, PassphraseReader &reader, TOpenVault &vault, QByteArray &stored,
                            const QString &vaultPath, const QString &site, StoredEntries &entries, QString &errorText) {
    bool exists = false;
    if (!OpenForWriting(console, vault, reader, stored, exists, errorText))
        return -1;
    if (!exists) {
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
    TOpenVault vault(vaultPath);
    QByteArray stored;
    ScopedWipe wipeStored(stored);
    bool exists = false;
    QString errorText;
    if (!OpenForWriting(console, vault, reader, stored, exists, errorText))
        return Fail(console, errorText);
    StoredEntries entries(exists ? stored : EmptyDocument);
    if (!LoadEntries(entries, vaultPath, errorText))
        return Fail(console, errorText);
    // Before anything more is asked: a refusal must not cost a password typed for nothing.
    if (entries.Find(site) >= 0)
        return Fail(console, SiteTakenText(site));

    TRowData entry{site, login, QString(), CurrentUpdatedStamp()};
    const bool ready = (exists || TakeNewPassphrase(vault, reader, errorText)) &&
                       NewEntryPassword(console, reader, password, entry.Password, errorText);
    QByteArray document = ready ? entries.Appended(entry) : QByteArray();
    ScopedWipe wipeDocument(document);
    WipeText(entry.Password);
    const bool written = ready && vault.SaveDocument(document, errorText);
    return written ? ExitSuccess : Fail(console, errorText);
}

ExitCode RunEdit(Console &console, const QString &vaultPath, const QString &site, const EntryChanges &changes) {
    PassphraseReader reader(console);
    TOpenVault vault(vaultPath);
    QByteArray stored;
    ScopedWipe wipeStored(stored);
    StoredEntries entries(stored);
    QString errorText;
    const qsizetype index = OpenEntryToChange(console, reader, vault, stored, vaultPath, site, entries, errorText);
    if (index < 0)
        return Fail(console, errorText);
    if (changes.Site) {
        const qsizetype other = entries.Find(*changes.Site);
        if (other >= 0 && other != index)
            return Fail(console, SiteTakenText(*changes.Site));
    }

    const TRowData &before = entries.Entry(index);
    TRowData entry = before;
    entry.Name = changes.Site.value_or(entry.Name);
    entry.Login = changes.Login.value_or(entry.Login);
    const bool ready = changes.Password.From == PasswordSource::Kind::Keep ||
                       NewEntryPassword(console, reader, changes.Password, entry.Password, errorText);
    // Values already there change nothing, not even the stamp: the stored document goes
    // back as it was, which the vault session does not write again.
    const bool changed = entry.Name != before.Name || entry.Login != before.Login || entry.Password != before.Password;
    entry.Updated = CurrentUpdatedStamp();
    QByteArray document = ready && changed ? entries.Replaced(index, entry) : QByteArray();
    ScopedWipe wipeDocument(document);
    WipeText(entry.Password);
    const bool written = ready && vault.SaveDocument(changed ? document : stored, errorText);
    return written ? ExitSuccess : Fail(console, errorText);
}

ExitCode RunRemove(Console &console, const QString &vaultPath, const QString &site) {
    PassphraseReader reader(console);
    TOpenVault vault(vaultPath);
    QByteArray stored;
    ScopedWipe wipeStored(stored);
    StoredEntries entries(stored);
    QString errorText;
    const qsizetype index = OpenEntryToChange(console, reader, vault, stored, vaultPath, site, entries, errorText);
    if (index < 0)
        return Fail(console, errorText);
    QByteArray document = entries.Removed(index);
    ScopedWipe wipeDocument(document);
    return vault.SaveDocument(document, errorText) ? ExitSuccess : Fail(console, errorText);
}
