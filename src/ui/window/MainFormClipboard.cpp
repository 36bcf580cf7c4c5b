// Copying a cell of the entry grid: the grid's copy key, the cell menu's copy and the
// editor's own copy all go through the clipboard guard, a password as a secret.
#include "uMainForm.h"

#include "BlankText.h"
#include "TClipboardGuard.h"
#include "TEntryGrid.h"
#include "TTableArea.h"
#include "TTableBand.h"
#include "uLocale.h"

void TMainForm::CopyCurrentCell() {
    const int col = grdEntries->Col();
    const QString value = FEntries.CellValue(col, grdEntries->Row());
    if (IsBlankText(value))
        return;
    FClipboard->Put(value, col == TEntryTable::PasswordColumn);
    FTableArea->Band().Announce(Translate(QStringLiteral("copied")));
}

void TMainForm::grdEntriesEditorCopy(int col, const QString &text) {
    FClipboard->Put(text, col == TEntryTable::PasswordColumn);
}
