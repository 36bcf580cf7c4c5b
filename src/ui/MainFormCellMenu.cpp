// The cell menu: a right press on a data cell focuses it and opens a small painted menu
// with three commands for that cell (copy its value, edit it, clear it), filled from the
// items miCopyCell, miEditCell and miDeleteCell.
#include "uMainForm.h"

#include "BlankText.h"
#include "OutlinedPanel.h"
#include "TCanvas.h"
#include "TEntryGrid.h"
#include "TOwnerDrawList.h"
#include "TPaintBox.h"
#include "TPanel.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QFontMetrics>

namespace {

constexpr int CellMenuWidth = 184;
constexpr int CellMenuItemHeight = 30;
// The list sits inside the back, this far below its top edge and this far from its sides.
constexpr int CellMenuPadding = 8;
constexpr int CellMenuBorder = 1;
constexpr int CellMenuCorner = 24;
constexpr int CellMenuTextInset = 14;

} // namespace

void TMainForm::BuildCellMenu() {
    miCopyCell.OnClick = [this] { miCopyCellClick(); };
    miEditCell.OnClick = [this] { miEditCellClick(); };
    miDeleteCell.OnClick = [this] { miDeleteCellClick(); };

    FCellMenuBack = new TPaintBox(FSurface);
    FCellMenuBack->setObjectName(QStringLiteral("FCellMenuBack"));
    FCellMenuBack->SetPaintHandler([this](TPaintBox &box, TCanvas &canvas) { CellMenuBackPaint(box, canvas); });
    FCellMenuBack->hide();

    FCellMenuList = new TOwnerDrawList(FSurface);
    FCellMenuList->setObjectName(QStringLiteral("FCellMenuList"));
    FCellMenuList->SetItemHeight(CellMenuItemHeight);
    QPalette listPalette = FCellMenuList->palette();
    listPalette.setColor(QPalette::Window, ThemeBackground);
    FCellMenuList->setPalette(listPalette);
    FCellMenuList->setFont(ThemeFont(ThemeFace, 10));
    FCellMenuList->SetDrawItemHandler(
        [this](TCanvas &canvas, int index, const QRect &rect) { CellMenuListDrawItem(canvas, index, rect); });
    connect(FCellMenuList, &TOwnerDrawList::mouseMoved, this, &TMainForm::CellMenuListMouseMove);
    connect(FCellMenuList, &TOwnerDrawList::mouseLeft, this, &TMainForm::CellMenuListMouseLeave);
    connect(FCellMenuList, &TOwnerDrawList::clicked, this, &TMainForm::CellMenuListClick);
    FCellMenuList->hide();
    RouteMouseDown(FCellMenuBack);
    RouteMouseDown(FCellMenuList);

    grdEntries->SetMouseDownHandler(
        [this](Qt::MouseButton button, QPoint point) { grdEntriesMouseDown(button, point); });
}

void TMainForm::grdEntriesMouseDown(Qt::MouseButton button, QPoint point) {
    if (button != Qt::RightButton)
        return;
    NoteActivity();
    CommitPendingEdit();
    HideLanguageMenu();
    int col = 0;
    int row = 0;
    if (!grdEntries->CellAt(point, col, row) || row <= 0 || row >= FEntries.RowCount() - 1)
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
    miEditCell.Enabled = row > 0 && !updatedColumn;
    miDeleteCell.Caption = Translate(QStringLiteral("delete"));
    miDeleteCell.Enabled = hasValue && !updatedColumn;
}

void TMainForm::ShowCellMenu(QPoint point) {
    if (!FCellMenuBack || !FCellMenuList)
        return;
    UpdateCellMenuItems();
    FCellMenuCopyEnabled = miCopyCell.Enabled;
    FCellMenuEditEnabled = miEditCell.Enabled;
    FCellMenuDeleteEnabled = miDeleteCell.Enabled;
    FCellMenuList->SetItems({miCopyCell.Caption, miEditCell.Caption, miDeleteCell.Caption});
    const int listHeight = int(FCellMenuList->Items().size()) * FCellMenuList->ItemHeight();
    // Not moved to stay inside the window: near an edge the surface cuts it off.
    FCellMenuBack->setGeometry(point.x(), point.y(), CellMenuWidth, listHeight + 2 * CellMenuPadding);
    FCellMenuList->setGeometry(point.x() + CellMenuBorder, point.y() + CellMenuPadding,
                               CellMenuWidth - 2 * CellMenuBorder, listHeight);
    FCellMenuList->SetItemIndex(-1);
    FCellMenuBack->show();
    FCellMenuList->show();
    FCellMenuBack->raise();
    FCellMenuList->raise();
}

void TMainForm::HideCellMenu() {
    if (FCellMenuBack)
        FCellMenuBack->hide();
    if (FCellMenuList)
        FCellMenuList->hide();
}

void TMainForm::CellMenuBackPaint(TPaintBox &box, TCanvas &canvas) {
    PaintOutlinedPanel(canvas, box.width(), box.height(), ThemeControl, CellMenuCorner);
}

void TMainForm::CellMenuListDrawItem(TCanvas &canvas, int index, const QRect &rect) {
    canvas.Brush.Color = index == FCellMenuList->ItemIndex() ? ThemeSelection : ThemeControl;
    canvas.FillRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
    const std::array<bool, 3> enabled{FCellMenuCopyEnabled, FCellMenuEditEnabled, FCellMenuDeleteEnabled};
    canvas.Font = ThemeFont(ThemeFace, 10);
    canvas.FontColor = index < int(enabled.size()) && enabled.at(index) ? ThemeText : ThemeDisabledText;
    const QRect textBox = rect.adjusted(CellMenuTextInset, 0, -CellMenuTextInset, 0);
    const QString shown =
        QFontMetrics(canvas.Font)
            .elidedText(FCellMenuList->Items().value(index), Qt::ElideRight, std::max(0, textBox.width()));
    canvas.TextRect(textBox, shown, Qt::AlignLeft | Qt::AlignVCenter);
}

void TMainForm::CellMenuListMouseMove(QPoint point) {
    FCellMenuList->SetItemIndex(FCellMenuList->IndexAt(point));
}

void TMainForm::CellMenuListMouseLeave() {
    HideCellMenu();
}

void TMainForm::CellMenuListClick() {
    switch (FCellMenuList->ItemIndex()) {
    case 0:
        if (FCellMenuCopyEnabled)
            miCopyCell.Click();
        break;
    case 1:
        if (FCellMenuEditEnabled)
            miEditCell.Click();
        break;
    case 2:
        if (FCellMenuDeleteEnabled)
            miDeleteCell.Click();
        break;
    default:
        break;
    }
    HideCellMenu();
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
