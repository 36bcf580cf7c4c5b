// Editing and navigating the entry grid from the main window: the two stages of an
// in-place edit (each change recorded at once, committed when the cell is left or a
// command needs a settled table), the veto on focus moves, Tab and Shift+Tab, the keys
// that need a refresh, and a release over the header that sorts.
#include "uMainForm.h"

#include "TCellMenu.h"
#include "TEntryGrid.h"
#include "TLanguageSelector.h"

#include <QKeyEvent>

bool TMainForm::grdEntriesSelectCell(int col, int row) {
    CommitPendingEdit();
    if (FEntries.IsSpacerRow(row))
        return false; // the spacer row never takes the focus
    grdEntries->SetEditingEnabled(col != TEntryTable::UpdatedColumn);
    return true;
}

void TMainForm::grdEntriesGetEditText(int col, int row, QString &text) {
    if (FEntries.IsDataRow(row) && col == TEntryTable::PasswordColumn)
        text = FEntries.PasswordForRow(row);
    // An edit that ends on the text it began with gives the row back this stamp.
    FEditStartStamp = FEntries.Cell(TEntryTable::UpdatedColumn, row);
}

void TMainForm::grdEntriesSetEditText(int col, int row, const QString &text) {
    if (FEntries.InInternalGridUpdate() || !FEntries.IsDataRow(row))
        return;
    // The cell shows a typed password only while the editor covers it; the editor's final
    // report, once it has closed, puts the mask back.
    if (col == TEntryTable::PasswordColumn && grdEntries->EditorOpen())
        FEntries.StorePassword(row, text);
    else if (col == TEntryTable::PasswordColumn)
        FEntries.SetRowPassword(row, text);
    if (col >= TEntryTable::NameColumn && col <= TEntryTable::PasswordColumn) {
        if (text == grdEntries->EditStartText())
            FEntries.SetCell(TEntryTable::UpdatedColumn, row, FEditStartStamp);
        else
            FEntries.RefreshStamp(row);
    }
    FPendingEditChange = true;
    FPendingEditRow = row;
}

void TMainForm::grdEntriesDblClick() {
    if (grdEntries->Col() == TEntryTable::UpdatedColumn)
        return;
    FSkipMouseUpAfterDblClick = true;
    grdEntries->OpenEditor(false);
}

void TMainForm::grdEntriesMouseUp(QPoint point) {
    if (FSkipMouseUpAfterDblClick) {
        FSkipMouseUpAfterDblClick = false;
        return;
    }
    int col = 0;
    int row = 0;
    if (!grdEntries->CellAt(point, col, row) || row != 0)
        return;
    SortByColumn(col);
}

void TMainForm::SortByColumn(int col) {
    // An editor left open would write its text into whichever entry the sort moves into
    // its row.
    CommitPendingEdit();
    FEntries.SetActiveSortCol(col);
    FSortedByUser = true;
    SortEntries();
}

void TMainForm::SortEntries() {
    FEntries.SortEntries();
    grdEntries->update();
    ClearStatus();
}

bool TMainForm::grdEntriesKeyDown(const QKeyEvent &event) {
    if (event.key() == Qt::Key_C && (event.modifiers() & Qt::ControlModifier)) {
        CopyCurrentCell();
        return true;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if ((event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
        (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        FLanguageSelector->CloseMenu();
        FCellMenu->OpenForFocusedCell();
        return true;
    }
    switch (event.key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
        PostGridRefresh();
        break;
    default:
        break;
    }
    return false;
}

void TMainForm::grdEntriesExit() {
    CommitPendingEdit();
}

bool TMainForm::CMDialogKey(bool backwards) {
    CommitPendingEdit();
    if (backwards)
        MoveToPrevCell();
    else
        MoveToNextCell();
    return true;
}

void TMainForm::MoveToNextCell() {
    int col = grdEntries->Col();
    const int row = std::max(grdEntries->Row(), TEntryTable::FixedRows);
    const int last = FEntries.LastFocusRow();
    int nextRow = row;
    if (col < TEntryTable::UpdatedColumn) {
        ++col;
    } else {
        col = TEntryTable::NameColumn;
        if (row < last)
            ++nextRow;
    }
    FocusGridCell(col, nextRow);
}

void TMainForm::MoveToPrevCell() {
    int col = grdEntries->Col();
    const int row = std::max(grdEntries->Row(), TEntryTable::FixedRows);
    int nextRow = row;
    if (col > TEntryTable::NameColumn) {
        --col;
    } else {
        col = TEntryTable::UpdatedColumn;
        if (row > TEntryTable::FixedRows)
            --nextRow;
    }
    FocusGridCell(col, nextRow);
}

void TMainForm::FocusGridCell(int col, int row) {
    grdEntries->FocusColumnThenRow(col, row);
    grdEntries->setFocus();
}

void TMainForm::CommitPendingEdit() {
    grdEntries->CloseEditor();
    ApplyPendingEdit();
}

void TMainForm::ApplyPendingEdit() {
    if (FEntries.InInternalGridUpdate() || !FPendingEditChange)
        return;
    if (FEntries.IsDataRow(FPendingEditRow)) {
        FEntries.SetRowPassword(FPendingEditRow, FEntries.PasswordForRow(FPendingEditRow));
        if (!FEntries.RowHasData(FPendingEditRow))
            FEntries.SetCell(TEntryTable::UpdatedColumn, FPendingEditRow, QString());
        InvalidateGridRow(FPendingEditRow);
    }
    DiscardPendingEdit();
}

void TMainForm::DiscardPendingEdit() {
    FPendingEditChange = false;
    FPendingEditRow = -1;
}
