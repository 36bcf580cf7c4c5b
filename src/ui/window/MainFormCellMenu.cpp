// The cell menu's side in the window: a right press on a data cell focuses it and opens
// the menu (TCellMenu), and the window runs the command chosen in it.
#include "uMainForm.h"

#include "BlankText.h"
#include "PasswordGenerator.h"
#include "ScopedWipe.h"
#include "TCellMenu.h"
#include "TEntryGrid.h"
#include "TLanguageSelector.h"
#include "TOwnerDrawList.h"
#include "TPanel.h"
#include "TPopupList.h"
#include "TTableArea.h"
#include "TTableBand.h"
#include "TWindowFrame.h"
#include "WipeText.h"
#include "uAppDialog.h"
#include "uLocale.h"

void TMainForm::BuildCellMenu() {
    FCellMenu = new TCellMenu(FSurface, grdEntries, FEntries);
    connect(FCellMenu, &TCellMenu::copyChosen, this, &TMainForm::miCopyCellClick);
    connect(FCellMenu, &TCellMenu::editChosen, this, &TMainForm::miEditCellClick);
    connect(FCellMenu, &TCellMenu::deleteChosen, this, &TMainForm::miDeleteCellClick);
    connect(FCellMenu, &TCellMenu::generatePasswordChosen, this, &TMainForm::miGeneratePasswordClick);
    FFrame->RouteMouseDown(FCellMenu->PopupList());
    FFrame->RouteMouseDown(FCellMenu->PopupList()->List());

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
    FCellMenu->OpenAt(FSurface->mapFromGlobal(grdEntries->mapToGlobal(point)));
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
    FTableArea->Band().Announce(Translate(QStringLiteral("passwordGenerated")));
}

void TMainForm::ClearCurrentCell() {
    const int row = grdEntries->Row();
    if (!FEntries.ClearCell(grdEntries->Col(), row))
        return;
    DiscardPendingEdit();
    InvalidateGridRow(row);
    ClearStatus();
    FTableArea->Band().Announce(Translate(QStringLiteral("cellCleared")));
}
