// The cell menu: a right press on a data cell focuses it and opens a drop-down with the
// commands for that cell (copy its value, edit it, clear it and, for a password, make a
// new one), filled from the items miCopyCell, miEditCell, miDeleteCell and
// miGeneratePassword. The Menu key and Shift+F10 open it under the focused cell.
#include "uMainForm.h"

#include "BlankText.h"
#include "PasswordGenerator.h"
#include "ScopedWipe.h"
#include "TEntryGrid.h"
#include "TLanguageSelector.h"
#include "TOwnerDrawList.h"
#include "TPanel.h"
#include "TPopupList.h"
#include "TWindowFrame.h"
#include "WipeText.h"
#include "uAppDialog.h"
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
    miGeneratePassword.OnClick = [this] { miGeneratePasswordClick(); };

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
    CommitPendingEdit();
    FLanguageSelector->CloseMenu();
    int col = 0;
    int row = 0;
    if (!grdEntries->CellAt(point, col, row) || !FEntries.IsEditableRow(row))
        return;
    grdEntries->FocusColumnThenRow(col, row);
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
    miGeneratePassword.Caption = Translate(QStringLiteral("generatePassword"));
    miGeneratePassword.Enabled = FEntries.IsEditableRow(row);
}

void TMainForm::ShowCellMenuForFocusedCell() {
    const int row = grdEntries->Row();
    if (!FEntries.IsEditableRow(row))
        return;
    FLanguageSelector->CloseMenu();
    const QRect cell = grdEntries->CellRect(grdEntries->Col(), row);
    ShowCellMenu(FSurface->mapFromGlobal(grdEntries->mapToGlobal(cell.bottomLeft())), 0);
}

void TMainForm::ShowCellMenu(QPoint point, int highlighted) {
    UpdateCellMenuItems();
    QList<TMenuItem> items{miCopyCell, miEditCell, miDeleteCell};
    // Beyond the three cell commands: making strong passwords is what a vault is for.
    if (grdEntries->Col() == TEntryTable::PasswordColumn)
        items << miGeneratePassword;
    FCellMenu->SetItems(items);
    // Not moved to stay inside the window: near an edge the surface cuts it off.
    FCellMenu->Place(point, CellMenuWidth);
    FCellMenu->Open(highlighted);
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

void TMainForm::miGeneratePasswordClick() {
    NoteActivity();
    CommitPendingEdit();
    const int row = grdEntries->Row();
    if (!FEntries.IsEditableRow(row) || grdEntries->Col() != TEntryTable::PasswordColumn)
        return;
    QByteArray generated;
    QString errorText;
    if (!GeneratePassword(PasswordRules{}, generated, errorText)) {
        ShowMessageDialog(Translate(QStringLiteral("appTitle")), errorText);
        return;
    }
    QString password = QString::fromLatin1(generated);
    WipeBytes(generated);
    FEntries.SetRowPassword(row, password);
    WipeText(password);
    FEntries.RefreshStamp(row);
    InvalidateGridRow(row);
    ClearStatus();
    grdEntries->setFocus();
}

void TMainForm::ClearCurrentCell() {
    const int row = grdEntries->Row();
    if (!FEntries.ClearCell(grdEntries->Col(), row))
        return;
    DiscardPendingEdit();
    InvalidateGridRow(row);
    ClearStatus();
}
