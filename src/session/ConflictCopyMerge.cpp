// Merging other vault files into a vault's entries.
#include "ConflictCopyMerge.h"

#include "ConflictCopies.h"

#include <QFile>
#include <QFileInfo>

TEntryList MergeSources(const TEntryList &entries, const std::vector<MergeSource> &sources, EntryMergeReport &report) {
    TEntryList merged = entries;
    for (const MergeSource &source : sources) {
        EntryMergeReport step;
        TEntryList next = MergeEntryLists(nullptr, merged, source.Entries, &step);
        WipePasswords(merged); // its passwords live on in next, which shares them
        merged = next;
        WipePasswords(next);
        report.FromOther += step.FromOther;
        report.KeptTwice += step.KeptTwice;
    }
    return merged;
}

QStringList RemoveMergedCopies(const QString &vaultPath, const std::vector<MergeSource> &sources) {
    const QStringList copies = FindConflictCopies(vaultPath);
    QStringList failures;
    for (const MergeSource &source : sources) {
        // FindConflictCopies gives absolute paths, so only a source that is still a conflict copy
        // of this vault matches; a file the user named elsewhere is never removed.
        if (!copies.contains(QFileInfo(source.Path).absoluteFilePath()))
            continue;
        QFile copy(source.Path);
        if (!copy.remove())
            failures << QStringLiteral("Cannot remove the merged conflict copy \"%1\": %2. Merged again, it adds "
                                       "nothing.")
                            .arg(source.Path, copy.errorString());
    }
    return failures;
}

bool MergeConflictCopies(TOpenVault &vault, TEntryList &entries, ConflictCopiesMerged &outcome, QString &errorText) {
    outcome = ConflictCopiesMerged();
    std::vector<MergeSource> sources;
    // Each copy is opened with the vault's own passphrase; one that fails is reported with its
    // reason and left on disk.
    for (const QString &copy : FindConflictCopies(vault.VaultPath())) {
        MergeSource source(copy);
        QString reason;
        if (vault.OpenOtherEntries(copy, source.Entries, reason))
            sources.push_back(std::move(source));
        else
            outcome.Unopened.append({copy, reason});
    }
    // With no openable copy, nothing is saved and entries stay as they are.
    if (sources.empty())
        return true;
    TEntryList merged = MergeSources(entries, sources, outcome.Report);
    ScopedPasswordsWipe wipeMerged(merged);
    // The copies are removed only after this save succeeds, so their entries are on disk first; on
    // failure entries is untouched and the report is cleared.
    if (!vault.SaveEntries(merged, errorText)) {
        outcome.Report = EntryMergeReport();
        return false;
    }
    for (const MergeSource &source : sources)
        outcome.Merged << source.Path;
    outcome.RemovalFailures = RemoveMergedCopies(vault.VaultPath(), sources);
    // The caller gets the merged list, and its old entries end up in merged, which wipeMerged
    // wipes on return.
    std::swap(entries, merged);
    return true;
}
