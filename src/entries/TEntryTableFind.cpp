// Find in the entry table: the entries shown, the ones set aside, and the stored order
// that joins them again.
#include "TEntryTable.h"

#include "FindText.h"
#include "WipeText.h"

#include <limits>

TEntryList TEntryTable::Entries() const {
    QList<TStoredEntry> stored = StoredEntries(-1);
    TEntryList entries;
    entries.reserve(stored.size());
    for (TStoredEntry &entry : stored)
        entries.append(std::move(entry.Entry));
    return entries;
}

QList<TEntryTable::TStoredEntry> TEntryTable::StoredEntries(int keptRow, qsizetype *keptIndex) const {
    QList<TStoredEntry> stored;
    stored.reserve(RowCount() + FSetAside.size());
    qsizetype nextSetAside = 0;
    auto takeSetAsideUpTo = [&](qsizetype rowsBefore) {
        while (nextSetAside < FSetAside.size() && FSetAside[nextSetAside].RowsBefore <= rowsBefore)
            stored.append({FSetAside[nextSetAside++].Entry, true});
    };
    // By rows, not by entries: a deleted entry leaves its row blank in place, so the
    // entries set aside around it keep their places.
    for (int row = FixedRows; row < RowCount(); ++row) {
        takeSetAsideUpTo(row - FixedRows);
        if (!RowHasData(row))
            continue;
        if (row == keptRow && keptIndex)
            *keptIndex = stored.size();
        stored.append(
            {{Cell(NameColumn, row), Cell(LoginColumn, row), PasswordForRow(row), Cell(UpdatedColumn, row)}, false});
    }
    takeSetAsideUpTo(std::numeric_limits<qsizetype>::max());
    return stored;
}

int TEntryTable::ShowEntries(QList<TStoredEntry> &entries, qsizetype keptIndex) {
    WipeSetAside();
    TEntryList shown;
    int keptRow = -1;
    for (qsizetype index = 0; index < entries.size(); ++index) {
        TStoredEntry &entry = entries[index];
        if (entry.SetAside) {
            FSetAside.append({shown.size(), std::move(entry.Entry)});
            continue;
        }
        if (index == keptIndex)
            keptRow = FixedRows + static_cast<int>(shown.size());
        shown.append(std::move(entry.Entry));
    }
    // Only rows move: what the entries hold is unchanged.
    const quint64 version = FContentVersion;
    FillRows(shown);
    FContentVersion = version;
    return keptRow;
}

int TEntryTable::SetFindText(const QString &text, int keepRow) {
    qsizetype kept = -1;
    QList<TStoredEntry> stored = StoredEntries(keepRow, &kept);
    FFindText = text;
    const QString needle = FoldForFind(text);
    for (TStoredEntry &entry : stored)
        entry.SetAside = !needle.isEmpty() && !EntryMatchesFind(entry.Entry, needle);
    return ShowEntries(stored, kept);
}

void TEntryTable::WipeSetAside() {
    for (TSetAsideEntry &entry : FSetAside)
        WipeText(entry.Entry.Password);
    FSetAside.clear();
}
