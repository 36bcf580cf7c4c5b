// Merging other vault files into a vault for keyhaven-vault.
#include "VaultMerge.h"

#include "ConflictCopies.h"
#include "EntryDocument.h"
#include "ScopedWipe.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString LabelText(const EntryLabel &label) {
    return QStringLiteral("\"%1\" (Login \"%2\")").arg(label.Site, label.Login);
}

// What the merge brought, for standard error.
void DescribeOnErrors(Console &console, const EntryMergeReport &report) {
    for (const EntryLabel &label : report.FromOther)
        console.PrintError(QStringLiteral("Taken from the copy: %1.").arg(LabelText(label)));
    for (const EntryLabel &label : report.KeptTwice)
        console.PrintError(
            QStringLiteral("The vault and the copy differ: the older version kept as %1.").arg(LabelText(label)));
}

} // namespace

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

void RemoveMergedCopies(Console &console, const QString &vaultPath, const std::vector<MergeSource> &sources) {
    const QStringList copies = FindConflictCopies(vaultPath);
    for (const MergeSource &source : sources) {
        if (!copies.contains(QFileInfo(source.Path).absoluteFilePath()))
            continue;
        QFile copy(source.Path);
        if (!copy.remove())
            console.PrintError(QStringLiteral("Cannot remove the merged conflict copy \"%1\": %2. Merged again, it "
                                              "adds nothing.")
                                   .arg(source.Path, copy.errorString()));
    }
}

bool MergeConflictCopiesFirst(Console &console, TOpenVault &vault, QByteArray &stored, QString &errorText) {
    const QStringList copies = FindConflictCopies(vault.VaultPath());
    if (copies.isEmpty())
        return true;
    TEntryList entries;
    ScopedPasswordsWipe wipeEntries(entries);
    if (!LoadEntriesFromJson(entries, stored)) {
        for (const QString &copy : copies)
            console.PrintError(QStringLiteral("Conflict copy \"%1\" is left as it is: the vault holds no entry "
                                              "document to merge it into.")
                                   .arg(copy));
        return true;
    }
    std::vector<MergeSource> sources;
    for (const QString &copy : copies) {
        MergeSource source(copy);
        QString reason;
        if (vault.OpenOtherEntries(copy, source.Entries, reason))
            sources.push_back(std::move(source));
        else
            console.PrintError(QStringLiteral("Conflict copy \"%1\" is left as it is: %2 "
                                              "keyhaven-vault merge takes its passphrase.")
                                   .arg(copy, reason));
    }
    if (sources.empty())
        return true;

    EntryMergeReport report;
    TEntryList merged = MergeSources(entries, sources, report);
    ScopedPasswordsWipe wipeMerged(merged);
    QByteArray document = EntriesToJson(merged);
    ScopedWipe wipeDocument(document);
    if (!vault.SaveDocument(document, errorText))
        return false;
    RemoveMergedCopies(console, vault.VaultPath(), sources);
    for (const MergeSource &source : sources)
        console.PrintError(QStringLiteral("Merged the conflict copy \"%1\" into the vault.").arg(source.Path));
    DescribeOnErrors(console, report);
    WipeBytes(stored);
    std::swap(stored, document);
    return true;
}

void NameConflictCopies(Console &console, const QString &vaultPath) {
    const QStringList copies = FindConflictCopies(vaultPath);
    for (const QString &copy : copies)
        console.PrintError(QStringLiteral("Conflict copy \"%1\" lies beside the vault: keyhaven-vault merge merges it "
                                          "into the vault.")
                               .arg(copy));
}
