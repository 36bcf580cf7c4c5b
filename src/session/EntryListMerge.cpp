// Merging two versions of a vault's entries.
#include "EntryListMerge.h"

#include "BlankText.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

// Negative, 0 or positive: all four fields exactly, Site first. Equal means the same
// entry to every rule of the merge.
int CompareContent(const TRowData &left, const TRowData &right) {
    for (const QString TRowData::*field :
         {&TRowData::Name, &TRowData::Login, &TRowData::Password, &TRowData::Updated}) {
        if (const int difference = QString::compare(left.*field, right.*field); difference != 0)
            return difference;
    }
    return 0;
}

bool SameContent(const TRowData &left, const TRowData &right) {
    return CompareContent(left, right) == 0;
}

// Whether left wins over right where both sides changed an entry: the later stamp (the
// stamps sort chronologically as text), else the greater content, so that either side
// reaches the same verdict.
bool Wins(const TRowData &left, const TRowData &right) {
    if (const int difference = QString::compare(left.Updated, right.Updated); difference != 0)
        return difference > 0;
    return CompareContent(left, right) > 0;
}

EntryLabel LabelOf(const TRowData &entry) {
    return {entry.Name, entry.Login};
}

// What matches an entry with its versions in the other lists.
struct EntryKey {
    int Group = -1;                  // the Site's group; -1 for blank Site and Login
    QString Login;                   // only in a Site that several entries share
    const TRowData *Whole = nullptr; // blank Site and Login: matched by all four fields
    int Occurrence = 0;              // the n-th entry with all of the above equal

    bool operator<(const EntryKey &other) const {
        if (Group != other.Group)
            return Group < other.Group;
        if (Login != other.Login)
            return Login < other.Login;
        if ((Whole == nullptr) != (other.Whole == nullptr))
            return Whole == nullptr;
        if (Whole != nullptr) {
            if (const int difference = CompareContent(*Whole, *other.Whole); difference != 0)
                return difference < 0;
        }
        return Occurrence < other.Occurrence;
    }
};

// One list's entries with data, by key and in stored order.
struct KeyedList {
    std::map<EntryKey, const TRowData *> ByKey;
    std::vector<EntryKey> Order;

    [[nodiscard]] const TRowData *Find(const EntryKey &key) const {
        const auto found = ByKey.find(key);
        return found == ByKey.end() ? nullptr : found->second;
    }
};

// Keys entries alike in every list of one merge: whether a Site is shared depends on all
// of them, and the groups are numbered in Site order, so the keys do not depend on which
// side is local.
class EntryKeys {
public:
    explicit EntryKeys(const std::vector<const TEntryList *> &lists) {
        for (const TEntryList *list : lists) {
            std::map<QString, int, SiteOrder> counts;
            for (const TRowData &entry : *list) {
                if (TakesPart(entry) && !HasBlankSiteAndLogin(entry))
                    ++counts[entry.Name];
            }
            for (const auto &[site, count] : counts) {
                bool &shared = FGroups[site].Shared;
                shared = shared || count > 1;
            }
        }
        int number = 0;
        for (auto &[site, group] : FGroups)
            group.Number = number++;
    }

    [[nodiscard]] KeyedList Keyed(const TEntryList &list) const {
        KeyedList keyed;
        std::map<EntryKey, int> seen;
        for (const TRowData &entry : list) {
            if (!TakesPart(entry))
                continue;
            EntryKey key;
            if (HasBlankSiteAndLogin(entry)) {
                key.Whole = &entry;
            } else {
                const Group &group = FGroups.at(entry.Name);
                key.Group = group.Number;
                if (group.Shared)
                    key.Login = entry.Login;
            }
            key.Occurrence = seen[key]++;
            keyed.ByKey.emplace(key, &entry);
            keyed.Order.push_back(key);
        }
        return keyed;
    }

private:
    struct Group {
        bool Shared = false;
        int Number = 0;
    };

    static bool TakesPart(const TRowData &entry) { return EntryHasData(entry); }
    static bool HasBlankSiteAndLogin(const TRowData &entry) {
        return IsBlankText(entry.Name) && IsBlankText(entry.Login);
    }

    std::map<QString, Group, SiteOrder> FGroups;
};

// The entries a merge keeps, before they are put in order.
class KeptEntries {
public:
    KeptEntries() : FWipe(FEntries) {}

    void Keep(const TRowData &entry, const EntryKey &key, bool isSecond) {
        FEntries.append(entry);
        FKeys.push_back(key);
        FIsSecond.push_back(isSecond);
    }

    [[nodiscard]] bool Holds(const TRowData &entry) const {
        return std::any_of(FEntries.begin(), FEntries.end(),
                           [&entry](const TRowData &kept) { return SameContent(kept, entry); });
    }

