// The entry grid's edit session: the two stages of an in-place edit, the veto on focus
// moves, Tab and Shift+Tab, and sorting by a header.
#include "TEntryEditor.h"

#include "TEntryGrid.h"
#include "TEntryTable.h"

#include <algorithm>

TEntryEditor::TEntryEditor(TEntryGrid &grid, TEntryTable &table) : QObject(&grid), FGrid(grid), FTable(table) {
    FGrid.SetSelectCellHandler([this](int col, int row) { return grdEntriesSelectCell(col, row); });
    FGrid.SetGetEditTextHandler([this](int col, int row, QString &text) { grdEntriesGetEditText(col, row, text); });
    FGrid.SetDialogKeyHandler([this](bool backwards) { return CMDialogKey(backwards); });
    FGrid.SetMouseUpHandler([this](Qt::MouseButton, QPoint point) { grdEntriesMouseUp(point); });
    FGrid.SetHeaderPressHandler([this](int col) { SortByColumn(col); });
    connect(&FGrid, &TEntryGrid::editTextChanged, this, &TEntryEditor::grdEntriesSetEditText);
    connect(&FGrid, &TEntryGrid::doubleClicked, this, &TEntryEditor::grdEntriesDblClick);
    connect(&FGrid, &TEntryGrid::exited, this, &TEntryEditor::CommitPendingEdit);
}

bool TEntryEditor::grdEntriesSelectCell(int col, int row) {
    CommitPendingEdit();
    if (FTable.IsSpacerRow(row))
        return false; // the spacer row never takes the focus
    FGrid.SetEditingEnabled(col != TEntryTable::UpdatedColumn);
    return true;
}

void TEntryEditor::grdEntriesGetEditText(int col, int row, QString &text) {
    if (FTable.IsDataRow(row) && col == TEntryTable::PasswordColumn)
        text = FTable.PasswordForRow(row);
    // An edit that ends on the text it began with gives the row back this stamp.
    FEditStartStamp = FTable.Cell(TEntryTable::UpdatedColumn, row);
}

void TEntryEditor::grdEntriesSetEditText(int col, int row, const QString &text) {
    FTable.SetCell(col, row, text);
    // The program's own rewrites of the rows (a load, a sort, Find) are not the user's edit.
    if (FTable.InInternalGridUpdate() || !FTable.IsDataRow(row))
        return;
    // The cell shows a typed password only while the editor covers it; the editor's final
    // report, once it has closed, puts the mask back.
    if (col == TEntryTable::PasswordColumn && FGrid.EditorOpen())
        FTable.StorePassword(row, text);
    else if (col == TEntryTable::PasswordColumn)
        FTable.SetRowPassword(row, text);
    if (col >= TEntryTable::NameColumn && col <= TEntryTable::PasswordColumn) {
        if (text == FGrid.EditStartText())
            FTable.SetCell(TEntryTable::UpdatedColumn, row, FEditStartStamp);
        else
            FTable.RefreshStamp(row);
    }
    FPendingEditChange = true;
    FPendingEditRow = row;
}

void TEntryEditor::grdEntriesDblClick() {
    if (FGrid.Col() == TEntryTable::UpdatedColumn)
        return;
    FSkipMouseUpAfterDblClick = true;
    FGrid.OpenEditor(false);
}

void TEntryEditor::grdEntriesMouseUp(QPoint point) {
    if (FSkipMouseUpAfterDblClick) {
        FSkipMouseUpAfterDblClick = false;
        return;
    }
    int col = 0;
    int row = 0;
    if (!FGrid.CellAt(point, col, row) || row != 0)
        return;
    SortByColumn(col);
}

void TEntryEditor::SortByColumn(int col) {
    // An editor left open would write its text into whichever entry the sort moves into
    // its row.
    CommitPendingEdit();
    FTable.SetActiveSortCol(col);
    FTable.SortEntries();
    FGrid.update();
    emit sortedByUser();
}

bool TEntryEditor::CMDialogKey(bool backwards) {
    CommitPendingEdit();
    if (backwards)
        MoveToPrevCell();
    else
        MoveToNextCell();
    return true;
}

void TEntryEditor::MoveToNextCell() {
    int col = FGrid.Col();
    const int row = std::max(FGrid.Row(), TEntryTable::FixedRows);
    int nextRow = row;
    if (col < TEntryTable::UpdatedColumn) {
        ++col;
    } else {
        col = TEntryTable::NameColumn;
        if (row < FTable.LastFocusRow())
            ++nextRow;
    }
    FGrid.GoToCell(col, nextRow);
}

void TEntryEditor::MoveToPrevCell() {
    int col = FGrid.Col();
    const int row = std::max(FGrid.Row(), TEntryTable::FixedRows);
    int nextRow = row;
    if (col > TEntryTable::NameColumn) {
        --col;
    } else {
        col = TEntryTable::UpdatedColumn;
        if (row > TEntryTable::FixedRows)
            --nextRow;
    }
    FGrid.GoToCell(col, nextRow);
}

void TEntryEditor::CommitPendingEdit() {
    FGrid.CloseEditor();
    ApplyPendingEdit();
}

void TEntryEditor::ApplyPendingEdit() {
    if (FTable.InInternalGridUpdate() || !FPendingEditChange)
        return;
    if (FTable.IsDataRow(FPendingEditRow)) {
        FTable.SetRowPassword(FPendingEditRow, FTable.PasswordForRow(FPendingEditRow));
        if (!FTable.RowHasData(FPendingEditRow))
            FTable.SetCell(TEntryTable::UpdatedColumn, FPendingEditRow, QString());
        FGrid.InvalidateRow(FPendingEditRow);
    }
    DiscardPendingEdit();
}

void TEntryEditor::DiscardPendingEdit() {
    FPendingEditChange = false;
    FPendingEditRow = -1;
}

bool TEntryEditor::FocusedOnPassword() const {
    return FTable.IsEditableRow(FGrid.Row()) && FGrid.Col() == TEntryTable::PasswordColumn;
}

void TEntryEditor::PutPassword(const QString &password) {
    const int row = FGrid.Row();
    FTable.SetRowPassword(row, password);
    FTable.RefreshStamp(row);
    FGrid.InvalidateRow(row);
}

bool TEntryEditor::ClearCurrentCell() {
    const int row = FGrid.Row();
    if (!FTable.ClearCell(FGrid.Col(), row))
        return false;
    DiscardPendingEdit();
    FGrid.InvalidateRow(row);
    return true;
}
