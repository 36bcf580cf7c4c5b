// Sorting the entry table: collects the entries (those Find set aside too), orders them by
// the active column and puts them back into the top rows, closing the gaps.
#include "TEntryTable.h"

#include "CompareText.h"

#include <algorithm>
#include <utility>

namespace {

// Up to the usual table's number of entries, equal keys end as the exchange rule puts them.
constexpr qsizetype ExchangeRuleEntries = TEntryTable::DefaultRowCount - TEntryTable::FixedRows;

using TStoredEntries = QList<TEntryTable::TStoredEntry>;

const QString &SortKey(const TEntryTable::TStoredEntry &stored, int column) {
    const TRowData &entry = stored.Entry;
    switch (column) {
    case TEntryTable::NameColumn:
        return entry.Name;
    case TEntryTable::LoginColumn:
        return entry.Login;
    case TEntryTable::PasswordColumn:
        return entry.Password;
    default:
        return entry.Updated;
    }
}

// Every pair (i, j > i) in turn, exchanged when out of order. The order of equal keys is
// what this rule makes of it, so no library sort may stand in for it.
void ExchangeSort(TStoredEntries &entries, int column) {
    for (qsizetype i = 0; i + 1 < entries.size(); ++i)
        for (qsizetype j = i + 1; j < entries.size(); ++j)
            if (CompareText(SortKey(entries[i], column), SortKey(entries[j], column)) > 0)
                std::swap(entries[i], entries[j]);
}
} // namespace

void TEntryTable::SortEntries() {
    TStoredEntries entries = StoredEntries(-1);

    const int column = std::clamp(FActiveSortCol, 0, ColumnCount - 1);
    // The exchange rule compares every pair: beyond the usual table its cost grows with
    // the square of the entries, so a larger table takes a stable sort by the same
    // comparison instead.
    if (entries.size() <= ExchangeRuleEntries)
        ExchangeSort(entries, column);
    else
        std::stable_sort(entries.begin(), entries.end(),
                         [column](const TEntryTable::TStoredEntry &left, const TEntryTable::TStoredEntry &right) {
                             return CompareText(SortKey(left, column), SortKey(right, column)) < 0;
                         });
    ShowEntries(entries, -1);
    // Another order is another document to save.
    NoteContentChange();
}
