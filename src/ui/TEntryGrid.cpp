// The entry grid's geometry, focus, scrolling and in-place editor.
#include "TEntryGrid.h"

#include "TCanvas.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include <algorithm>

// The editor is a hidden child that only OpenEditor shows. Its textEdited signal writes every
// keystroke into the cell through ReportEditText, and the event filter lets the grid see the
// editor's keys before the line edit does. paintEvent fills the whole area itself, so Qt need not
// clear the background.
TEntryGrid::TEntryGrid(TEntryTable &table, QWidget *parent) : QWidget(parent), FTable(table) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    FEditor = new QLineEdit(this);
    FEditor->setFrame(false);
    FEditor->hide();
    FEditor->installEventFilter(this);
    connect(FEditor, &QLineEdit::textEdited, this, &TEntryGrid::ReportEditText);
}

int TEntryGrid::RowCount() const {
    return FTable.RowCount();
}

void TEntryGrid::SetColWidth(int col, int width) {
    // at() throws for a column outside the table. The editor is moved because a width change
    // shifts every cell to its right.
    FColWidths.at(col) = std::max(0, width);
    PlaceEditor();
    update();
}

void TEntryGrid::SetDefaultRowHeight(int height) {
    // At least 1, because CellAt and VisibleDataRows divide by this height.
    FDefaultRowHeight = std::max(1, height);
    update();
}

void TEntryGrid::SetHeaderRowHeight(int height) {
    FHeaderRowHeight = std::max(0, height);
    update();
}

bool TEntryGrid::FocusCell(int col, int row) {
    // Out-of-range moves are clamped rather than refused, so the header row never takes the focus.
    // For example, Up on the first data row clamps back to the same cell and returns true without
    // asking SelectCell.
    col = std::clamp(col, 0, TEntryTable::ColumnCount - 1);
    row = std::clamp(row, TEntryTable::FixedRows, FTable.SpacerRow());
    if (col == FCol && row == FRow)
        return true;
    // A refusal leaves the focus, the scroll position and any open editor as they were.
    if (FSelectCell && !FSelectCell(col, row))
        return false;
    // The editor is closed before FCol and FRow change, so its final ReportEditText still writes
    // into the cell it was opened on.
    if (EditorOpen())
        CloseEditor();
    FCol = col;
    FRow = row;
    ScrollToFocus();
    update();
    return true;
}

QRect TEntryGrid::CellRect(int col, int row) const {
    int left = 0;
    for (int c = 0; c < col; ++c)
        left += FColWidths.at(c);
    // Data rows are placed relative to FTopRow, so rows scrolled above it get a top inside or
    // above the header. For example, with a header of 24, rows of 24 and FTopRow 3, row 5 starts
    // at 24 + 2 * 24 = 72.
    const int top = row == 0 ? 0 : FHeaderRowHeight + (row - FTopRow) * FDefaultRowHeight;
    return {left, top, FColWidths.at(col), RowHeight(row)};
}

bool TEntryGrid::CellAt(QPoint point, int &col, int &row) const {
    if (point.x() < 0 || point.y() < 0)
        return false;
    int right = 0;
    col = -1;
    for (int c = 0; c < TEntryTable::ColumnCount && col < 0; ++c) {
        right += FColWidths.at(c);
        if (point.x() < right)
            col = c;
    }
    if (col < 0)
        return false;
    // This inverts CellRect. With the same sizes, y = 80 gives 3 + 56 / 24 = row 5. A hit in the
    // header gives row 0, which callers reject with IsDataRow.
    row = point.y() < FHeaderRowHeight ? 0 : FTopRow + (point.y() - FHeaderRowHeight) / FDefaultRowHeight;
    return row < RowCount();
}

bool TEntryGrid::EditorOpen() const {
    return FEditor->isVisible();
}

void TEntryGrid::OpenEditor(bool selectAll) {
    // Nothing happens when editing is off, the row is not editable, or the editor is already open.
    if (!FEditingEnabled || !FTable.IsEditableRow(FRow) || EditorOpen())
        return;
    QString text = FTable.Cell(FCol, FRow);
    // The owner may replace the text the editor starts with.
    if (FGetEditText)
        FGetEditText(FCol, FRow, text);
    // The editor takes the grid's font and palette so it looks like the cell beneath it.
    FEditor->setFont(font());
    FEditor->setPalette(palette());
    FEditor->setText(text);
    PlaceEditor();
    FEditor->show();
    FEditor->setFocus();
    if (selectAll)
        FEditor->selectAll();
    else
        FEditor->end(false);
}

void TEntryGrid::CloseEditor() {
    if (!EditorOpen())
        return;
    const QString text = FEditor->text();
    // Focus is read before hide(), which moves it away. The grid takes the focus back only if the
    // editor had it, so focus held by another widget is left alone.
    const bool hadFocus = FEditor->hasFocus();
    FEditor->hide();
    // Closing reports the final text once more, so the edit counts even without typing.
    ReportEditText(text);
    FEditor->clear();
    if (hadFocus)
        setFocus();
}

