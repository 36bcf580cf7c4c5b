// The conflict copies of sync tools for keyhaven-vault.
#include "VaultMerge.h"

#include "ConflictCopies.h"
#include "ConflictCopyMerge.h"
#include "EntryDocument.h"
#include "ScopedWipe.h"

namespace {

// Puts the Site and the Login in quotes for the merge messages; Site "mail" with Login "me" gives
// "mail" (Login "me").
QString LabelText(const EntryLabel &label) {
    return QStringLiteral("\"%1\" (Login \"%2\")").arg(label.Site, label.Login);
}

// Tells on standard error, in this order: the copies left unopened with their reasons, the copies
// merged, the entries taken from a copy, the entries kept twice, and each copy that could not be
// removed.
void Describe(Console &console, const ConflictCopiesMerged &outcome) {
    for (const auto &[copy, reason] : outcome.Unopened)
        console.PrintError(
            QStringLiteral("Conflict copy \"%1\" is left as it is: %2 keyhaven-vault merge takes its passphrase.")
                .arg(copy, reason));
    for (const QString &copy : outcome.Merged)
        console.PrintError(QStringLiteral("Merged the conflict copy \"%1\" into the vault.").arg(copy));
    for (const EntryLabel &label : outcome.Report.FromOther)
        console.PrintError(QStringLiteral("Taken from the copy: %1.").arg(LabelText(label)));
    for (const EntryLabel &label : outcome.Report.KeptTwice)
        console.PrintError(
            QStringLiteral("The vault and the copy differ: the older version kept as %1.").arg(LabelText(label)));
    for (const QString &failure : outcome.RemovalFailures)
        console.PrintError(failure);
}

} // namespace

bool MergeConflictCopiesFirst(Console &console, TOpenVault &vault, QByteArray &stored, QString &errorText) {
    const QStringList copies = FindConflictCopies(vault.VaultPath());
    if (copies.isEmpty())
        return true;
    TEntryList entries;
    ScopedPasswordsWipe wipeEntries(entries);
    // When the vault holds no entry document, each copy is named and left alone, but the result is
    // still true, so the writing command goes on without merging.
    if (!LoadEntriesFromJson(entries, stored)) {
        for (const QString &copy : copies)
            console.PrintError(QStringLiteral("Conflict copy \"%1\" is left as it is: the vault holds no entry "
                                              "document to merge it into.")
                                   .arg(copy));
        return true;
    }
    ConflictCopiesMerged outcome;
    // On failure errorText carries the reason, and nothing is told about the copies.
    if (!MergeConflictCopies(vault, entries, outcome, errorText))
        return false;
    Describe(console, outcome);
    // Stored is only replaced when a copy was actually merged, so an unchanged vault keeps its
    // stored bytes exactly. The old bytes hold passwords, so they are wiped before the buffer is
    // given the new document.
    if (!outcome.Merged.isEmpty()) {
        WipeBytes(stored);
        stored = EntriesToJson(entries); // what the vault now holds, byte for byte
    }
    return true;
}

// Prints one line for each copy found and nothing when there is none; it never opens or merges a
// copy.
void NameConflictCopies(Console &console, const QString &vaultPath) {
    for (const QString &copy : FindConflictCopies(vaultPath))
        console.PrintError(QStringLiteral("Conflict copy \"%1\" lies beside the vault: keyhaven-vault merge merges it "
                                          "into the vault.")
                               .arg(copy));
}
