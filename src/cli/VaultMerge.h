// Merging other vault files into a vault for keyhaven-vault: the files merge names, and
// the conflict copies of sync tools that every writing command merges in first, so that
// a computer's changes kept only in a copy are never written over.
#pragma once

#include "Console.h"
#include "EntryListMerge.h"
#include "TEntryList.h"
#include "TOpenVault.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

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
// their entries is on the disk; a file named by the user is the user's to keep. A copy
// that stays is named: merged again, it adds nothing.
void RemoveMergedCopies(Console &console, const QString &vaultPath, const std::vector<MergeSource> &sources);

// For a writing command, with the vault open and its stored document in stored: the
// conflict copies beside the vault that open with its passphrase are merged in and the
// vault written, then the copies are removed and stored holds the merged document. Copies
// that do not open are named on standard error and left alone. False, with nothing
// removed, when the vault cannot be written.
[[nodiscard]] bool MergeConflictCopiesFirst(Console &console, TOpenVault &vault, QByteArray &stored,
                                            QString &errorText);

// For the reading commands: names on standard error the conflict copies beside the vault.
void NameConflictCopies(Console &console, const QString &vaultPath);
