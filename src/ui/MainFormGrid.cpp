// The entry grid seen from the main window: painting its cells, the two stages of an
// in-place edit (each change recorded at once, committed when the cell is left or a
// command needs a settled table) and the column widths.
#include "uMainForm.h"

#include "TCanvas.h"
#include "TEntryGrid.h"
#include "uTheme.h"

#include <QFontMetrics>
#include <QStyle>

#include <cmath>

// Each cell's background is chosen in order: row 0 is the header, then the grid's current row,
// then alternating stripes. For example, with row 2 current, row 1 gets ThemeTableStripe, row 2
// ThemeSelection and row 3 ThemeTableStripe.
void TMainForm::grdEntriesDrawCell(TCanvas &canvas, int col, int row, const QRect &rect) {
    const bool header = row == 0;
    if (header)
        canvas.Brush.Color = ThemeHeader;
    else if (row == grdEntries->Row())
        canvas.Brush.Color = ThemeSelection;
    else
        canvas.Brush.Color = row % 2 == 1 ? ThemeTableStripe : ThemeTable;
    // QRect::right() and bottom() are the last pixels inside the rectangle, so one is added to
    // each to reach the edge just past the cell.
    canvas.FillRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);

    canvas.Font = ThemeFont(ThemeFace, 11);
    canvas.Font.setBold(header);
    canvas.FontColor = ThemeText;
    // The text is inset 14 px on both sides, plus 22 more on the left for the header and 14 more
    // for data cells of the name column. For example, a cell at x 0 with width 200 gives a header
    // box from 36 to 185, which is 150 wide.
    QRect textBox = rect.adjusted(14, 0, -14, 0);
    if (header)
        textBox.setLeft(textBox.left() + 22);
    else if (col == TEntryTable::NameColumn)
        textBox.setLeft(textBox.left() + 14);
    // Text that does not fit ends in an ellipsis. The width is clamped at 0 because a cell
    // narrower than the 28 px of insets would give a negative width.
    const QString shown =
        QFontMetrics(canvas.Font).elidedText(FEntries.Cell(col, row), Qt::ElideRight, std::max(0, textBox.width()));
    canvas.TextRect(textBox, shown, Qt::AlignLeft | Qt::AlignVCenter);

    // A vertical divider is drawn on the right edge only for columns numbered below UpdatedColumn.
    if (col < TEntryTable::UpdatedColumn) {
        canvas.Pen.Color = ThemeLine;
        canvas.Pen.Width = 1;
        canvas.Line(rect.right(), rect.top(), rect.right(), rect.bottom() + 1);
    }
}

bool TMainForm::grdEntriesSelectCell(int col, int row) {
    // Any recorded edit is committed before every move, including a move that is then refused.
    CommitPendingEdit();
    if (FEntries.IsSpacerRow(row))
        return false; // the spacer row never takes the focus
    // The editor may open on any column but UpdatedColumn, which grdEntriesDblClick also refuses.
    grdEntries->SetEditingEnabled(col != TEntryTable::UpdatedColumn);
    return true;
}

void TMainForm::grdEntriesGetEditText(int col, int row, QString &text) {
    // On data rows, the password editor starts from PasswordForRow instead of the text the grid
    // supplies. Other columns keep the grid's text.
    if (FEntries.IsDataRow(row) && col == TEntryTable::PasswordColumn)
        text = FEntries.PasswordForRow(row);
}

void TMainForm::grdEntriesSetEditText(int col, int row, const QString &text) {
    // Writes the program makes itself run inside InternalUpdateScope, as ApplyLanguage does for
    // the header texts, and are not treated as user edits. Edits on the header or spacer rows are
    // dropped.
    if (FEntries.InInternalGridUpdate() || !FEntries.IsDataRow(row))
        return;
    NoteActivity();
    if (col == TEntryTable::PasswordColumn)
        FEntries.StorePassword(row, text);
    if (col >= TEntryTable::NameColumn && col <= TEntryTable::PasswordColumn)
        FEntries.RefreshStamp(row);
    FPendingEditChange = true;
    FPendingEditRow = row;
}

void TMainForm::grdEntriesDblClick() {
    NoteActivity();
    if (grdEntries->Col() == TEntryTable::UpdatedColumn)
        return;
    grdEntries->OpenEditor(false);
}

void TMainForm::CommitPendingEdit() {
    // The editor is closed first, then whatever grdEntriesSetEditText recorded is settled.
    grdEntries->CloseEditor();
    ApplyPendingEdit();
}

void TMainForm::ApplyPendingEdit() {
    if (FEntries.InInternalGridUpdate() || !FPendingEditChange)
        return;
    NoteActivity();
    // The password is written back through SetRowPassword. If the edit left the row without data,
    // its Updated stamp, which RefreshStamp set while typing, is cleared again. When the row is no
    // longer a data row, the pending state is still discarded.
    if (FEntries.IsDataRow(FPendingEditRow)) {
        FEntries.SetRowPassword(FPendingEditRow, FEntries.PasswordForRow(FPendingEditRow));
        if (!FEntries.RowHasData(FPendingEditRow))
            FEntries.SetCell(TEntryTable::UpdatedColumn, FPendingEditRow, QString());
    }
    DiscardPendingEdit();
    grdEntries->update();
}

void TMainForm::DiscardPendingEdit() {
    FPendingEditChange = false;
    // The value -1 marks that no row is pending.
    FPendingEditRow = -1;
}

void TMainForm::LayoutGridColumns() {
    if (!grdEntries)
        return;
    // The grid is wider than its table area by a scroll bar's width (see LayoutTable).
    const int w = grdEntries->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Below 400 px, the widths from the last layout stay as they are.
    if (w < 400)
        return;
    // Rounded to nearest, ties to even, from extended-precision products.
    auto share = [w](long double fraction) { return static_cast<int>(std::nearbyintl(w * fraction)); };
    // Site, login and password get 33, 24 and 21 percent, and the updated column takes the
    // remainder so the four widths add up to exactly w. For example, w = 610 gives 201, 146, 128
    // and 135.
    const int site = share(0.33L);
    const int login = share(0.24L);
    const int password = share(0.21L);
    grdEntries->SetColWidth(TEntryTable::NameColumn, site);
    grdEntries->SetColWidth(TEntryTable::LoginColumn, login);
    grdEntries->SetColWidth(TEntryTable::PasswordColumn, password);
    grdEntries->SetColWidth(TEntryTable::UpdatedColumn, w - site - login - password);
}
