// Merging two versions of a vault's entries, as two computers changed them, so that
// nothing either side typed is lost: three-way against a common base when one is known
// (what a program loaded or last saved), two-way otherwise. Both programs merge with it.
#pragma once

#include "TEntryList.h"

#include <QList>
#include <QString>

// An entry as a program names it to the user: never its password.
struct EntryLabel {
    QString Site;
    QString Login;

    friend bool operator==(const EntryLabel &, const EntryLabel &) = default;
};

// What a merge took from the other side, as seen from the local one.
struct EntryMergeReport {
    // Entries the other side added or changed, as they now are.
    QList<EntryLabel> FromOther;
    // Entries the other side removed while this side left them as they were.
    QList<EntryLabel> RemovedByOther;
    // The second entries made where both sides changed an entry: the version that lost,
    // under its marked Site.
    QList<EntryLabel> KeptTwice;

    [[nodiscard]] bool IsEmpty() const {
        return FromOther.isEmpty() && RemovedByOther.isEmpty() && KeptTwice.isEmpty();
    }
};

// The entries of local and other merged, with base (null for none) as their common
// version; entries without data take no part. An entry is matched by its Site (see
// SameSite); in a Site that several entries of any list share, by Site and Login (equal
// entries first, then the n-th of equal Site and Login with the n-th in stored order); an
// entry with blank Site and Login by all four fields (see KeyEntryLists).
// - One side only: kept, unless the base had it as it is and the other side removed it.
// - Changed on one side: that side's version. An edit beats a removal.
// - Changed on both: the later Updated stamp wins (a tie goes by content), and the other
//   version is kept too, its Site marked by its own stamp (see MarkedSite), unless an
//   entry equal in all four fields is already kept.
// The same inputs give the same list whichever side is local: stored order is kept where
// both sides agree on it, and content decides the rest. Merged again with either input,
// the result gains nothing (three-way merges of lists that hold two entries alike in Site
// and Login aside, where the second merge may pair them otherwise and keep one twice).
[[nodiscard]] TEntryList MergeEntryLists(const TEntryList *base, const TEntryList &local, const TEntryList &other,
                                         EntryMergeReport *report = nullptr);

// The Site of the second entry kept for a version that lost: built from the entry alone,
// so every computer makes the same.
[[nodiscard]] QString MarkedSite(const TRowData &entry);
