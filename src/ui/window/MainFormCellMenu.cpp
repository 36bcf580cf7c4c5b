// Commands on the focused cell, in the window: a right press on a data cell focuses it
// and opens the menu (TCellMenu), and the window runs the command chosen in it; copying a
// cell (the grid's copy key, the menu's copy and the editor's own copy) goes through the
// clipboard guard, a password as a secret.
#include "uMainForm.h"

#include "BlankText.h"
#include "PasswordGenerator.h"
#include "ScopedWipe.h"
#include "TCellMenu.h"
#include "TClipboardGuard.h"
#include "TEntryEditor.h"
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

// The menu lives on FSurface, which is why the grid point is mapped into FSurface coordinates
// before opening it. The back and its list are separate sibling widgets, so each one is routed to
// the frame.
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

// A pending edit is committed and the language menu closed for any right press, even one that
// misses a cell. The pressed cell is focused before the menu opens, because the menu's commands
// act on the grid's current column and row.
void TMainForm::grdEntriesMouseDown(Qt::MouseButton button, QPoint point) {
    if (button != Qt::RightButton)
        return;
    FEntryEditor->CommitPendingEdit();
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

// The updated column is never opened for editing from the menu.
void TMainForm::miEditCellClick() {
    NoteActivity();
    if (grdEntries->Col() == TEntryTable::UpdatedColumn)
        return;
    grdEntries->setFocus();
    grdEntries->OpenEditor(false);
}

// The status is cleared and the clearing announced only when ClearCurrentCell reports that a cell
// was cleared.
void TMainForm::miDeleteCellClick() {
    NoteActivity();
    FEntryEditor->CommitPendingEdit();
    if (!FEntryEditor->ClearCurrentCell())
        return;
    ClearStatus();
    FTableArea->Band().Announce(Translate(QStringLiteral("cellCleared")));
}

// Checked again here: the command runs only on an editable row's password column, whatever the
// grid's cursor is at now.
void TMainForm::miGeneratePasswordClick() {
    NoteActivity();
    FEntryEditor->CommitPendingEdit();
    const int row = grdEntries->Row();
    if (!FEntries.IsEditableRow(row) || grdEntries->Col() != TEntryTable::PasswordColumn)
        return;
    QByteArray generated;
    QString errorText;
    if (!GeneratePassword(PasswordRules{}, generated, errorText)) {
        ShowMessageDialog(Translate(QStringLiteral("appTitle")), errorText);
        return;
    }
    // The generated bytes are wiped once converted, and the text once stored in the row. The row's
    // stamp is refreshed and the row repainted only after the new password is in place.
    QString password = QString::fromLatin1(generated);
    WipeBytes(generated);
    FEntries.SetRowPassword(row, password);
    WipeText(password);
    FEntries.RefreshStamp(row);
    grdEntries->InvalidateRow(row);
    ClearStatus();
    grdEntries->setFocus();
    FTableArea->Band().Announce(Translate(QStringLiteral("passwordGenerated")));
}

// A blank value is neither copied nor announced. The second argument to Put marks a password cell,
// so it is copied as a secret.
void TMainForm::CopyCurrentCell() {
    const int col = grdEntries->Col();
    const QString value = FEntries.CellValue(col, grdEntries->Row());
    if (IsBlankText(value))
        return;
    FClipboard->Put(value, col == TEntryTable::PasswordColumn);
    FTableArea->Band().Announce(Translate(QStringLiteral("copied")));
}

// The editor's own copy goes through the same guard, with the same password-column test.
void TMainForm::grdEntriesEditorCopy(int col, const QString &text) {
    FClipboard->Put(text, col == TEntryTable::PasswordColumn);
}
