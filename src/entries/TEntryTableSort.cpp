// Sorting the entry table: orders the entries by the active column and puts them into the
// top rows, closing the gaps. Without Find each row holding data moves once; during Find
// the entries set aside are ordered with the rest, so that the whole list is sorted when
// Find ends.
#include "TEntryTable.h"

#include "CompareText.h"
#include "WipeText.h"

#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Up to the usual table's number of entries, equal keys end as the exchange rule puts them.
constexpr std::size_t ExchangeRuleEntries = TEntryTable::DefaultRowCount - TEntryTable::FixedRows;

// The text an item (a row, or an index into a list of entries) is sorted by.
using KeyText = std::function<const QString &(int item)>;

// Every pair (i, j > i) in turn, exchanged when out of order. The order of equal keys is
// what this rule makes of it, so no library sort may stand in for it.
void ExchangeSort(std::vector<int> &items, const KeyText &keyText) {
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
        for (std::size_t j = i + 1; j < items.size(); ++j)
            if (CompareText(keyText(items[i]), keyText(items[j])) > 0)
                std::swap(items[i], items[j]);
}

// An item's sort key with its first eight code units, case-folded as CompareText folds
// them, packed into two numbers that order as CompareText does (a shorter text is padded
// with zeros, below every code unit but U+0000). Most comparisons of a large table end
// there, without reaching into the texts scattered over memory.
struct SortKey {
    quint64 High = 0;
    quint64 Low = 0;
    const QString *Text = nullptr;
    int Item = 0;
};

SortKey KeyOf(const QString &text, int item) {
    SortKey key{0, 0, &text, item};
    const QChar *units = text.constData();
    for (qsizetype i = 0; i < 8; ++i) {
        const char16_t code = i < text.size() ? units[i].unicode() : 0;
        const quint64 folded = (code >= u'a' && code <= u'z') ? code - 32 : code;
        quint64 &word = i < 4 ? key.High : key.Low;
        word = (word << 16) | folded;
    }
    return key;
}

bool KeyLess(const SortKey &left, const SortKey &right) {
    if (left.High != right.High)
        return left.High < right.High;
    if (left.Low != right.Low)
        return left.Low < right.Low;
    return CompareText(*left.Text, *right.Text) < 0;
}

// Puts the items in ascending order of their key texts.
void SortItems(std::vector<int> &items, const KeyText &keyText) {
    if (items.size() <= ExchangeRuleEntries) {
        ExchangeSort(items, keyText);
        return;
    }
    // The exchange rule compares every pair: beyond the usual table its cost grows with
    // the square of the entries, so a larger table takes a stable sort by the same
    // comparison instead.
    std::vector<SortKey> keys;
    keys.reserve(items.size());
    for (const int item : items)
        keys.push_back(KeyOf(keyText(item), item));
    std::stable_sort(keys.begin(), keys.end(), KeyLess);
    std::transform(keys.begin(), keys.end(), items.begin(), [](const SortKey &key) { return key.Item; });
}

const QString &EntryKey(const TRowData &entry, int column) {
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

} // namespace

void TEntryTable::SortEntries() {
    const int column = std::clamp(FActiveSortCol, 0, ColumnCount - 1);
    if (IsFinding())
        SortWithSetAside(column);
    else
        SortRows(column);
    // Another order is another document to save.
    NoteContentChange();
}

void TEntryTable::SortRows(int column) {
    InternalUpdateScope guard(*this);
    std::vector<int> rows;
    for (int row = FixedRows; row < RowCount(); ++row)
        if (RowHasData(row))
            rows.push_back(row);
    // The real password for its column, the cell's text for the others.
    SortItems(rows, [this, column](int row) -> const QString & {
        return column == PasswordColumn ? std::as_const(FPasswords)[row] : std::as_const(FCells)[row][column];
    });
    MoveRowsToTop(rows);
    TidyTable();
}

void TEntryTable::SortWithSetAside(int column) {
    QList<TStoredEntry> entries = TakeStoredEntries(-1);
    std::vector<int> order(entries.size());
    for (std::size_t index = 0; index < order.size(); ++index)
        order[index] = static_cast<int>(index);
    SortItems(order,
              [&entries, column](int index) -> const QString & { return EntryKey(entries[index].Entry, column); });
    QList<TStoredEntry> sorted;
    sorted.reserve(entries.size());
    for (const int index : order)
        sorted.append(std::move(entries[index]));
    ShowEntries(sorted, -1);
}

void TEntryTable::MoveRowsToTop(const std::vector<int> &rows) {
    QList<RowCells> cells(RowCount());
    QList<QString> passwords(RowCount());
    cells[0] = std::move(FCells[0]);
    int target = FixedRows;
    for (const int row : rows) {
        cells[target] = std::move(FCells[row]);
        passwords[target] = std::move(FPasswords[row]);
        // The mask, also for a password stored while its editor was open.
        cells[target][PasswordColumn] = MaskPassword(passwords[target]);
        ++target;
    }
    // What the rows without data still held (a blank password, a stamp) goes with them.
    for (QString &left : FPasswords)
        WipeText(left);
    FCells.swap(cells);
    FPasswords.swap(passwords);
}
