// The commands that only read a vault: verify, export, list and show.
#include "CommandResult.h"
#include "EntryListing.h"
#include "PassphraseReader.h"
#include "ScopedWipe.h"
#include "VaultAccess.h"
#include "VaultCommands.h"
#include "VaultMerge.h"
#include "VisibleText.h"
#include "WipeText.h"

namespace {

// A terminal acts on control characters rather than showing them (a title set, the
// screen cleared, text turned around), so a value that holds one is printed as stored
// only where it goes on to a pipe or a file.
ExitCode RefuseTerminalOutput(Console &console, const QString &what, const QString &command) {
    return Fail(console, QStringLiteral("The %1 holds a control character, which a terminal would act on rather than "
                                        "show: to print it as stored, send it through a pipe "
                                        "(keyhaven-vault %2 ... | cat).")
                             .arg(what, command));
}

// Tabs and line breaks lay out a document; any other control character is refused.
bool DocumentHoldsControlCharacter(const QByteArray &document) {
    QString text = QString::fromUtf8(document);
    const bool holds = HoldsControlCharacter(text, u"\t\n\r");
    WipeText(text);
    return holds;
}

} // namespace

ExitCode RunVerify(Console &console, const QString &vaultPath) {
    PassphraseReader reader(console);
    TEntryList entries;
    ScopedPasswordsWipe wipeEntries(entries);
    QString errorText;
    if (!OpenEntries(vaultPath, reader, entries, errorText))
        return Fail(console, errorText);
    NameConflictCopies(console, vaultPath);
    return Succeed(console, "OK\n");
}

ExitCode RunExport(Console &console, const QString &vaultPath) {
    PassphraseReader reader(console);
    QByteArray document;
    ScopedWipe wipeDocument(document);
    QString errorText;
    if (!OpenForReading(vaultPath, reader, document, errorText))
        return Fail(console, errorText);
    if (console.OutputIsTerminal() && DocumentHoldsControlCharacter(document))
        return RefuseTerminalOutput(console, QStringLiteral("document"), QStringLiteral("export"));
    return Succeed(console, document);
}

ExitCode RunList(Console &console, const QString &vaultPath) {
    PassphraseReader reader(console);
    TEntryList entries;
    ScopedPasswordsWipe wipeEntries(entries);
    QString errorText;
    if (!OpenEntries(vaultPath, reader, entries, errorText))
        return Fail(console, errorText);
    NameConflictCopies(console, vaultPath);
    return Succeed(console, ListEntries(entries));
}

ExitCode RunShow(Console &console, const QString &vaultPath, const QString &site) {
    PassphraseReader reader(console);
    TEntryList entries;
    ScopedPasswordsWipe wipeEntries(entries);
    QString errorText;
    if (!OpenEntries(vaultPath, reader, entries, errorText))
        return Fail(console, errorText);
    NameConflictCopies(console, vaultPath);
    const qsizetype index = FindEntryBySite(entries, site);
    if (index < 0)
        return Fail(console, NoEntryText(site));
    QString stored = entries[index].Password;
    const bool refused = console.OutputIsTerminal() && HoldsControlCharacter(stored);
    QByteArray password = stored.toUtf8();
    WipeText(stored);
    ScopedWipe wipePassword(password);
    if (refused)
        return RefuseTerminalOutput(console, QStringLiteral("password"), QStringLiteral("show"));
    ResizeSecret(password, password.size() + 1); // appending could leave a copy behind
    password.back() = '\n';
    return Succeed(console, password);
}
