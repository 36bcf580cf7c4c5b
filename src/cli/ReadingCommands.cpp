// The commands that only read a vault: verify, export, list and show.
#include "CommandResult.h"
#include "EntryListing.h"
#include "PassphraseReader.h"
#include "ScopedWipe.h"
#include "TEntryTable.h"
#include "VaultAccess.h"
#include "VaultCommands.h"

ExitCode RunVerify(Console &console, const QString &vaultPath) {
    PassphraseReader reader(console);
    TEntryTable table;
    QString errorText;
    if (!OpenEntries(vaultPath, reader, table, errorText))
        return Fail(console, errorText);
    return Succeed(console, "OK\n");
}

ExitCode RunExport(Console &console, const QString &vaultPath) {
    PassphraseReader reader(console);
    QByteArray document;
    ScopedWipe wipeDocument(document);
    QString errorText;
    if (!OpenForReading(vaultPath, reader, document, errorText))
        return Fail(console, errorText);
    return Succeed(console, document);
}

ExitCode RunList(Console &console, const QString &vaultPath) {
    PassphraseReader reader(console);
    TEntryTable table;
    QString errorText;
    if (!OpenEntries(vaultPath, reader, table, errorText))
        return Fail(console, errorText);
    return Succeed(console, ListEntries(table));
}

ExitCode RunShow(Console &console, const QString &vaultPath, const QString &site) {
    PassphraseReader reader(console);
    TEntryTable table;
    QString errorText;
    if (!OpenEntries(vaultPath, reader, table, errorText))
        return Fail(console, errorText);
    const int row = FindEntryBySite(table, site);
    if (row < 0)
        return Fail(console, NoEntryText(site));
    QByteArray password = table.PasswordForRow(row).toUtf8();
    ScopedWipe wipePassword(password);
    ResizeSecret(password, password.size() + 1); // appending could leave a copy behind
    password.back() = '\n';
    return Succeed(console, password);
}
