// The entry grid's geometry, focus, scrolling, painting and in-place editor.
#include "TEntryGrid.h"

#include "TCanvas.h"
#include "TSecretCellEditor.h"
#include "WipeText.h"

#include <QAccessible>

#include <algorithm>
#include <limits>

TEntryGrid::TEntryGrid(TEntryTable &table, QWidget *parent) : QWidget(parent), FTable(table) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    FPlainEditor = NewEditor(new QLineEdit(this));
    FSecretEditor = NewEditor(new TSecretCellEditor(this));
    FEditor = FPlainEditor;
    connect(&FTable, &TEntryTable::rowCountChanged, this, &TEntryGrid::AnnounceRowCountChange);
    connect(&FTable, &TEntryTable::tidied, this, &TEntryGrid::KeepFocusInEditableRows);
}

QLineEdit *TEntryGrid::NewEditor(QLineEdit *editor) {
    editor->setFrame(false);
    // Qt's default of 32,767 characters would cut a longer Site or Password on its way
    // through the editor; the document holds any length.
    editor->setMaxLength(std::numeric_limits<int>::max());
    // Its own menu would copy a password without the clipboard hints.
    editor->setContextMenuPolicy(Qt::NoContextMenu);
    editor->hide();
    editor->installEventFilter(this);
    connect(editor, &QLineEdit::textEdited, this, &TEntryGrid::ReportEditText);
    return editor;
}

QString TEntryGrid::SpokenText(int col, int row) const {
    return FSpokenText ? FSpokenText(col, row) : QString();
}

TEntryGrid::~TEntryGrid() {
    WipeText(FEditStartText);
}

int TEntryGrid::RowCount() const {
    return FTable.RowCount();
}

void TEntryGrid::SetColWidth(int col, int width) {
    FColWidths.at(col) = std::max(0, width);
    PlaceEditor();
    update();
}

void TEntryGrid::SetDefaultRowHeight(int height) {
    FDefaultRowHeight = std::max(1, height);
    update();
    emit viewChanged();
}

void TEntryGrid::SetHeaderRowHeight(int height) {
    FHeaderRowHeight = std::max(0, height);
    update();
    emit viewChanged();
}

void TEntryGrid::SetBottomInset(int pixels) {
    pixels = std::max(0, pixels);
    if (pixels == FBottomInset)
        return;
    FBottomInset = pixels;
    ScrollToFocus();
    emit viewChanged();
}

int TEntryGrid::RowBandHeight() const {
    return height() - FHeaderRowHeight - FBottomInset;
}

int TEntryGrid::PageRows() const {
    return std::max(1, RowBandHeight() / FDefaultRowHeight);
}

int TEntryGrid::MaxTopRow() const {
    const int band = RowBandHeight();
    if (band <= 0)
        return FirstTopRow();
    // A row partly in view counts as shown: the last row may be cut by the band's end.
    const int shown = std::max(1, (band + FDefaultRowHeight - 1) / FDefaultRowHeight);
    return std::max(FirstTopRow(), RowCount() - shown);
}

void TEntryGrid::ClampTopRow() {
    if (RowCount() <= TEntryTable::FixedRows || FDefaultRowHeight <= 0)
        return;
    // Rows under the footer band do not count as in view.
    if (RowBandHeight() > 0 && TopRow() > MaxTopRow())
        SetTopRow(MaxTopRow());
}

void TEntryGrid::SetTopRow(int row) {
    row = std::clamp(row, TEntryTable::FixedRows, std::max(TEntryTable::FixedRows, FTable.SpacerRow()));
    if (row == FTopRow)
        return;
    FTopRow = row;
    PlaceEditor();
    update();
    emit viewChanged();
}

bool TEntryGrid::FocusCell(int col, int row) {
    col = std::clamp(col, 0, TEntryTable::ColumnCount - 1);
    row = std::clamp(row, TEntryTable::FixedRows, FTable.SpacerRow());
    if (col == FCol && row == FRow)
        return true;
    if (FSelectCell && !FSelectCell(col, row))
        return false;
    if (EditorOpen())
        CloseEditor();
    // The focused cell is drawn apart from its row, also when only the column changes.
    InvalidateRow(FRow);
    FCol = col;
    FRow = row;
    InvalidateRow(FRow);
    ScrollToFocus();
    AnnounceFocusedCell();
    return true;
}

void TEntryGrid::FocusColumnThenRow(int col, int row) {
    FocusCell(col, FRow);
    FocusCell(FCol, row);
}

void TEntryGrid::GoToCell(int col, int row) {
    FocusColumnThenRow(col, row);
    setFocus();
}

