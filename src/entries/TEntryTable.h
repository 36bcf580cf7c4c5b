// The entry table without any widget: the grid's cells (row 0 the header titles, each
// row below it one entry), the real passwords by row, the row rules, the row-count rules
// and the guard that marks changes the program makes itself. The grid widget draws from
// this model and edits through it; column 2 holds only the mask, except while the user
// is typing there. Its signals tell any number of listeners of tidy-ups, row counts and
// content changes.
#pragma once

#include "TEntryList.h"
#include "UpdatedStamp.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

class TEntryTable : public QObject {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 4;
    static constexpr int NameColumn = 0;
    static constexpr int LoginColumn = 1;
    static constexpr int PasswordColumn = 2;
    static constexpr int UpdatedColumn = 3;
    static constexpr int FixedRows = 1;
    // The header and 20 data rows, the last of them the spacer row.
    static constexpr int DefaultRowCount = FixedRows + 20;
    // Fewer blank data rows than this and a tidy-up adds one row at the bottom.
    static constexpr int MinimumBlankRows = 4;
    // From this many entries on, a tidy-up keeps a blank row the focus can reach (see
    // KeepRoomForOneMore): the usual rows alone would leave none.
    static constexpr int RoomForOneMoreEntries = DefaultRowCount - FixedRows;

    // Gives the Updated stamp for "now"; replaceable so that tests control the clock.
    using StampSource = std::function<QString()>;

    // Closes an internal update when it goes out of scope, also when a write throws.
    class InternalUpdateScope {
    public:
        explicit InternalUpdateScope(TEntryTable &table) : FTable(table) { FTable.BeginInternalGridUpdate(); }
        ~InternalUpdateScope() { FTable.EndInternalGridUpdate(); }
        InternalUpdateScope(const InternalUpdateScope &) = delete;
        InternalUpdateScope &operator=(const InternalUpdateScope &) = delete;

    private:
        TEntryTable &FTable;
    };

    // Starts with DefaultRowCount empty rows.
    explicit TEntryTable(StampSource stampSource = CurrentUpdatedStamp);
    ~TEntryTable();
    TEntryTable(const TEntryTable &) = delete;
    TEntryTable &operator=(const TEntryTable &) = delete;

    // Rows, the header included.
    [[nodiscard]] int RowCount() const { return static_cast<int>(FCells.size()); }
    // Growing adds empty rows at the bottom, shrinking removes rows from the bottom (and
    // the passwords stored under them); rows above are untouched. At least one data row.
    void SetRowCount(int count);

    // Every row below the header, the spacer row included: an entry each.
    [[nodiscard]] bool IsDataRow(int row) const { return row >= FixedRows && row < RowCount(); }
    // The last row: drawn and saved like any data row, but the focus never moves into it.
    [[nodiscard]] int SpacerRow() const { return RowCount() - 1; }
    [[nodiscard]] bool IsSpacerRow(int row) const { return row == SpacerRow(); }
    // The lowest row the user can focus and edit; the one above the spacer row.
    [[nodiscard]] int LastEditableRow() const { return SpacerRow() - 1; }
    // The lowest row the focus may rest on: the last editable row, or the first data row
    // while no row is editable.
    [[nodiscard]] int LastFocusRow() const { return std::max(LastEditableRow(), FixedRows); }
    // The data rows above the spacer row, where the cell editor may open.
    [[nodiscard]] bool IsEditableRow(int row) const { return row >= FixedRows && row <= LastEditableRow(); }

