// Merging two versions of a vault's entries.
#include "EntryListMerge.h"

#include "EntryMatching.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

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

// The entries a merge keeps, before they are put in order.
class KeptEntries {
public:
    KeptEntries() : FWipe(FEntries), FByContent(ContentOfIndex{&FEntries}) {}

    void Keep(const TRowData &entry, const EntryKey &key, bool isSecond) {
        FEntries.append(entry);
        FKeys.push_back(key);
        FIsSecond.push_back(isSecond);
        FByContent.insert(static_cast<int>(FEntries.size() - 1));
    }

    [[nodiscard]] bool Holds(const TRowData &entry) const { return FByContent.find(&entry) != FByContent.end(); }

    // In an order that each side's stored order constrains, the first by content going
    // next where the sides leave a choice or contradict each other; a second entry right
    // after the entry it was kept beside. An entry stands no more often than the side that
    // holds it most often has it: where an entry before it in its Site and Login was
    // removed, the n-th of one side can meet its own copy as another n-th of the other.
    [[nodiscard]] TEntryList InOrder(const std::vector<const KeyedList *> &sides) const {
        ContentCounts allowed;
        for (const KeyedList *side : sides) {
            for (const auto &[entry, count] : side->Counts) {
                int &most = allowed[entry];
                most = std::max(most, count);
            }
        }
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
        std::vector<std::size_t> heads(sides.size(), 0); // how far each side's order is placed
        TEntryList ordered;
        ordered.reserve(count);
        for (std::size_t placedCount = 0; placedCount < firstByKey.size(); ++placedCount) {
            int chosen = -1;
            if (!ready.empty()) {
                chosen = *ready.begin();
                ready.erase(ready.begin());
            } else { // the sides order some entries each their own way: one side's next goes first
                for (std::size_t side = 0; side < sides.size(); ++side) {
                    const int next = NextUnplaced(*sides[side], firstByKey, placed, heads[side]);
                    if (next >= 0 && (chosen < 0 || ComesFirst(next, chosen)))
                        chosen = next;
                }
            }
            placed[chosen] = true;
            if (--allowed[&FEntries[chosen]] >= 0)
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
    // The first entry of the side's order that is not placed yet, from head on, which moves
    // past those placed; -1 when all are.
    static int NextUnplaced(const KeyedList &side, const std::map<EntryKey, int> &firstByKey,
                            const std::vector<bool> &placed, std::size_t &head) {
        for (; head < side.Order.size(); ++head) {
            const auto found = firstByKey.find(side.Order[head]);
            if (found != firstByKey.end() && !placed[found->second])
                return found->second;
        }
        return -1;
    }

    // A total order of the first entries that no side's point of view enters: their keys
    // differ where their content does not.
    [[nodiscard]] bool ComesFirst(int left, int right) const {
        if (const int difference = CompareContent(FEntries[left], FEntries[right]); difference != 0)
            return difference < 0;
        return FKeys[left] < FKeys[right];
    }

    // Orders indices of kept entries, and other entries, by content, so that an entry can
    // be looked up among those kept.
    struct ContentOfIndex {
        using is_transparent = void;
        const TEntryList *Entries;

        [[nodiscard]] const TRowData &Of(int index) const { return (*Entries)[index]; }
        [[nodiscard]] static const TRowData &Of(const TRowData *entry) { return *entry; }
        template <typename Left, typename Right> bool operator()(const Left &left, const Right &right) const {
            return CompareContent(Of(left), Of(right)) < 0;
        }
    };

    TEntryList FEntries;
    ScopedPasswordsWipe FWipe;
    std::vector<EntryKey> FKeys;
    std::vector<bool> FIsSecond;
    std::multiset<int, ContentOfIndex> FByContent;
};

} // namespace

QString MarkedSite(const TRowData &entry) {
    return entry.Name + QStringLiteral(" ~") + entry.Updated;
}

TEntryList MergeEntryLists(const TEntryList *base, const TEntryList &local, const TEntryList &other,
                           EntryMergeReport *report) {
    const std::array<KeyedList, MergeSide::Count> keyed = KeyEntryLists(base, local, other);
    const KeyedList &common = keyed[MergeSide::Base];
    const KeyedList &mine = keyed[MergeSide::Local];
    const KeyedList &theirs = keyed[MergeSide::Other];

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
