// Which entries of the lists of one merge (a base, the local side, the other side) are
// versions of one entry: each entry gets a key, and entries with equal keys are matched.
#pragma once

#include "TEntryList.h"

#include <QString>

#include <array>
#include <map>
#include <vector>

// Negative, 0 or positive: all four fields exactly, Site first. Equal means the same
// entry to every rule of the merge.
[[nodiscard]] int CompareContent(const TRowData &left, const TRowData &right);
[[nodiscard]] bool SameContent(const TRowData &left, const TRowData &right);

struct ContentOrder {
    bool operator()(const TRowData *left, const TRowData *right) const { return CompareContent(*left, *right) < 0; }
};
// How many entries of each content, by all four fields.
using ContentCounts = std::map<const TRowData *, int, ContentOrder>;

// What matches an entry with its versions in the other lists.
struct EntryKey {
    int Group = -1;                  // the Site's group; -1 for blank Site and Login
    QString Login;                   // only in a Site that several entries share
    const TRowData *Whole = nullptr; // blank Site and Login: matched by all four fields
    int Occurrence = 0;              // which of the entries alike in all of the above (see KeyEntryLists)

    [[nodiscard]] bool operator<(const EntryKey &other) const;
};

// One list's entries with data, by key and in stored order.
struct KeyedList {
    std::map<EntryKey, const TRowData *> ByKey;
    std::vector<EntryKey> Order;
    ContentCounts Counts;

    [[nodiscard]] const TRowData *Find(const EntryKey &key) const {
        const auto found = ByKey.find(key);
        return found == ByKey.end() ? nullptr : found->second;
    }
};

// The lists of one merge, by their index.
namespace MergeSide {
enum : int { Base, Local, Other, Count };
} // namespace MergeSide

// The lists keyed alike; base may be null, and its keyed list is then empty. An entry is
// keyed by its Site; in a Site that several entries of any list share, by Site and Login;
// with blank Site and Login, by all four fields. Among entries alike in that, versions of
// one entry are paired: equal on both sides first, then equal to the base, then in stored
// order the n-th with the n-th. Nothing depends on which side is local.
[[nodiscard]] std::array<KeyedList, MergeSide::Count> KeyEntryLists(const TEntryList *base, const TEntryList &local,
                                                                    const TEntryList &other);