    // In an order that each side's stored order constrains, the first by content going
    // next where the sides leave a choice or contradict each other; a second entry right
    // after the entry it was kept beside.
    [[nodiscard]] TEntryList InOrder(const std::vector<const KeyedList *> &sides) const {
        const int count = static_cast<int>(FEntries.size());
        std::map<EntryKey, int> firstByKey;
        for (int i = 0; i < count; ++i) {
            if (!FIsSecond[i])
                firstByKey.emplace(FKeys[i], i);
        }
        std::vector<int> secondOf(count, -1);
        for (int i = 0; i < count; ++i) {
            if (FIsSecond[i])
                secondOf[firstByKey.at(FKeys[i])] = i;
        }
        std::vector<std::vector<int>> successors(count);
        std::vector<int> pending(count, 0);
        for (const KeyedList *side : sides) {
            int previous = -1;
            for (const EntryKey &key : side->Order) {
                const auto found = firstByKey.find(key);
                if (found == firstByKey.end())
                    continue;
                if (previous >= 0) {
                    successors[previous].push_back(found->second);
                    ++pending[found->second];
                }
                previous = found->second;
            }
        }

        const auto before = [this](int left, int right) { return ComesFirst(left, right); };
        std::set<int, decltype(before)> ready(before);
        std::vector<bool> placed(count, false);
        for (const auto &[key, index] : firstByKey) {
            if (pending[index] == 0)
                ready.insert(index);
        }
        TEntryList ordered;
        ordered.reserve(count);
        while (ordered.size() < count) {
            int chosen = -1;
            if (!ready.empty()) {
                chosen = *ready.begin();
                ready.erase(ready.begin());
            } else { // the sides order some entries each their own way
                for (const auto &[key, index] : firstByKey) {
                    if (!placed[index] && (chosen < 0 || ComesFirst(index, chosen)))
                        chosen = index;
                }
            }
            placed[chosen] = true;
            ordered.append(FEntries[chosen]);
            if (secondOf[chosen] >= 0)
                ordered.append(FEntries[secondOf[chosen]]);
            for (const int next : successors[chosen]) {
                if (!placed[next] && --pending[next] == 0)
                    ready.insert(next);
            }
        }
        return ordered;
    }

private:
    // A total order of the first entries that no side's point of view enters: their keys
    // differ where their content does not.
    [[nodiscard]] bool ComesFirst(int left, int right) const {
        if (const int difference = CompareContent(FEntries[left], FEntries[right]); difference != 0)
            return difference < 0;
        return FKeys[left] < FKeys[right];
    }

    TEntryList FEntries;
    ScopedPasswordsWipe FWipe;
    std::vector<EntryKey> FKeys;
    std::vector<bool> FIsSecond;
};

} // namespace

QString MarkedSite(const TRowData &entry) {
    return entry.Name + QStringLiteral(" ~") + entry.Updated;
}

TEntryList MergeEntryLists(const TEntryList *base, const TEntryList &local, const TEntryList &other,
                           EntryMergeReport *report) {
    std::vector<const TEntryList *> lists{&local, &other};
    if (base != nullptr)
        lists.push_back(base);
    const EntryKeys keys(lists);
    const KeyedList mine = keys.Keyed(local);
    const KeyedList theirs = keys.Keyed(other);
    const KeyedList common = base != nullptr ? keys.Keyed(*base) : KeyedList();

    std::set<EntryKey> allKeys;
    for (const KeyedList *side : {&mine, &theirs}) {
        for (const auto &[key, entry] : side->ByKey)
            allKeys.insert(key);
    }

    EntryMergeReport found;
    KeptEntries kept;
    std::vector<std::pair<EntryKey, const TRowData *>> losers;
    for (const EntryKey &key : allKeys) {
        const TRowData *ours = mine.Find(key);
        const TRowData *their = theirs.Find(key);
        const TRowData *was = common.Find(key);
        const TRowData *winner = nullptr;
        if (ours != nullptr && their != nullptr) {
            if (SameContent(*ours, *their) || (was != nullptr && SameContent(*was, *their))) {
                winner = ours;
            } else if (was != nullptr && SameContent(*was, *ours)) {
                winner = their;
            } else {
                winner = Wins(*ours, *their) ? ours : their;
                losers.emplace_back(key, winner == ours ? their : ours);
            }
        } else {
            const TRowData *present = ours != nullptr ? ours : their;
            if (was != nullptr && SameContent(*was, *present)) { // the other side removed it
                if (ours != nullptr)
                    found.RemovedByOther.append(LabelOf(*ours));
                continue;
            }
            winner = present;
        }
        if (winner == their)
            found.FromOther.append(LabelOf(*their));
        kept.Keep(*winner, key, false);
    }
    for (const auto &[key, loser] : losers) {
        TRowData second = *loser;
        second.Name = MarkedSite(*loser);
        if (kept.Holds(second))
            continue;
        kept.Keep(second, key, true);
        found.KeptTwice.append(LabelOf(second));
    }

    if (report != nullptr)
        *report = found;
    return kept.InOrder({&mine, &theirs});
}
