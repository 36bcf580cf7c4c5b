// The cell menu; see TCellMenu.h.
#include "TCellMenu.h"

#include "BlankText.h"
#include "TEntryGrid.h"
#include "TPopupList.h"
#include "uLocale.h"

#include <algorithm>

namespace {

constexpr int CellMenuWidth = 184;
constexpr int CellMenuCorner = 24;
constexpr int CellMenuPoints = 10;
// The menu stays open while the pointer wanders this far beyond its edge.
constexpr int CellMenuReach = 18;

} // namespace

TCellMenu::TCellMenu(QWidget *surface, TEntryGrid *grid, const TEntryTable &table)
    : QObject(surface), FGrid(grid), FTable(table) {
    miCopyCell.OnClick = [this] { emit copyChosen(); };
    miEditCell.OnClick = [this] { emit editChosen(); };
    miDeleteCell.OnClick = [this] { emit deleteChosen(); };
    miGeneratePassword.OnClick = [this] { emit generatePasswordChosen(); };
    FList = new TPopupList(surface, QStringLiteral("FCellMenuBack"), QStringLiteral("FCellMenuList"), CellMenuCorner,
                           CellMenuPoints);
    FList->SetCloseReach(CellMenuReach);
}

void TCellMenu::ApplyLanguage() {
    UpdateCellMenuItems();
    FList->setAccessibleName(Translate(QStringLiteral("cellActions")));
}

void TCellMenu::UpdateCellMenuItems() {
    const int col = FGrid->Col();
    const int row = FGrid->Row();
    const bool hasValue = !IsBlankText(FTable.CellValue(col, row));
    const bool updatedColumn = col == TEntryTable::UpdatedColumn;
    QString copyKey = QStringLiteral("copy");
    if (col == TEntryTable::PasswordColumn)
        copyKey = QStringLiteral("copyPassword");
    else if (col == TEntryTable::LoginColumn)
        copyKey = QStringLiteral("copyLogin");
    miCopyCell.Caption = Translate(copyKey);
    miCopyCell.Enabled = hasValue;
    miEditCell.Caption = Translate(QStringLiteral("edit"));
    miEditCell.Enabled = FTable.IsDataRow(row) && !updatedColumn;
    miDeleteCell.Caption = Translate(QStringLiteral("delete"));
    miDeleteCell.Enabled = hasValue && !updatedColumn;
    miGeneratePassword.Caption = Translate(QStringLiteral("generatePassword"));
    miGeneratePassword.Enabled = FTable.IsEditableRow(row);
}

QList<TMenuItem> TCellMenu::ItemsForFocusedCell() {
    UpdateCellMenuItems();
    QList<TMenuItem> items{miCopyCell, miEditCell, miDeleteCell};
    // Beyond the three cell commands: making strong passwords is what a vault is for.
    if (FGrid->Col() == TEntryTable::PasswordColumn)
        items << miGeneratePassword;
    return items;
}

void TCellMenu::OpenAt(QPoint point, int highlighted) {
    FList->SetItems(ItemsForFocusedCell());
    // Not moved to stay inside the window: near an edge the surface cuts it off.
    FList->Place(point, CellMenuWidth);
    FList->Open(highlighted);
}

void TCellMenu::OpenForFocusedCell() {
    const int row = FGrid->Row();
    if (!FTable.IsEditableRow(row))
        return;
    const QRect cell = FGrid->CellRect(FGrid->Col(), row);
    QWidget *surface = FList->parentWidget();
    // Lit on the first command the cell allows, not on a greyed one.
    const QList<TMenuItem> items = ItemsForFocusedCell();
    const auto enabled = std::find_if(items.begin(), items.end(), [](const TMenuItem &item) { return item.Enabled; });
    OpenAt(surface->mapFromGlobal(FGrid->mapToGlobal(cell.bottomLeft())),
           enabled == items.end() ? -1 : int(enabled - items.begin()));
}

void TCellMenu::Close() {
    FList->Close();
}

void TCellMenu::PointerMovedTo(QPoint point) {
    FList->PointerMovedTo(point);
}
