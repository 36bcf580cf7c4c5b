// Find in the entry table: the entries shown, the ones set aside, and the stored order
// that joins them again.
#include "TEntryTable.h"

#include "FindText.h"
#include "WipeText.h"

#include <limits>
#include <type_traits>

TEntryList TEntryTable::Entries() const {
    if (FSetAside.isEmpty()) {
        // Only rows: one list, made at its final size (a save's copy of a large vault).
        TEntryList entries;
        entries.reserve(RowCount() - FixedRows);
        for (int row = FixedRows; row < RowCount(); ++row)
            if (RowHasData(row))
                entries.append(
                    {FCells[row][NameColumn], FCells[row][LoginColumn], FPasswords[row], FCells[row][UpdatedColumn]});
        return entries;
    }
    QList<TStoredEntry> stored = StoredEntries(*this, -1, nullptr);
    TEntryList entries;
    entries.reserve(stored.size());
    for (TStoredEntry &entry : stored)
        entries.append(std::move(entry.Entry));
    return entries;
}

QList<TEntryTable::TStoredEntry> TEntryTable::TakeStoredEntries(int keptRow, qsizetype *keptIndex) {
    return StoredEntries(*this, keptRow, keptIndex);
}

template <class Table>
QList<TEntryTable::TStoredEntry> TEntryTable::StoredEntries(Table &table, int keptRow, qsizetype *keptIndex) {
    // Taking moves the texts out of the rows and the entries set aside: no text is copied.
    constexpr bool take = !std::is_const_v<Table>;
    auto textOf = [](auto &text) -> QString {
        if constexpr (take)
            return std::move(text);
        else
            return text;
    };
    QList<TStoredEntry> stored;
    stored.reserve(table.RowCount() + table.FSetAside.size());
    qsizetype nextSetAside = 0;
    auto takeSetAsideUpTo = [&](qsizetype rowsBefore) {
        while (nextSetAside < table.FSetAside.size() && table.FSetAside[nextSetAside].RowsBefore <= rowsBefore) {
            auto &entry = table.FSetAside[nextSetAside++].Entry;
            stored.append(
                {{textOf(entry.Name), textOf(entry.Login), textOf(entry.Password), textOf(entry.Updated)}, true});
        }
    };
    // By rows, not by entries: a deleted entry leaves its row blank in place, so the
    // entries set aside around it keep their places.
    for (int row = FixedRows; row < table.RowCount(); ++row) {
        takeSetAsideUpTo(row - FixedRows);
        if (!table.RowHasData(row))
            continue;
        if (row == keptRow && keptIndex)
            *keptIndex = stored.size();
        auto &cells = table.FCells[row];
        stored.append({{textOf(cells[NameColumn]), textOf(cells[LoginColumn]), textOf(table.FPasswords[row]),
                        textOf(cells[UpdatedColumn])},
                       false});
    }
    takeSetAsideUpTo(std::numeric_limits<qsizetype>::max());
    return stored;
}

int TEntryTable::ShowEntries(QList<TStoredEntry> &entries, qsizetype keptIndex) {
    InternalUpdateScope guard(*this);
    WipeSetAside();
    // The texts move back into the rows the taking left empty: only rows move, so no
    // entry changes and the content version stays. Rows grow only when a sort during Find
    // is shown with more entries than rows.
    const int oldRowCount = RowCount();
    int row = FixedRows;
    int keptRow = -1;
    // The entries set aside are gathered at the front of the list, which then becomes the
    // list of them: no second list of every entry is made.
    qsizetype setAside = 0;
    for (qsizetype index = 0; index < entries.size(); ++index) {
        TStoredEntry &stored = entries[index];
        if (stored.SetAside) {
            stored.RowsBefore = row - FixedRows;
            if (index != setAside)
                entries[setAside] = std::move(stored);
            ++setAside;
            continue;
        }
        if (row >= RowCount()) {
            FCells.resize(row + 1);
            FPasswords.resize(row + 1);
        }
        if (index == keptIndex)
            keptRow = row;
        TRowData &entry = stored.Entry;
        FPasswords[row] = std::move(entry.Password);
        FCells[row] = {std::move(entry.Name), std::move(entry.Login), MaskPassword(FPasswords[row]),
                       std::move(entry.Updated)};
        ++row;
    }
    entries.resize(setAside);
    // Room for every entry is not kept while few or none are set aside.
    entries.squeeze();
    FSetAside = std::move(entries);
    for (; row < RowCount(); ++row) {
        FCells[row] = RowCells();
        WipeText(FPasswords[row]);
    }
    if (RowCount() != oldRowCount)
        emit rowCountChanged();
    TidyTable();
    return keptRow;
}

int TEntryTable::SetFindText(const QString &text, int keepRow) {
    qsizetype kept = -1;
    QList<TStoredEntry> stored = TakeStoredEntries(keepRow, &kept);
    FFindText = text;
    const QString needle = FoldForFind(text);
    for (TStoredEntry &entry : stored)
        entry.SetAside = !needle.isEmpty() && !EntryMatchesFind(entry.Entry, needle);
    return ShowEntries(stored, kept);
}
