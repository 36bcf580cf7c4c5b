// The entry grid: a fixed header row over the rows of a TEntryTable, a focused cell, a
// top row, no scroll bars and a one-line in-place editor. It draws nothing itself: every
// cell is painted by its owner's DrawCell handler. The owner also decides whether the
// focus may move (SelectCell), supplies the editor's text (GetEditText) and hears every
// change of it (SetEditText), as the editor writes it into the cell.
#pragma once

#include "TEntryTable.h"

#include <QWidget>

#include <array>
#include <functional>

class QLineEdit;
class TCanvas;

class TEntryGrid : public QWidget {
    Q_OBJECT
public:
    using TDrawCellHandler = std::function<void(TCanvas &canvas, int col, int row, const QRect &rect)>;
    using TSelectCellHandler = std::function<bool(int col, int row)>;
    using TGetEditTextHandler = std::function<void(int col, int row, QString &text)>;
    using TSetEditTextHandler = std::function<void(int col, int row, const QString &text)>;

    TEntryGrid(TEntryTable &table, QWidget *parent = nullptr);

    void SetDrawCellHandler(TDrawCellHandler handler) { FDrawCell = std::move(handler); }
    void SetSelectCellHandler(TSelectCellHandler handler) { FSelectCell = std::move(handler); }
    void SetGetEditTextHandler(TGetEditTextHandler handler) { FGetEditText = std::move(handler); }
    void SetSetEditTextHandler(TSetEditTextHandler handler) { FSetEditText = std::move(handler); }

    [[nodiscard]] int RowCount() const;

    [[nodiscard]] int ColWidth(int col) const { return FColWidths.at(col); }
    void SetColWidth(int col, int width);
    void SetDefaultRowHeight(int height);
    [[nodiscard]] int HeaderRowHeight() const { return FHeaderRowHeight; }
    void SetHeaderRowHeight(int height);

    // The focused cell; it starts at the first data cell.
    [[nodiscard]] int Col() const { return FCol; }
    [[nodiscard]] int Row() const { return FRow; }
    // Moves the focus when the SelectCell handler allows it; false when refused.
    bool FocusCell(int col, int row);

    // The rectangle of a cell in grid coordinates, as if the grid were tall enough.
    [[nodiscard]] QRect CellRect(int col, int row) const;
    // The cell under a point, or false outside every cell.
    bool CellAt(QPoint point, int &col, int &row) const;

    // Whether the editor may open (switched off on columns that cannot be edited).
    void SetEditingEnabled(bool enabled) { FEditingEnabled = enabled; }
    [[nodiscard]] bool EditorOpen() const;
    // Opens the editor on the focused cell; selectAll selects the text, else the caret
    // goes to the end.
    void OpenEditor(bool selectAll);
    // Closes the editor, reporting its text once more as a final change.
    void CloseEditor();

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ReportEditText(const QString &text);
    void ScrollToFocus();
    void PlaceEditor();
    [[nodiscard]] int VisibleDataRows() const;
    [[nodiscard]] int RowHeight(int row) const { return row == 0 ? FHeaderRowHeight : FDefaultRowHeight; }

    TEntryTable &FTable;
    TDrawCellHandler FDrawCell;
    TSelectCellHandler FSelectCell;
    TGetEditTextHandler FGetEditText;
    TSetEditTextHandler FSetEditText;
    std::array<int, TEntryTable::ColumnCount> FColWidths{64, 64, 64, 64};
    int FDefaultRowHeight = 24;
    int FHeaderRowHeight = 24;
    int FCol = 0;
    int FRow = 1;
    int FTopRow = 1; // the first data row shown below the header
    bool FEditingEnabled = true;
    QLineEdit *FEditor = nullptr;
};
