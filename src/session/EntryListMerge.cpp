// Merging two versions of a vault's entries.
#include "EntryListMerge.h"

#include "BlankText.h"

#include <algorithm>
#include <array>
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

struct ContentOrder {
    bool operator()(const TRowData *left, const TRowData *right) const { return CompareContent(*left, *right) < 0; }
};
// How many entries of each content, by all four fields.
using ContentCounts = std::map<const TRowData *, int, ContentOrder>;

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
    int Occurrence = 0;              // the slot among entries with all of the above equal (see Slots)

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
    ContentCounts Counts;

    [[nodiscard]] const TRowData *Find(const EntryKey &key) const {
        const auto found = ByKey.find(key);
        return found == ByKey.end() ? nullptr : found->second;
    }
};

// The lists of one merge, by their index.
enum Side { Base, Local, Other, SideCount };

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

    // The lists keyed alike; base may be null (its keyed list is then empty).
    [[nodiscard]] std::array<KeyedList, SideCount> KeyAll(const TEntryList *base, const TEntryList &local,
                                                          const TEntryList &other) const {
        std::map<EntryKey, Members> buckets;                                         // by key without Occurrence
        std::array<std::vector<std::pair<EntryKey, std::size_t>>, SideCount> orders; // bucket, position
        const std::array<const TEntryList *, SideCount> lists{base, &local, &other};
        for (int side = 0; side < SideCount; ++side) {
            if (lists[side] == nullptr)
                continue;
            for (const TRowData &entry : *lists[side]) {
                if (!TakesPart(entry))
                    continue;
                const EntryKey bucket = BucketOf(entry);
                std::vector<const TRowData *> &members = buckets[bucket][side];
                orders[side].emplace_back(bucket, members.size());
                members.push_back(&entry);
            }
        }
        std::map<EntryKey, SlotNumbers> slotsByBucket;
        for (const auto &[bucket, members] : buckets)
            slotsByBucket.emplace(bucket, Slots(members));

        std::array<KeyedList, SideCount> keyed;
        for (int side = 0; side < SideCount; ++side) {
            for (const auto &[bucket, position] : orders[side]) {
                EntryKey key = bucket;
                key.Occurrence = slotsByBucket.at(bucket)[side][position];
                const TRowData *entry = buckets.at(bucket)[side][position];
                keyed[side].ByKey.emplace(key, entry);
                keyed[side].Order.push_back(key);
                ++keyed[side].Counts[entry];
            }
        }
        return keyed;
    }

private:
    struct Group {
        bool Shared = false;
        int Number = 0;
    };
    // The entries of one bucket in each list, in stored order, and the slot of each.
    using Members = std::array<std::vector<const TRowData *>, SideCount>;
    using SlotNumbers = std::array<std::vector<int>, SideCount>;

    [[nodiscard]] EntryKey BucketOf(const TRowData &entry) const {
        EntryKey bucket;
        if (HasBlankSiteAndLogin(entry)) {
            bucket.Whole = &entry;
            return bucket;
        }
        const Group &group = FGroups.at(entry.Name);
        bucket.Group = group.Number;
        if (group.Shared)
            bucket.Login = entry.Login;
        return bucket;
    }

    // Which entries of a bucket are versions of one entry: those equal on both sides
    // first (with a base entry equal to them), then one a side left as the base has it;
    // then, in stored order, the n-th other entry of a side with the n-th base entry that
    // side has no version of, and what both sides added, n-th with n-th. Exact matches go
    // first so that an entry removed before its twin does not pair the rest wrongly.
    [[nodiscard]] static SlotNumbers Slots(const Members &members) {
        SlotNumbers slot;
        for (int side = 0; side < SideCount; ++side)
            slot[side].assign(members[side].size(), -1);
        int next = 0;
        // Gives the first entry of side `to` without a slot that equals the entry, the slot.
        const auto joinEqual = [&](const TRowData &entry, int to, int number) {
            for (std::size_t j = 0; j < members[to].size(); ++j) {
                if (slot[to][j] < 0 && SameContent(entry, *members[to][j])) {
                    slot[to][j] = number;
                    return true;
                }
            }
            return false;
        };
        for (std::size_t i = 0; i < members[Local].size(); ++i) {
            if (joinEqual(*members[Local][i], Other, next)) {
                slot[Local][i] = next;
                joinEqual(*members[Local][i], Base, next);
                ++next;
            }
        }
        for (const int side : {Local, Other}) {
            for (std::size_t i = 0; i < members[side].size(); ++i) {
                if (slot[side][i] < 0 && joinEqual(*members[side][i], Base, next))
                    slot[side][i] = next++;
            }
        }
        for (int &number : slot[Base]) {
            if (number < 0)
                number = next++;
        }
        for (const int side : {Local, Other}) {
            const std::set<int> versioned(slot[side].begin(), slot[side].end());
            std::vector<int> unversioned;
            for (const int number : slot[Base]) {
                if (versioned.count(number) == 0)
                    unversioned.push_back(number);
            }
            std::size_t n = 0;
            for (int &number : slot[side]) {
                if (number < 0 && n < unversioned.size())
                    number = unversioned[n++];
            }
        }
        std::array<std::size_t, SideCount> added{};
        for (bool any = true; any; ++next) {
            any = false;
            for (const int side : {Local, Other}) {
                while (added[side] < slot[side].size() && slot[side][added[side]] >= 0)
                    ++added[side];
                if (added[side] < slot[side].size()) {
                    slot[side][added[side]] = next;
                    any = true;
                }
            }
        }
        return Canonical(members, slot, next);
    }

    // The slots renumbered by what they hold, so that the numbers do not depend on which
    // side is local.
    [[nodiscard]] static SlotNumbers Canonical(const Members &members, SlotNumbers slot, int count) {
        using Held = std::array<const TRowData *, SideCount>;
        std::vector<Held> held(count, Held{});
        for (int side = 0; side < SideCount; ++side) {
            for (std::size_t i = 0; i < slot[side].size(); ++i)
                held[slot[side][i]][side] = members[side][i];
        }
        const auto compare = [](const TRowData *left, const TRowData *right) {
            if (left == nullptr || right == nullptr)
                return int(left != nullptr) - int(right != nullptr);
            return CompareContent(*left, *right);
        };
        // Base, then the lesser and the greater of the two sides.
        const auto sortKey = [&](const Held &slotHeld) {
            const bool localFirst = compare(slotHeld[Local], slotHeld[Other]) <= 0;
            return Held{slotHeld[Base], localFirst ? slotHeld[Local] : slotHeld[Other],
                        localFirst ? slotHeld[Other] : slotHeld[Local]};
        };
        std::vector<int> numbers(count);
        for (int i = 0; i < count; ++i)
            numbers[i] = i;
        std::stable_sort(numbers.begin(), numbers.end(), [&](int left, int right) {
            const Held leftKey = sortKey(held[left]);
            const Held rightKey = sortKey(held[right]);
            for (int side = 0; side < SideCount; ++side) {
                if (const int difference = compare(leftKey[side], rightKey[side]); difference != 0)
                    return difference < 0;
            }
            return false;
        });
        std::vector<int> renumbered(count);
        for (int i = 0; i < count; ++i)
            renumbered[numbers[i]] = i;
        for (std::vector<int> &sideSlots : slot) {
            for (int &number : sideSlots)
                number = renumbered[number];
        }
        return slot;
    }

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
    const std::array<KeyedList, SideCount> keyed = EntryKeys(lists).KeyAll(base, local, other);
    const KeyedList &common = keyed[Base];
    const KeyedList &mine = keyed[Local];
    const KeyedList &theirs = keyed[Other];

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
