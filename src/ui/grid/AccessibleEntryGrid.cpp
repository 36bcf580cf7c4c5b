// The entry grid for a screen reader; see AccessibleEntryGrid.h.
#include "AccessibleEntryGrid.h"

#include "TEntryGrid.h"
#include "TSecretCellEditor.h"

#include <QKeySequence>
#include <QLineEdit>

namespace {

// Child indexes are laid out row by row, with Columns cells in each row: the header row comes
// first, then the editable rows. While the editor is open it follows as one extra child.
constexpr int Columns = TEntryTable::ColumnCount;

// This counts the grid rows from FixedRows to LastEditableRow, both included; for example, it is 1
// when LastEditableRow equals FixedRows.
int EditableRows(const TEntryGrid &grid) {
    return grid.Table().LastEditableRow() - TEntryTable::FixedRows + 1;
}

QAccessibleInterface *GridInterface(TEntryGrid *grid) {
    return QAccessible::queryAccessibleInterface(grid);
}

} // namespace

TAccessibleEntryGrid::TAccessibleEntryGrid(TEntryGrid *grid) : QAccessibleWidget(grid, QAccessible::Table) {}

// The cell interfaces registered through CellByIndex are deleted here.
TAccessibleEntryGrid::~TAccessibleEntryGrid() {
    ForgetCells();
}

TEntryGrid *TAccessibleEntryGrid::Grid() const {
    return static_cast<TEntryGrid *>(widget());
}

// Only the table interface is added here. Every other type is left to QAccessibleWidget.
void *TAccessibleEntryGrid::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

// The count is one header row plus the editable rows, times Columns.
int TAccessibleEntryGrid::CellCount() const {
    return (EditableRows(*Grid()) + 1) * Columns;
}

int TAccessibleEntryGrid::childCount() const {
    return CellCount() + (Grid()->EditorOpen() ? 1 : 0);
}

// While the editor is open it is the child at index CellCount. Any index outside 0 to CellCount-1
// gives null.
QAccessibleInterface *TAccessibleEntryGrid::child(int index) const {
    if (index == CellCount() && Grid()->EditorOpen())
        return QAccessible::queryAccessibleInterface(Grid()->Editor());
    return index >= 0 && index < CellCount() ? CellByIndex(index) : nullptr;
}

// An interface that has an object counts only when it is the open editor. For a cell, rowIndex is
// -1 on a header, so the role check maps headers to grid row 0, while data rows get FixedRows
// added back.
int TAccessibleEntryGrid::indexOfChild(const QAccessibleInterface *child) const {
    if (!child)
        return -1;
    if (child->object())
        return child->object() == Grid()->Editor() && Grid()->EditorOpen() ? CellCount() : -1;
    const QAccessibleTableCellInterface *cell = const_cast<QAccessibleInterface *>(child)->tableCellInterface();
    if (!cell || cell->table() != this)
        return -1;
    const int row = child->role() == QAccessible::ColumnHeader ? 0 : cell->rowIndex() + TEntryTable::FixedRows;
    return Grid()->AccessibleIndexOf(cell->columnIndex(), row);
}

// x and y are screen coordinates. A point that is on no cell gives null.
QAccessibleInterface *TAccessibleEntryGrid::childAt(int x, int y) const {
    int col = 0;
    int row = 0;
    if (!Grid()->CellAt(Grid()->mapFromGlobal(QPoint(x, y)), col, row))
        return nullptr;
    return child(Grid()->AccessibleIndexOf(col, row));
}

// The editor wins while it holds the focus. The current cell is reported only while the grid
// itself has the focus.
QAccessibleInterface *TAccessibleEntryGrid::focusChild() const {
    if (Grid()->EditorOpen() && Grid()->Editor()->hasFocus())
        return QAccessible::queryAccessibleInterface(Grid()->Editor());
    if (!Grid()->hasFocus())
        return nullptr;
    return child(Grid()->AccessibleIndexOf(Grid()->Col(), Grid()->Row()));
}

// Each index keeps one registered interface, which is reused until ForgetCells runs. Index row 0
// is grid row 0 (the header), and index row r is grid row r-1+FixedRows. For example, with four
// columns, index 9 is column 1 at grid row 1+FixedRows.
QAccessibleInterface *TAccessibleEntryGrid::CellByIndex(int index) const {
    if (const auto known = FCellIds.constFind(index); known != FCellIds.constEnd())
        return QAccessible::accessibleInterface(*known);
    const int row = index / Columns;
    auto *cell = new TAccessibleEntryCell(Grid(), index % Columns, row == 0 ? 0 : row - 1 + TEntryTable::FixedRows);
    FCellIds.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

// Once the cache is cleared, the next lookup builds fresh interfaces from the grid's current rows.
void TAccessibleEntryGrid::ForgetCells() {
    for (const QAccessible::Id id : std::as_const(FCellIds))
        QAccessible::deleteAccessibleInterface(id);
    FCellIds.clear();
}

// Here row 0 is the first editable row, not the header, which matches rowIndex and rowCount.
QAccessibleInterface *TAccessibleEntryGrid::cellAt(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= Columns)
        return nullptr;
    return child(Grid()->AccessibleIndexOf(column, row + TEntryTable::FixedRows));
}

int TAccessibleEntryGrid::selectedCellCount() const {
    return int(selectedCells().size());
}

// The selection is at most the grid's current cell, whether or not the grid has the focus.
QList<QAccessibleInterface *> TAccessibleEntryGrid::selectedCells() const {
    QAccessibleInterface *focused = child(Grid()->AccessibleIndexOf(Grid()->Col(), Grid()->Row()));
    return focused ? QList<QAccessibleInterface *>{focused} : QList<QAccessibleInterface *>{};
}

