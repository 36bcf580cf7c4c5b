// The edit session of the entry grid: every write an in-place edit makes into the entry
// table, in two stages (each change of the editor's text recorded at once, committed when
// the cell is left or a command needs a settled table), and the grid's moves that belong
// to it: the veto on focus moves, Tab and Shift+Tab, and the header release or press that
// sorts. The grid only reports; the editor writes, in one direction.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class TEntryGrid;
class TEntryTable;

class TEntryEditor : public QObject {
    Q_OBJECT
public:
    // Takes the grid's edit reports, its veto, Tab and its header releases and presses;
    // lives as long as the grid.
    TEntryEditor(TEntryGrid &grid, TEntryTable &table);

    // Leaves any cell editing and commits the edit's pending change.
    void CommitPendingEdit();
    // Ends a pending edit without committing it, for commands that empty the edited row.
    void DiscardPendingEdit();
    // A change of a cell that is recorded but not committed yet.
    [[nodiscard]] bool HasPendingEdit() const { return FPendingEditChange; }
    // Empties the focused cell, as the cell menu's delete does; false when it held nothing.
    bool ClearCurrentCell();
    // The focus is on the password of an editable row, where a generated password may go.
    [[nodiscard]] bool FocusedOnPassword() const;
    // Puts password into the focused password cell as a typed change would: a fresh stamp.
    void PutPassword(const QString &password);
    // A header click, Ctrl+1 to Ctrl+4 or a screen reader's press on a header.
    void SortByColumn(int col);

signals:
    // The user sorted the table by a column.
    void sortedByUser();

private:
    bool grdEntriesSelectCell(int col, int row);
    void grdEntriesGetEditText(int col, int row, QString &text);
    void grdEntriesSetEditText(int col, int row, const QString &text);
    void grdEntriesDblClick();
    void grdEntriesMouseUp(QPoint point);
    // Tab (backwards: Shift+Tab) inside the grid; always taken.
    bool CMDialogKey(bool backwards);
    void MoveToNextCell();
    void MoveToPrevCell();
    void ApplyPendingEdit();

    TEntryGrid &FGrid;
    TEntryTable &FTable;
    bool FPendingEditChange = false;
    int FPendingEditRow = -1;
    QString FEditStartStamp; // the Updated cell of the row when the open editor began
    bool FSkipMouseUpAfterDblClick = false;
};
