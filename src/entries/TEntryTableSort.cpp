// Sorting the entry table: orders the rows that hold data by the active column and moves
// each of them once into the top rows, closing the gaps.
#include "TEntryTable.h"

#include "CompareText.h"
#include "WipeText.h"

#include <QtGlobal>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Up to the usual table's number of entries, equal keys end as the exchange rule puts them.
constexpr std::size_t ExchangeRuleEntries = TEntryTable::DefaultRowCount - TEntryTable::FixedRows;

// Every pair (i, j > i) in turn, exchanged when out of order. The order of equal keys is
// what this rule makes of it, so no library sort may stand in for it.
template <typename Compare> void ExchangeSort(std::vector<int> &rows, Compare compare) {
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            if (compare(rows[i], rows[j]) > 0)
                std::swap(rows[i], rows[j]);
}

// A row's sort key with its first eight code units, case-folded as CompareText folds them,
// packed into two numbers that order as CompareText does (a shorter text is padded with
// zeros, below every code unit but U+0000). Most comparisons of a large table end there,
// without reaching into the texts scattered over memory.
struct SortKey {
    quint64 High = 0;
    quint64 Low = 0;
    const QString *Text = nullptr;
    int Row = 0;
};

SortKey KeyOf(const QString &text, int row) {
    SortKey key{0, 0, &text, row};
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

} // namespace

void TEntryTable::SortEntries() {
    InternalUpdateScope guard(*this);
    const int column = std::clamp(FActiveSortCol, 0, ColumnCount - 1);
    // The real password for its column, the cell's text for the others.
    const auto keyText = [this, column](int row) -> const QString & {
        return column == PasswordColumn ? std::as_const(FPasswords)[row] : std::as_const(FCells)[row][column];
    };
    std::vector<int> rows;
    for (int row = FixedRows; row < RowCount(); ++row)
        if (RowHasData(row))
            rows.push_back(row);

    if (rows.size() <= ExchangeRuleEntries) {
        ExchangeSort(rows, [&keyText](int left, int right) { return CompareText(keyText(left), keyText(right)); });
    } else {
        // The exchange rule compares every pair: beyond the usual table its cost grows
        // with the square of the entries, so a larger table takes a stable sort by the
        // same comparison instead.
        std::vector<SortKey> keys;
        keys.reserve(rows.size());
        for (const int row : rows)
            keys.push_back(KeyOf(keyText(row), row));
        std::stable_sort(keys.begin(), keys.end(), KeyLess);
        std::transform(keys.begin(), keys.end(), rows.begin(), [](const SortKey &key) { return key.Row; });
    }
    MoveRowsToTop(rows);
    TidyTable();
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
