// Matching the entries of the lists of one merge.
#include "EntryMatching.h"

#include "BlankText.h"

#include <algorithm>
#include <set>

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

bool EntryKey::operator<(const EntryKey &other) const {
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

namespace {

using namespace MergeSide;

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
    [[nodiscard]] std::array<KeyedList, Count> KeyAll(const TEntryList *base, const TEntryList &local,
                                                      const TEntryList &other) const {
        std::map<EntryKey, Members> buckets;                                     // by key without Occurrence
        std::array<std::vector<std::pair<EntryKey, std::size_t>>, Count> orders; // bucket, position
        const std::array<const TEntryList *, Count> lists{base, &local, &other};
        for (int side = 0; side < Count; ++side) {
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

        std::array<KeyedList, Count> keyed;
        for (int side = 0; side < Count; ++side) {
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
    using Members = std::array<std::vector<const TRowData *>, Count>;
    using SlotNumbers = std::array<std::vector<int>, Count>;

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
        for (int side = 0; side < Count; ++side)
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
        std::array<std::size_t, Count> added{};
        for (bool any = true; any;) {
            any = false;
            for (const int side : {Local, Other}) {
                while (added[side] < slot[side].size() && slot[side][added[side]] >= 0)
                    ++added[side];
                if (added[side] < slot[side].size()) {
                    slot[side][added[side]] = next;
                    any = true;
                }
            }
            next += any ? 1 : 0;
        }
        return Canonical(members, slot, next);
    }

    // The slots renumbered by what they hold, so that the numbers do not depend on which
    // side is local.
    [[nodiscard]] static SlotNumbers Canonical(const Members &members, SlotNumbers slot, int count) {
        using Held = std::array<const TRowData *, Count>;
        std::vector<Held> held(count, Held{});
        for (int side = 0; side < Count; ++side) {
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
            for (int side = 0; side < Count; ++side) {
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

} // namespace

std::array<KeyedList, MergeSide::Count> KeyEntryLists(const TEntryList *base, const TEntryList &local,
                                                      const TEntryList &other) {
    std::vector<const TEntryList *> lists{&local, &other};
    if (base != nullptr)
        lists.push_back(base);
    return EntryKeys(lists).KeyAll(base, local, other);
}