    // The text shown in a cell: a header title in row 0, the mask in column 2. Cells
    // outside the table read as empty, and writes to them are ignored.
    [[nodiscard]] QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString &text);

    [[nodiscard]] QString PasswordForRow(int row) const;
    // The value a user means by the cell: the real password in column 2, the text
    // elsewhere; empty for the header and outside the four columns.
    [[nodiscard]] QString CellValue(int col, int row) const;
    // Eight bullets for any non-empty password, whatever its length.
    [[nodiscard]] static QString MaskPassword(const QString &password);
    // Stores the password (or drops the row's item when it is empty) and shows its mask.
    void SetRowPassword(int row, const QString &password);
    // Stores the password without touching the cell, for the keystrokes of an in-cell
    // edit whose typed text the cell shows while the editor is open.
    void StorePassword(int row, const QString &password);
    // The real passwords by row number, gathered on each call; never holds an empty text.
    [[nodiscard]] QMap<int, QString> PasswordByRow() const;

    // Name, Login or password is non-empty after trimming; the Updated cell plays no part.
    [[nodiscard]] bool RowHasData(int row) const;
    // Blank rows among the data rows, the spacer row included.
    [[nodiscard]] int BlankRowCount() const;
    // DefaultRowCount rows, or as many as it takes to keep the lowest row holding data.
    void ResetRowCount();
    // One row more at the bottom when fewer than MinimumBlankRows data rows are blank.
    void EnsureSpareRow();
    // Room for one more: no entry is left in the spacer row, where the focus never goes,
    // and from RoomForOneMoreEntries entries on a blank row sits above the spacer row, so
    // that the next entry is typed in as the first was. Rows are added at the bottom.
    void KeepRoomForOneMore();
    // ResetRowCount, EnsureSpareRow, then KeepRoomForOneMore: the row layout after a
    // tidy-up, load or sort. Emits tidied.
    void TidyTable();
    // The data rows that hold data.
    [[nodiscard]] int EntryCount() const;

    // Empties the four cells of a data row and drops its password.
    void ClearRow(int row);
    // Puts the entries into the top data rows in their order (growing the table for a
    // long list), empties every row below them and tidies the rows; stamps are taken over
    // unchanged, and an entry without data stays as a blank row. The passwords in entries
    // are wiped once the table holds them. Ends any Find: these are all the entries.
    void ReplaceEntries(TEntryList &entries);
    // Every entry that holds data, in stored order: the rows top to bottom, the spacer row
    // included, with the entries Find set aside back where they stood. What a save
    // writes. Wipe the passwords of the copy once it is used.
    [[nodiscard]] TEntryList Entries() const;

    // Find: only the entries whose Site or Login contains text (see FindText.h) stay in
    // the rows, in their order, with the blank rows after them; the others are set aside
    // until the text changes, still held for Entries() and put back where they stood when
    // the text is empty. Editing, sorting and the row commands work on the rows shown.
    // Returns the row that the entry standing in keepRow stands in afterwards, or -1 when
    // keepRow held no entry or the entry is set aside. Changes no entry.
    int SetFindText(const QString &text, int keepRow);
    [[nodiscard]] const QString &FindText() const { return FFindText; }
    [[nodiscard]] bool IsFinding() const { return !FFindText.isEmpty(); }
    // The entries Find set aside.
    [[nodiscard]] int SetAsideCount() const { return static_cast<int>(FSetAside.size()); }

    // Grows with every change of an entry's text or password (not with Find, nor with the
    // header row): a program compares it with the figure it noted at its last save.
    [[nodiscard]] quint64 ContentVersion() const { return FContentVersion; }
    // A fresh stamp when the row holds data, else an empty Updated cell.
    void RefreshStamp(int row);
    // The table side of clearing the focused cell: does nothing and returns false when
    // the cell is not a data cell or its value is blank; otherwise empties it (dropping
    // the password in column 2) and, outside column 3, refreshes the row's stamp.
    bool ClearCell(int col, int row);

    [[nodiscard]] int ActiveSortCol() const { return FActiveSortCol; }
    void SetActiveSortCol(int col) { FActiveSortCol = col; }
    // Moves the entries to the top rows in ascending order of the active sort column
    // (the real password for column 2) and tidies the rows. Up to 20 entries equal keys
    // end in the order the exchange rule gives (not a stable sort); above, in the order
    // they stood. During Find the entries set aside take their places in the same order,
    // so that the whole list is sorted when Find ends.
    void SortEntries();

    void BeginInternalGridUpdate();
    // At depth 0 the depth stays 0.
    void EndInternalGridUpdate();
    [[nodiscard]] bool InInternalGridUpdate() const { return FInternalGridUpdateDepth > 0; }

signals:
    // After each tidy-up (so also after a load or sort), which may remove rows.
    void tidied();
    // After the number of rows changed.
    void rowCountChanged();
    // After each change of the content version, many times in a row during a load.
    void contentChanged();

private:
    using RowCells = std::array<QString, ColumnCount>;

    [[nodiscard]] bool IsRow(int row) const { return row >= 0 && row < RowCount(); }
    [[nodiscard]] static bool IsColumn(int col) { return col >= 0 && col < ColumnCount; }
    [[nodiscard]] int LowestRowWithData() const;
    [[nodiscard]] bool HasBlankEditableRow() const;
    // The given rows, in their order, become the top data rows; every other data row is
    // left empty. The row count stays.
    void MoveRowsToTop(const std::vector<int> &rows);
    // SortEntries without Find: each row holding data moves once.
    void SortRows(int column);
    // SortEntries during Find: the entries set aside take their places in the order too.
    void SortWithSetAside(int column);
    void DropPassword(int row);
    void NoteContentChange() {
        ++FContentVersion;
        emit contentChanged();
    }
    // An entry in stored order, and whether Find sets it aside; for an entry set aside,
    // how many rows shown stood above it.
    struct TStoredEntry {
        TRowData Entry;
        bool SetAside = false;
        qsizetype RowsBefore = 0;
    };
    // Every entry in stored order, each told whether Find sets it aside now; keptIndex,
    // when given, receives the index of the entry in keptRow. Taking leaves the rows and
    // the entries set aside without their texts, for ShowEntries to fill again.
    [[nodiscard]] QList<TStoredEntry> TakeStoredEntries(int keptRow, qsizetype *keptIndex = nullptr);
    template <class Table>
    [[nodiscard]] static QList<TStoredEntry> StoredEntries(Table &table, int keptRow, qsizetype *keptIndex);
    // Shows the entries not set aside, in their order, and sets the others aside; returns
    // the row of the entry at keptIndex, -1 when it is set aside or there is none.
    int ShowEntries(QList<TStoredEntry> &entries, qsizetype keptIndex);
    void WipeSetAside();

    QList<RowCells> FCells;
    // The real password of each row, by row index beside FCells: a lookup per cell drawn
    // or compared costs nothing, and rows move with their index.
    QList<QString> FPasswords;
    int FInternalGridUpdateDepth = 0;
    int FActiveSortCol = 0;
    QString FFindText;
    QList<TStoredEntry> FSetAside;
    quint64 FContentVersion = 0;
    StampSource FStampSource;
};
