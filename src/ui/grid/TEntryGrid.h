// The entry grid: a fixed header row over the rows of a TEntryTable, a focused cell, a
// top row, no scroll bars and a one-line in-place editor. It draws nothing itself: every
// cell is painted by its owner's DrawCell handler. It writes nothing into the table
// either: it reports every change of its editor's text (editTextChanged) and asks for the
// editor's text (GetEditText), and the edit session (TEntryEditor) does the writes and
// decides whether the focus may move (SelectCell). Its owner sees keys, mouse presses and
// releases, Tab and the grid losing the focus before the grid acts on them.
// A screen reader reads it as a table: the owner says what each cell is called
// (SpokenText, never a password), and the secret column is edited in an editor that
// tells a screen reader nothing of its text.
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
    // A key reaching the grid, also one the open editor passes on; true consumes it.
    using TKeyDownHandler = std::function<bool(const QKeyEvent &event)>;
    // A mouse press or release over the grid, in grid coordinates.
    using TMouseHandler = std::function<void(Qt::MouseButton button, QPoint point)>;
    // Tab (backwards with Shift) in the grid or its editor; true when taken.
    using TDialogKeyHandler = std::function<bool(bool backwards)>;
    // Copy or cut of the editor's selected text, or copy of its whole text when nothing is
    // selected; the handler puts it on the clipboard.
    using TEditorCopyHandler = std::function<void(int col, int row, const QString &text)>;
    // What a screen reader says for a cell, the header row included.
    using TSpokenTextHandler = std::function<QString(int col, int row)>;
    // A column header pressed other than by the pointer (a screen reader's press action).
    using THeaderPressHandler = std::function<void(int col)>;

    TEntryGrid(TEntryTable &table, QWidget *parent = nullptr);
    ~TEntryGrid() override;

    void SetDrawCellHandler(TDrawCellHandler handler) { FDrawCell = std::move(handler); }
    void SetSelectCellHandler(TSelectCellHandler handler) { FSelectCell = std::move(handler); }
    void SetGetEditTextHandler(TGetEditTextHandler handler) { FGetEditText = std::move(handler); }
    void SetKeyDownHandler(TKeyDownHandler handler) { FKeyDown = std::move(handler); }
    void SetMouseDownHandler(TMouseHandler handler) { FMouseDown = std::move(handler); }
    void SetMouseUpHandler(TMouseHandler handler) { FMouseUp = std::move(handler); }
    void SetDialogKeyHandler(TDialogKeyHandler handler) { FDialogKey = std::move(handler); }
    void SetEditorCopyHandler(TEditorCopyHandler handler) { FEditorCopy = std::move(handler); }
    void SetSpokenTextHandler(TSpokenTextHandler handler) { FSpokenText = std::move(handler); }
    void SetHeaderPressHandler(THeaderPressHandler handler) { FHeaderPress = std::move(handler); }
    void PressHeader(int col) const {
        if (FHeaderPress)
            FHeaderPress(col);
    }
    [[nodiscard]] QString SpokenText(int col, int row) const;
    // A cell's child index for a screen reader: the header row first, then the editable
    // rows; -1 outside them.
    [[nodiscard]] int AccessibleIndexOf(int col, int row) const;
    // The column whose cells hold secrets, -1 for none.
    void SetSecretColumn(int col) { FSecretColumn = col; }

    [[nodiscard]] const TEntryTable &Table() const { return FTable; }

    [[nodiscard]] int RowCount() const;

    [[nodiscard]] int ColWidth(int col) const { return FColWidths.at(col); }
    void SetColWidth(int col, int width);
    [[nodiscard]] int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int height);
    [[nodiscard]] int HeaderRowHeight() const { return FHeaderRowHeight; }
    void SetHeaderRowHeight(int height);
    // Pixels at the grid's bottom that another control covers (the table's footer band):
    // rows count as in view only above them.
    void SetBottomInset(int pixels);
    // The height below the header in which rows count as in view.
    [[nodiscard]] int RowBandHeight() const;
    // Whole data rows that fit the band, at least 1: the step of Page Up and Page Down.
    [[nodiscard]] int PageRows() const;

    // The first data row shown below the header.
    [[nodiscard]] int TopRow() const { return FTopRow; }
    void SetTopRow(int row);
    // The top row's range while scrolling: from the first data row to the one that shows
    // the last row at the band's end.
    [[nodiscard]] static int FirstTopRow() { return TEntryTable::FixedRows; }
    [[nodiscard]] int MaxTopRow() const;
    // Scrolls back when the top row is past MaxTopRow, after a resize or a tidy-up.
    void ClampTopRow();

    // The focused cell; it starts at the first data cell.
    [[nodiscard]] int Col() const { return FCol; }
    [[nodiscard]] int Row() const { return FRow; }
    // Moves the focus when the SelectCell handler allows it; false when refused.
    bool FocusCell(int col, int row);
    // The column first, then the row, each passing the SelectCell veto, as a grid's two
    // properties would be set one after the other.
    void FocusColumnThenRow(int col, int row);
    // FocusColumnThenRow, and the grid takes the keyboard focus.
    void GoToCell(int col, int row);
    // Moves the focus into the editable rows when a tidy-up left it outside them.
    void KeepFocusInEditableRows();
    // Asks for a repaint of one whole row.
    void InvalidateRow(int row);

    // The rectangle of a cell in grid coordinates, as if the grid were tall enough.
    [[nodiscard]] QRect CellRect(int col, int row) const;
    // The cell under a point, or false outside every cell.
    bool CellAt(QPoint point, int &col, int &row) const;

    // Whether the editor may open (switched off on columns that cannot be edited).
    void SetEditingEnabled(bool enabled) { FEditingEnabled = enabled; }
    [[nodiscard]] bool EditorOpen() const;
    // The open editor, else the one open last.
    [[nodiscard]] QLineEdit *Editor() const { return FEditor; }
    // Opens the editor on the focused cell, scrolled into view; selectAll selects the
    // text, else the caret goes to the end.
    void OpenEditor(bool selectAll);
    // Closes the editor, reporting its text once more as a final change.
    void CloseEditor();
    // From the start of OpenEditor until the editor has the focus: what its text and caret
    // do meanwhile is not for a screen reader, which must first hear the editor focused.
    [[nodiscard]] bool EditorOpening() const { return FEditorOpening; }
    // The text the open editor started with, up to and during its final report: an edit
    // that ends on it changed nothing.
    [[nodiscard]] const QString &EditStartText() const { return FEditStartText; }