// The description is the spoken text of the header cell, at grid row 0.
QString TAccessibleEntryGrid::columnDescription(int column) const {
    return Grid()->SpokenText(column, 0);
}

int TAccessibleEntryGrid::columnCount() const {
    return Columns;
}

int TAccessibleEntryGrid::rowCount() const {
    return EditableRows(*Grid());
}

// Any change to the model drops every cached cell, so no cell keeps a row that no longer exists.
void TAccessibleEntryGrid::modelChange(QAccessibleTableModelChangeEvent *) {
    ForgetCells();
}

// FRow is a grid row: 0 for a header, FixedRows and up for data.
TAccessibleEntryCell::TAccessibleEntryCell(TEntryGrid *grid, int col, int row) : FGrid(grid), FCol(col), FRow(row) {}

// Only header cells offer the press action. Any other interface type gives null.
void *TAccessibleEntryCell::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface *>(this);
    if (type == QAccessible::ActionInterface && IsHeader())
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

QStringList TAccessibleEntryCell::actionNames() const {
    return IsHeader() ? QStringList{pressAction()} : QStringList();
}

// A press on a header calls the grid's PressHeader with this cell's column.
void TAccessibleEntryCell::doAction(const QString &actionName) {
    if (FGrid && IsHeader() && actionName == pressAction())
        FGrid->PressHeader(FCol);
}

QStringList TAccessibleEntryCell::keyBindingsForAction(const QString &actionName) const {
    // Ctrl+1 to Ctrl+4 sort by the four columns.
    if (!IsHeader() || actionName != pressAction())
        return {};
    // Column 0 maps to Key_1, so the keys run in order from Ctrl+1 upward.
    return {QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + FCol)).toString(QKeySequence::NativeText)};
}

// A cell becomes invalid once the table shrinks below its row, or when it has no grid.
bool TAccessibleEntryCell::isValid() const {
    return FGrid && FRow <= FGrid->Table().LastEditableRow();
}

QAccessibleInterface *TAccessibleEntryCell::parent() const {
    return table();
}

QAccessibleInterface *TAccessibleEntryCell::table() const {
    return FGrid ? GridInterface(FGrid) : nullptr;
}

QString TAccessibleEntryCell::text(QAccessible::Text kind) const {
    if (kind != QAccessible::Name || !isValid())
        return {};
    return FGrid->SpokenText(FCol, FRow);
}

// The cell rectangle is moved into screen coordinates, keeping its size.
QRect TAccessibleEntryCell::rect() const {
    if (!isValid())
        return {};
    const QRect cell = FGrid->CellRect(FCol, FRow);
    return QRect(FGrid->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::Role TAccessibleEntryCell::role() const {
    if (IsHeader())
        return QAccessible::ColumnHeader;
    // A secret cell is a password field to a screen reader (with the password state
    // below): the key that opens its editor is typed while the cell has the focus, and a
    // screen reader echoes keys typed into anything but a password field.
    return FCol == TEntryTable::PasswordColumn ? QAccessible::EditableText : QAccessible::Cell;
}

// This is true for the grid's current cell even while the grid does not have the focus.
bool TAccessibleEntryCell::IsFocused() const {
    return isValid() && !IsHeader() && FGrid->Col() == FCol && FGrid->Row() == FRow;
}

// A cell is invisible when it lies outside the widget, or when it is a data row above TopRow and
// so scrolled away. The Updated column is the only data column that is not editable.
QAccessible::State TAccessibleEntryCell::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const QRect visible = FGrid->rect();
    const QRect cell = FGrid->CellRect(FCol, FRow);
    state.invisible = !visible.intersects(cell) || (!IsHeader() && FRow < FGrid->TopRow());
    state.offscreen = state.invisible;
    if (IsHeader())
        return state;
    state.focusable = true;
    state.selectable = true;
    state.editable = FCol != TEntryTable::UpdatedColumn;
    state.passwordEdit = FCol == TEntryTable::PasswordColumn;
    state.selected = IsFocused();
    // A cell can be selected without being focused: focused also needs the grid to have the
    // keyboard.
    state.focused = IsFocused() && FGrid->hasFocus();
    return state;
}

bool TAccessibleEntryCell::isSelected() const {
    return IsFocused();
}

// The header is looked up through the grid's interface, at grid row 0 of the same column.
QList<QAccessibleInterface *> TAccessibleEntryCell::columnHeaderCells() const {
    if (!FGrid)
        return {};
    QAccessibleInterface *header = GridInterface(FGrid)->child(FGrid->AccessibleIndexOf(FCol, 0));
    return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
}

// This is the inverse of cellAt's mapping, and headers give -1.
int TAccessibleEntryCell::rowIndex() const {
    return IsHeader() ? -1 : FRow - TEntryTable::FixedRows;
}

TAccessibleSecretEditor::TAccessibleSecretEditor(TSecretCellEditor *editor)
    : QAccessibleWidget(editor, QAccessible::EditableText) {}

// The value is the spoken text of the grid's current cell. It is empty unless the editor's parent
// is a TEntryGrid.
QString TAccessibleSecretEditor::text(QAccessible::Text kind) const {
    switch (kind) {
    case QAccessible::Name:
        return widget()->accessibleName();
    case QAccessible::Value:
    case QAccessible::Description: {
        // What the cell says: "hidden" for a cell that holds something.
        auto *grid = qobject_cast<TEntryGrid *>(widget()->parentWidget());
        return grid ? grid->SpokenText(grid->Col(), grid->Row()) : QString();
    }
    default:
        return {};
    }
}

// The editable and password states are added on top of the widget's own state, whatever that state
// is.
QAccessible::State TAccessibleSecretEditor::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.passwordEdit = true;
    return state;
}
