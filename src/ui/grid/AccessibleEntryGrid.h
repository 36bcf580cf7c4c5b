// The entry grid for a screen reader: a table of the four column headers over the
// editable rows, each cell named by what its owner says of it (a password cell says
// "hidden", never the password), the focused cell reported as the focus moves, and the
// open editor as the table's last child. The editor of the secret column is an editable
// password field whose value is what its cell says, with no text of its own.
#pragma once

#include "AccessibleLeaf.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class TEntryGrid;
class TSecretCellEditor;

class TAccessibleEntryGrid : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TAccessibleEntryGrid(TEntryGrid *grid);
    ~TAccessibleEntryGrid() override;

    [[nodiscard]] void *interface_cast(QAccessible::InterfaceType type) override;
    [[nodiscard]] int childCount() const override;
    [[nodiscard]] QAccessibleInterface *child(int index) const override;
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *child) const override;
    [[nodiscard]] QAccessibleInterface *childAt(int x, int y) const override;
    [[nodiscard]] QAccessibleInterface *focusChild() const override;

    [[nodiscard]] QAccessibleInterface *caption() const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface *summary() const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface *cellAt(int row, int column) const override;
    [[nodiscard]] int selectedCellCount() const override;
    [[nodiscard]] QList<QAccessibleInterface *> selectedCells() const override;
    [[nodiscard]] QString columnDescription(int column) const override;
    [[nodiscard]] QString rowDescription(int) const override { return {}; }
    [[nodiscard]] int selectedColumnCount() const override { return 0; }
    [[nodiscard]] int selectedRowCount() const override { return 0; }
    [[nodiscard]] int columnCount() const override;
    [[nodiscard]] int rowCount() const override;
    [[nodiscard]] QList<int> selectedColumns() const override { return {}; }
    [[nodiscard]] QList<int> selectedRows() const override { return {}; }
    [[nodiscard]] bool isColumnSelected(int) const override { return false; }
    [[nodiscard]] bool isRowSelected(int) const override { return false; }
    // Selection follows the focused cell only.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

    [[nodiscard]] TEntryGrid *Grid() const;

private:
    [[nodiscard]] int CellCount() const;
    // The interface of a cell by child index, made once and kept until the rows change.
    [[nodiscard]] QAccessibleInterface *CellByIndex(int index) const;
    void ForgetCells();

    mutable QHash<int, QAccessible::Id> FCellIds;
};

// A header cell has a press action, which sorts by its column.
class TAccessibleEntryCell : public TAccessibleLeaf,
                             public QAccessibleTableCellInterface,
                             public QAccessibleActionInterface {
public:
    TAccessibleEntryCell(TEntryGrid *grid, int col, int row);

    [[nodiscard]] void *interface_cast(QAccessible::InterfaceType type) override;
    [[nodiscard]] bool isValid() const override;
    [[nodiscard]] QAccessibleInterface *parent() const override;
    [[nodiscard]] QString text(QAccessible::Text kind) const override;
    [[nodiscard]] QRect rect() const override;
    [[nodiscard]] QAccessible::Role role() const override;
    [[nodiscard]] QAccessible::State state() const override;

    [[nodiscard]] bool isSelected() const override;
    [[nodiscard]] QList<QAccessibleInterface *> columnHeaderCells() const override;
    [[nodiscard]] QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    [[nodiscard]] int columnIndex() const override { return FCol; }
    // Among the table's rows, which start below the header.
    [[nodiscard]] int rowIndex() const override;
    [[nodiscard]] int columnExtent() const override { return 1; }
    [[nodiscard]] int rowExtent() const override { return 1; }
    [[nodiscard]] QAccessibleInterface *table() const override;

    [[nodiscard]] QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    [[nodiscard]] QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    [[nodiscard]] bool IsHeader() const { return FRow == 0; }
    [[nodiscard]] bool IsFocused() const;

    QPointer<TEntryGrid> FGrid;
    int FCol;
    int FRow;
};

class TAccessibleSecretEditor : public QAccessibleWidget {
public:
    explicit TAccessibleSecretEditor(TSecretCellEditor *editor);

    [[nodiscard]] QString text(QAccessible::Text kind) const override;
    [[nodiscard]] QAccessible::State state() const override;
    // No text, editable text or value interface: only the field, its name and its focus.
    [[nodiscard]] void *interface_cast(QAccessible::InterfaceType) override { return nullptr; }
};