signals:
    // The editor's text changed by the user's hand, or the editor closed with this text.
    void editTextChanged(int col, int row, const QString &text);
    void doubleClicked();
    // The focus left the grid and its editor for another control of the window.
    void exited();
    // A wheel step is about to move the focused row.
    void wheelTurned();
    // The top row, the number of rows or the room for them changed.
    void viewChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Tell a listening screen reader that the focused cell moved, or that rows came or went.
    void AnnounceFocusedCell();
    void AnnounceRowCountChange();
    // The grid's own key moves; false for keys it does not handle.
    bool MoveByKey(const QKeyEvent &event);
    bool EditorKey(QKeyEvent &event);
    bool TakeDialogKey(const QKeyEvent &event);
    void NoteFocusLeaving(const QFocusEvent &event);
    void ReportEditText(const QString &text);
    QLineEdit *NewEditor(QLineEdit *editor);
    void ScrollToFocus();
    void PlaceEditor();
    [[nodiscard]] int RowHeight(int row) const { return row == 0 ? FHeaderRowHeight : FDefaultRowHeight; }

    TEntryTable &FTable;
    TDrawCellHandler FDrawCell;
    TSelectCellHandler FSelectCell;
    TGetEditTextHandler FGetEditText;
    TKeyDownHandler FKeyDown;
    TMouseHandler FMouseDown;
    TMouseHandler FMouseUp;
    TDialogKeyHandler FDialogKey;
    TEditorCopyHandler FEditorCopy;
    TSpokenTextHandler FSpokenText;
    THeaderPressHandler FHeaderPress;
    std::array<int, TEntryTable::ColumnCount> FColWidths{64, 64, 64, 64};
    int FDefaultRowHeight = 24;
    int FHeaderRowHeight = 24;
    int FBottomInset = 0;
    int FCol = 0;
    int FRow = 1;
    int FTopRow = 1;
    bool FEditingEnabled = true;
    bool FEditorOpening = false;
    int FSecretColumn = -1;
    QLineEdit *FPlainEditor = nullptr;
    QLineEdit *FSecretEditor = nullptr;
    QLineEdit *FEditor = nullptr;
    QString FEditStartText; // may be a password: wiped when the editor closes
};
