// Merging other vault files into a vault's entries, alike for both programs: the files a
// user names, and the conflict copies of sync tools beside the vault, which are merged in
// and then removed, so that a computer's changes kept only in a copy are never written over.
#pragma once

#include "EntryListMerge.h"
#include "TEntryList.h"
#include "TOpenVault.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// A file whose entries go into the vault; its passwords are wiped when it goes.
struct MergeSource {
    explicit MergeSource(const QString &path) : Path(path) {}
    ~MergeSource() { WipePasswords(Entries); }
    MergeSource(MergeSource &&) = default;
    MergeSource &operator=(MergeSource &&) = default;
    MergeSource(const MergeSource &) = delete;
    MergeSource &operator=(const MergeSource &) = delete;

    QString Path;
    TEntryList Entries;
};

// The vault's entries with those of each source merged in, one after the other and
// two-way: no common version is known. report gathers what the sources brought.
[[nodiscard]] TEntryList MergeSources(const TEntryList &entries, const std::vector<MergeSource> &sources,
                                      EntryMergeReport &report);

// Removes the sources that are conflict copies of the vault, once the vault that holds
// their entries is on the disk; a file named by the user is the user's to keep. Returns
// why a copy stays, one text each: merged again, it adds nothing.
[[nodiscard]] QStringList RemoveMergedCopies(const QString &vaultPath, const std::vector<MergeSource> &sources);

// What merging the conflict copies beside a vault did.
struct ConflictCopiesMerged {
    QStringList Merged;                          // merged in, and removed unless named below
    QList<std::pair<QString, QString>> Unopened; // path and reason of each copy left alone
    QStringList RemovalFailures;                 // see RemoveMergedCopies
    EntryMergeReport Report;                     // what the merged copies brought
};

// With the vault open and entries what it holds: the conflict copies beside it that open
// with its passphrase are merged into entries and the vault saved with them, then those
// copies are removed. Copies that do not open are left alone. False, with entries and
// every copy as they were, when the vault cannot be saved.
[[nodiscard]] bool MergeConflictCopies(TOpenVault &vault, TEntryList &entries, ConflictCopiesMerged &outcome,
                                       QString &errorText);
