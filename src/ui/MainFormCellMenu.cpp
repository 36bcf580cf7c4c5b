// The cell menu: a right press on a data cell focuses it and opens a drop-down with three
// commands for that cell (copy its value, edit it, clear it), filled from the items
// miCopyCell, miEditCell and miDeleteCell.
#include "uMainForm.h"

#include "BlankText.h"
#include "TEntryGrid.h"
#include "TLanguageSelector.h"
#include "TOwnerDrawList.h"
#include "TPanel.h"
#include "TPopupList.h"
#include "TWindowFrame.h"
#include "uLocale.h"

namespace {

constexpr int CellMenuWidth = 184;
constexpr int CellMenuCorner = 24;
constexpr int CellMenuPoints = 10;
// The menu stays open while the pointer wanders this far beyond its edge.
constexpr int CellMenuReach = 18;

} // namespace

void TMainForm::BuildCellMenu() {
    miCopyCell.OnClick = [this] { miCopyCellClick(); };
    miEditCell.OnClick = [this] { miEditCellClick(); };
    miDeleteCell.OnClick = [this] { miDeleteCellClick(); };

    FCellMenu = new TPopupList(FSurface, QStringLiteral("FCellMenuBack"), QStringLiteral("FCellMenuList"),
                               CellMenuCorner, CellMenuPoints);
    FCellMenu->SetCloseReach(CellMenuReach);
    FFrame->RouteMouseDown(FCellMenu);
    FFrame->RouteMouseDown(FCellMenu->List());

    grdEntries->SetMouseDownHandler(
        [this](Qt::MouseButton button, QPoint point) { grdEntriesMouseDown(button, point); });
}

void TMainForm::grdEntriesMouseDown(Qt::MouseButton button, QPoint point) {
    if (button != Qt::RightButton)
        return;
    NoteActivity();
    CommitPendingEdit();
    FLanguageSelector->CloseMenu();
    int col = 0;
    int row = 0;
    if (!grdEntries->CellAt(point, col, row) || !FEntries.IsEditableRow(row))
        return;
    grdEntries->FocusCell(col, grdEntries->Row());
    grdEntries->FocusCell(grdEntries->Col(), row);
    ShowCellMenu(FSurface->mapFromGlobal(grdEntries->mapToGlobal(point)));
}

void TMainForm::UpdateCellMenuItems() {
    const int col = grdEntries->Col();
    const int row = grdEntries->Row();
    const bool hasValue = !IsBlankText(FEntries.CellValue(col, row));
    const bool updatedColumn = col == TEntryTable::UpdatedColumn;
    QString copyKey = QStringLiteral("copy");
    if (col == TEntryTable::PasswordColumn)
        copyKey = QStringLiteral("copyPassword");
    else if (col == TEntryTable::LoginColumn)
        copyKey = QStringLiteral("copyLogin");
    miCopyCell.Caption = Translate(copyKey);
    miCopyCell.Enabled = hasValue;
    miEditCell.Caption = Translate(QStringLiteral("edit"));
    miEditCell.Enabled = FEntries.IsDataRow(row) && !updatedColumn;
    miDeleteCell.Caption = Translate(QStringLiteral("delete"));
    miDeleteCell.Enabled = hasValue && !updatedColumn;
}

void TMainForm::ShowCellMenu(QPoint point) {
    UpdateCellMenuItems();
    FCellMenu->SetItems({miCopyCell, miEditCell, miDeleteCell});
    // Not moved to stay inside the window: near an edge the surface cuts it off.
    FCellMenu->Place(point, CellMenuWidth);
    FCellMenu->Open();
}

void TMainForm::HideCellMenu() {
    FCellMenu->Close();
}

void TMainForm::miCopyCellClick() {
    NoteActivity();
    CopyCurrentCell();
}

void TMainForm::miEditCellClick() {
    NoteActivity();
    if (grdEntries->Col() == TEntryTable::UpdatedColumn)
        return;
    grdEntries->setFocus();
    grdEntries->OpenEditor(false);
}

void TMainForm::miDeleteCellClick() {
    NoteActivity();
    CommitPendingEdit();
    ClearCurrentCell();
}

void TMainForm::ClearCurrentCell() {
    const int row = grdEntries->Row();
    if (!FEntries.ClearCell(grdEntries->Col(), row))
        return;
    DiscardPendingEdit();
    InvalidateGridRow(row);
    ClearStatus();
}