void TEntryGrid::KeepFocusInEditableRows() {
    if (FTable.IsEditableRow(FRow))
        return;
    // A tidy-up may have removed the focused row or made it the spacer row, where no key
    // could move the focus any more.
    FocusCell(FCol, std::clamp(FRow, TEntryTable::FixedRows, FTable.LastFocusRow()));
}

int TEntryGrid::AccessibleIndexOf(int col, int row) const {
    if (col < 0 || col >= TEntryTable::ColumnCount || row < 0 || row > FTable.LastEditableRow())
        return -1;
    return (row == 0 ? 0 : row - TEntryTable::FixedRows + 1) * TEntryTable::ColumnCount + col;
}

void TEntryGrid::AnnounceFocusedCell() {
    if (!QAccessible::isActive() || !hasFocus())
        return;
    const int index = AccessibleIndexOf(FCol, FRow);
    if (index < 0)
        return;
    QAccessibleEvent focused(this, QAccessible::Focus);
    focused.setChild(index);
    QAccessible::updateAccessibility(&focused);
}

void TEntryGrid::AnnounceRowCountChange() {
    emit viewChanged();
    if (!QAccessible::isActive())
        return;
    QAccessibleTableModelChangeEvent changed(this, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&changed);
}

void TEntryGrid::InvalidateRow(int row) {
    if (row < 0 || row >= RowCount())
        return;
    const QRect cell = CellRect(0, row);
    update(0, cell.top(), width(), cell.height());
}

QRect TEntryGrid::CellRect(int col, int row) const {
    int left = 0;
    for (int c = 0; c < col; ++c)
        left += FColWidths.at(c);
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
    row = point.y() < FHeaderRowHeight ? 0 : FTopRow + (point.y() - FHeaderRowHeight) / FDefaultRowHeight;
    return row < RowCount();
}

bool TEntryGrid::EditorOpen() const {
    return FEditor->isVisible();
}

void TEntryGrid::OpenEditor(bool selectAll) {
    if (!FEditingEnabled || !FTable.IsEditableRow(FRow) || EditorOpen())
        return;
    // Never edit a cell the user cannot see.
    ScrollToFocus();
    QString text = FTable.Cell(FCol, FRow);
    if (FGetEditText)
        FGetEditText(FCol, FRow, text);
    FEditor = FCol == FSecretColumn ? FSecretEditor : FPlainEditor;
    FEditorOpening = true;
    // Named by its column, as a screen reader introduces a field.
    FEditor->setAccessibleName(SpokenText(FCol, 0));
    FEditor->setFont(font());
    FEditor->setPalette(palette());
    FEditor->setText(text);
    FEditStartText = std::move(text);
    // Text, selection and caret are settled before the focus arrives, so that a screen
    // reader's first word of the editor is its focus, with its name and text.
    if (selectAll)
        FEditor->selectAll();
    else
        FEditor->end(false);
    PlaceEditor();
    FEditor->show();
    FEditor->setFocus();
    FEditorOpening = false;
}

void TEntryGrid::CloseEditor() {
    if (!EditorOpen())
        return;
    const QString text = FEditor->text();
    // The grid takes the focus back before the editor goes: hiding the focused editor
    // would pass the focus on to the next control of the window first, and a screen reader
    // hears the emptying of an editor that has the focus as a deletion.
    if (FEditor->hasFocus())
        setFocus();
    FEditor->hide();
    // Closing reports the final text once more, so the edit counts even without typing.
    ReportEditText(text);
    WipeText(FEditStartText);
    FEditor->clear();
}

void TEntryGrid::ReportEditText(const QString &text) {
    emit editTextChanged(FCol, FRow, text);
    InvalidateRow(FRow);
}

void TEntryGrid::ScrollToFocus() {
    const int oldTop = FTopRow;
    if (FRow < FTopRow)
        FTopRow = FRow;
    else if (FRow >= FTopRow + PageRows())
        FTopRow = FRow - PageRows() + 1;
    PlaceEditor();
    if (FTopRow != oldTop) {
        update();
        emit viewChanged();
    }
}

void TEntryGrid::PlaceEditor() {
    if (FEditor)
        FEditor->setGeometry(CellRect(FCol, FRow));
}

void TEntryGrid::paintEvent(QPaintEvent *) {
    TCanvas canvas(this);
    canvas.Brush.Color = palette().color(QPalette::Window);
    canvas.FillRect(0, 0, width(), height());
    if (!FDrawCell)
        return;
    auto paintRow = [&](int row) {
        for (int col = 0; col < TEntryTable::ColumnCount; ++col)
            FDrawCell(canvas, col, row, CellRect(col, row));
    };
    paintRow(0);
    for (int row = FTopRow; row < RowCount() && CellRect(0, row).top() < height(); ++row)
        paintRow(row);
}

void TEntryGrid::resizeEvent(QResizeEvent *) {
    ScrollToFocus();
    emit viewChanged();
}
