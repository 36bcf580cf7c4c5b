// The entry table's cells, password store, row-count rules, entry writing and
// internal-update guard.
#include "TEntryTable.h"

#include "BlankText.h"
#include "WipeText.h"

#include <algorithm>
#include <utility>

namespace {

// Whether at least count data rows hold data (or, for withData false, are blank), looking
// from the end where such rows gather after a sort: the top for entries, the bottom for
// blank rows. Stops at count, so that a tidy-up of a large table does not visit every row.
bool HasDataRows(const TEntryTable &table, bool withData, int count) {
    int found = 0;
    const int first = TEntryTable::FixedRows;
    const int last = table.RowCount() - 1;
    for (int step = 0; step <= last - first && found < count; ++step)
        if (table.RowHasData(withData ? first + step : last - step) == withData)
            ++found;
    return found >= count;
}

} // namespace

TEntryTable::TEntryTable(StampSource stampSource) : FStampSource(std::move(stampSource)) {
    SetRowCount(DefaultRowCount);
}

TEntryTable::~TEntryTable() {
    for (QString &password : FPasswords)
        WipeText(password);
    WipeSetAside();
}

void TEntryTable::SetRowCount(int count) {
    count = std::max(count, FixedRows + 1);
    // Passwords of rows that leave the layout would reappear under an empty cell later.
    for (int row = count; row < RowCount(); ++row)
        DropPassword(row);
    const bool changed = count != RowCount();
    FCells.resize(count);
    FPasswords.resize(count);
    if (changed)
        emit rowCountChanged();
}

QString TEntryTable::Cell(int col, int row) const {
    if (!IsColumn(col) || !IsRow(row))
        return {};
    return FCells[row][col];
}

void TEntryTable::SetCell(int col, int row, const QString &text) {
    if (!IsColumn(col) || !IsRow(row))
        return;
    QString &cell = FCells[row][col];
    if (row >= FixedRows && cell != text)
        NoteContentChange();
    cell = text;
}

QString TEntryTable::PasswordForRow(int row) const {
    return IsRow(row) ? FPasswords[row] : QString();
}

QMap<int, QString> TEntryTable::PasswordByRow() const {
    QMap<int, QString> passwords;
    for (int row = FixedRows; row < RowCount(); ++row)
        if (!FPasswords[row].isEmpty())
            passwords.insert(row, FPasswords[row]);
    return passwords;
}

QString TEntryTable::CellValue(int col, int row) const {
    if (!IsDataRow(row) || !IsColumn(col))
        return {};
    if (col == PasswordColumn)
        return PasswordForRow(row);
    return Cell(col, row);
}

QString TEntryTable::MaskPassword(const QString &password) {
    // One text shared by every masked cell rather than a copy per entry.
    static const QString Bullets(8, QChar(0x2022));
    return password.isEmpty() ? QString() : Bullets;
}

void TEntryTable::SetRowPassword(int row, const QString &password) {
    StorePassword(row, password);
    InternalUpdateScope guard(*this);
    SetCell(PasswordColumn, row, MaskPassword(password));
}

void TEntryTable::StorePassword(int row, const QString &password) {
    if (!IsDataRow(row))
        return;
    if (password == PasswordForRow(row))
        return;
    DropPassword(row);
    NoteContentChange();
    FPasswords[row] = password;
}

bool TEntryTable::RowHasData(int row) const {
    if (!IsRow(row))
        return false;
    // By reference: every tidy-up asks this of each row.
    return EntryHasData(FCells[row][NameColumn], FCells[row][LoginColumn], FPasswords[row]);
}

int TEntryTable::BlankRowCount() const {
    int blank = 0;
    for (int row = FixedRows; row < RowCount(); ++row)
        if (!RowHasData(row))
            ++blank;
    return blank;
}

int TEntryTable::LowestRowWithData() const {
    for (int row = SpacerRow(); row >= FixedRows; --row)
        if (RowHasData(row))
            return row;
    return 0;
}

void TEntryTable::ResetRowCount() {
    // A document from another tool may hold more entries than the usual 20 rows: the
    // table grows to keep them rather than cutting them off.
    SetRowCount(std::max(DefaultRowCount, LowestRowWithData() + 1));
}

void TEntryTable::EnsureSpareRow() {
    if (!HasDataRows(*this, false, MinimumBlankRows))
        SetRowCount(RowCount() + 1);
}

int TEntryTable::EntryCount() const {
    return RowCount() - FixedRows - BlankRowCount();
}

bool TEntryTable::HasBlankEditableRow() const {
    // From the bottom, where blank rows gather after a sort.
    for (int row = LastEditableRow(); row >= FixedRows; --row)
        if (!RowHasData(row))
            return true;
    return false;
}

void TEntryTable::KeepRoomForOneMore() {
    while (RowHasData(SpacerRow()) || (HasDataRows(*this, true, RoomForOneMoreEntries) && !HasBlankEditableRow()))
        SetRowCount(RowCount() + 1);
}

void TEntryTable::TidyTable() {
    ResetRowCount();
    EnsureSpareRow();
    KeepRoomForOneMore();
    emit tidied();
}

void TEntryTable::ClearRow(int row) {
    if (!IsDataRow(row))
        return;
    InternalUpdateScope guard(*this);
    for (QString &cell : FCells[row])
        cell.clear();
    DropPassword(row);
}

void TEntryTable::ReplaceEntries(TEntryList &entries) {
    FFindText.clear();
    WipeSetAside();
    InternalUpdateScope guard(*this);
    for (int row = FixedRows; row < RowCount(); ++row)
        ClearRow(row);
    // Grown once, not row by row: each change of the row count is announced.
    if (FixedRows + entries.size() > RowCount())
        SetRowCount(FixedRows + static_cast<int>(entries.size()));
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const int row = FixedRows + static_cast<int>(index);
        TRowData &entry = entries[index];
        SetCell(NameColumn, row, entry.Name);
        SetCell(LoginColumn, row, entry.Login);
        SetRowPassword(row, entry.Password);
        SetCell(UpdatedColumn, row, entry.Updated);
        WipeText(entry.Password);
    }
    TidyTable();
}

void TEntryTable::RefreshStamp(int row) {
    SetCell(UpdatedColumn, row, RowHasData(row) ? FStampSource() : QString());
}

bool TEntryTable::ClearCell(int col, int row) {
    if (!IsDataRow(row) || !IsColumn(col) || IsBlankText(CellValue(col, row)))
        return false;
    InternalUpdateScope guard(*this);
    if (col == PasswordColumn)
        SetRowPassword(row, QString());
    else
        SetCell(col, row, QString());
    if (col != UpdatedColumn)
        RefreshStamp(row);
    return true;
}

void TEntryTable::BeginInternalGridUpdate() {
    ++FInternalGridUpdateDepth;
}

void TEntryTable::EndInternalGridUpdate() {
    if (FInternalGridUpdateDepth >= 1)
        --FInternalGridUpdateDepth;
}

void TEntryTable::DropPassword(int row) {
    if (!IsRow(row) || FPasswords[row].isEmpty())
        return;
    WipeText(FPasswords[row]);
    NoteContentChange();
}

void TEntryTable::WipeSetAside() {
    for (TStoredEntry &entry : FSetAside)
        WipeText(entry.Entry.Password);
    FSetAside.clear();
}