void TEntryGrid::ReportEditText(const QString &text) {
    // The table is written first, so the SetEditText handler already sees the new value in it.
    FTable.SetCell(FCol, FRow, text);
    if (FSetEditText)
        FSetEditText(FCol, FRow, text);
    update();
}

void TEntryGrid::ScrollToFocus() {
    // Scrolls only as far as needed. For example, with 5 visible rows, FTopRow 1 and FRow 7,
    // FTopRow becomes 7 - 5 + 1 = 3.
    if (FRow < FTopRow)
        FTopRow = FRow;
    else if (FRow >= FTopRow + VisibleDataRows())
        FTopRow = FRow - VisibleDataRows() + 1;
    PlaceEditor();
}

void TEntryGrid::PlaceEditor() {
    if (FEditor)
        FEditor->setGeometry(CellRect(FCol, FRow));
}

int TEntryGrid::VisibleDataRows() const {
    // At least 1, so a grid too short for one row still scrolls to the focused row.
    return std::max(1, (height() - FHeaderRowHeight) / FDefaultRowHeight);
}

void TEntryGrid::paintEvent(QPaintEvent *) {
    TCanvas canvas(this);
    canvas.Brush.Color = palette().color(QPalette::Window);
    canvas.FillRect(0, 0, width(), height());
    if (!FDrawCell)
        return;
    // The header row is painted first, then data rows from FTopRow until one starts below the
    // bottom edge.
    auto paintRow = [&](int row) {
        for (int col = 0; col < TEntryTable::ColumnCount; ++col)
            FDrawCell(canvas, col, row, CellRect(col, row));
    };
    paintRow(0);
    for (int row = FTopRow; row < RowCount() && CellRect(0, row).top() < height(); ++row)
        paintRow(row);
}

void TEntryGrid::mousePressEvent(QMouseEvent *event) {
    // The grid takes the focus even when the click misses every cell.
    setFocus();
    int col = 0;
    int row = 0;
    if (event->button() != Qt::LeftButton || !CellAt(event->position().toPoint(), col, row) || !FTable.IsDataRow(row))
        return;
    // A click on the focused cell opens the editor with its text selected; a click elsewhere only
    // moves the focus.
    if (col == FCol && row == FRow)
        OpenEditor(true);
    else
        FocusCell(col, row);
}

void TEntryGrid::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void TEntryGrid::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Left:
        FocusCell(FCol - 1, FRow);
        return;
    case Qt::Key_Right:
        FocusCell(FCol + 1, FRow);
        return;
    case Qt::Key_Up:
        FocusCell(FCol, FRow - 1);
        return;
    case Qt::Key_Down:
        FocusCell(FCol, FRow + 1);
        return;
    case Qt::Key_PageUp:
        FocusCell(FCol, FRow - VisibleDataRows());
        return;
    case Qt::Key_PageDown:
        // PageDown stops at LastEditableRow, while arrow keys may still reach the spacer row
        // through FocusCell's clamp.
        FocusCell(FCol, std::min(FRow + VisibleDataRows(), FTable.LastEditableRow()));
        return;
    case Qt::Key_Home:
        FocusCell(0, FRow);
        return;
    case Qt::Key_End:
        FocusCell(TEntryTable::ColumnCount - 1, FRow);
        return;
    case Qt::Key_F2:
        OpenEditor(false);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OpenEditor(true);
        return;
    default:
        break;
    }
    // Backspace counts as typing. Ctrl combinations fall through to the base handler.
    const bool typesText =
        !event->text().isEmpty() && (event->text().at(0).isPrint() || event->key() == Qt::Key_Backspace);
    if (typesText && !(event->modifiers() & Qt::ControlModifier)) {
        // The first typed character opens the editor and replaces the cell's text.
        OpenEditor(true);
        if (EditorOpen()) {
            // The key is re-sent as a copy to the opened editor, so the typed character replaces
            // the selected text.
            QKeyEvent forwarded(event->type(), event->key(), event->modifiers(), event->text());
            QCoreApplication::sendEvent(FEditor, &forwarded);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TEntryGrid::wheelEvent(QWheelEvent *event) {
    const int steps = event->angleDelta().y();
    // Each wheel event moves the focus by one row, whatever the size of the delta. Moving down
    // needs a data row below; moving up stops at the first data row.
    if (steps < 0 && FTable.IsDataRow(FRow + 1))
        FocusCell(FCol, FRow + 1);
    else if (steps > 0 && FRow > TEntryTable::FixedRows)
        FocusCell(FCol, FRow - 1);
    // The wheel event is accepted so it does not scroll a parent widget.
    event->accept();
}

void TEntryGrid::resizeEvent(QResizeEvent *) {
    // A new height changes VisibleDataRows, so the focused row is brought back into view.
    ScrollToFocus();
}

bool TEntryGrid::eventFilter(QObject *watched, QEvent *event) {
    // Only key presses aimed at the editor are intercepted; everything else goes to the base
    // filter.
    if (watched != FEditor || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    switch (keyEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        CloseEditor();
        return true;
    case Qt::Key_Escape:
        // Escape neither closes the editor nor restores the old text.
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Vertical keys move the focus from inside the editor, and FocusCell closes it, which
        // commits its text.
        keyPressEvent(keyEvent);
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
