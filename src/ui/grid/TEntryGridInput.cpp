// The entry grid's keyboard and mouse: the moves of a classic string grid (arrows, a
// page, Home and End, Ctrl+Home to the first data cell), the keys that open the editor,
// the keys the open editor keeps or passes on, Tab, the wheel and the grid losing the
// focus. Every move goes through FocusCell, so the owner can refuse it.
#include "TEntryGrid.h"

#include "BlankText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace {

// A key that types a character into a cell. Ctrl, Alt and Meta make a key a command,
// except that Ctrl and Alt together are how X11 delivers AltGr, which types characters
// such as @ or the euro sign on many layouts.
bool TypesCharacter(const QKeyEvent &event) {
    const QString text = event.text();
    if (text.isEmpty() || (!text.at(0).isPrint() && event.key() != Qt::Key_Backspace))
        return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers & Qt::MetaModifier)
        return false;
    const bool altGr = (modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier);
    return altGr || !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

bool TEntryGrid::event(QEvent *event) {
    // Tab reaches a widget's event() before keyPressEvent, which would move the focus on.
    if (event->type() == QEvent::KeyPress && TakeDialogKey(*static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::event(event);
}

bool TEntryGrid::TakeDialogKey(const QKeyEvent &event) {
    const bool tab = event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
    if (!tab || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || !FDialogKey)
        return false;
    const bool backwards = event.key() == Qt::Key_Backtab || (event.modifiers() & Qt::ShiftModifier);
    return FDialogKey(backwards);
}

bool TEntryGrid::MoveByKey(const QKeyEvent &event) {
    const bool ctrl = event.modifiers() & Qt::ControlModifier;
    switch (event.key()) {
    case Qt::Key_Left:
        FocusCell(FCol - 1, FRow);
        return true;
    case Qt::Key_Right:
        FocusCell(FCol + 1, FRow);
        return true;
    case Qt::Key_Up:
        FocusCell(FCol, FRow - 1);
        return true;
    case Qt::Key_Down:
        FocusCell(FCol, FRow + 1);
        return true;
    case Qt::Key_PageUp:
        FocusCell(FCol, FRow - PageRows());
        return true;
    case Qt::Key_PageDown:
        // A page past the end lands on the spacer row, which refuses the whole move.
        FocusCell(FCol, std::min(FRow + PageRows(), FTable.SpacerRow()));
        return true;
    case Qt::Key_Home:
        if (ctrl)
            FocusCell(0, TEntryTable::FixedRows);
        else
            FocusCell(0, FRow);
        return true;
    case Qt::Key_End:
        if (ctrl)
            FocusCell(TEntryTable::ColumnCount - 1, FTable.SpacerRow());
        else
            FocusCell(TEntryTable::ColumnCount - 1, FRow);
        return true;
    default:
        return false;
    }
}

void TEntryGrid::keyPressEvent(QKeyEvent *event) {
    if (FKeyDown && FKeyDown(*event))
        return;
    if (MoveByKey(*event))
        return;
    switch (event->key()) {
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
    if (TypesCharacter(*event)) {
        // The first typed character opens the editor and replaces the cell's text.
        OpenEditor(true);
        if (EditorOpen()) {
            QKeyEvent forwarded(event->type(), event->key(), event->modifiers(), event->text());
            QCoreApplication::sendEvent(FEditor, &forwarded);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TEntryGrid::mousePressEvent(QMouseEvent *event) {
    setFocus();
    const QPoint point = event->position().toPoint();
    if (FMouseDown)
        FMouseDown(event->button(), point);
    int col = 0;
    int row = 0;
    if (event->button() != Qt::LeftButton || !CellAt(point, col, row) || !FTable.IsDataRow(row))
        return;
    if (col == FCol && row == FRow)
        OpenEditor(true);
    else
        FocusCell(col, row);
}

void TEntryGrid::mouseReleaseEvent(QMouseEvent *event) {
    if (FMouseUp)
        FMouseUp(event->button(), event->position().toPoint());
}

void TEntryGrid::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void TEntryGrid::wheelEvent(QWheelEvent *event) {
    // One row per wheel step: down while a row exists below, up to the first data row.
    emit wheelTurned();
    const int steps = event->angleDelta().y();
    if (steps < 0 && FRow + 1 < RowCount())
        FocusCell(FCol, FRow + 1);
    else if (steps > 0 && FRow > TEntryTable::FixedRows)
        FocusCell(FCol, FRow - 1);
    event->accept();
}

void TEntryGrid::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    AnnounceFocusedCell();
}

void TEntryGrid::focusOutEvent(QFocusEvent *event) {
    NoteFocusLeaving(*event);
    QWidget::focusOutEvent(event);
}

void TEntryGrid::NoteFocusLeaving(const QFocusEvent &event) {
    // Only a move to another control of the window counts, not another window
    // becoming active or a pop-up opening.
    if (event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason)
        return;
    const QWidget *next = QApplication::focusWidget();
    if (next == this || next == FEditor)
        return;
    emit exited();
}

bool TEntryGrid::eventFilter(QObject *watched, QEvent *event) {
    if (watched == FEditor) {
        if (event->type() == QEvent::KeyPress && EditorKey(*static_cast<QKeyEvent *>(event)))
            return true;
        if (event->type() == QEvent::FocusOut)
            NoteFocusLeaving(*static_cast<QFocusEvent *>(event));
    }
    return QWidget::eventFilter(watched, event);
}

bool TEntryGrid::EditorKey(QKeyEvent &event) {
    if (TakeDialogKey(event))
        return true;
    const bool copy = event.matches(QKeySequence::Copy);
    if ((copy || event.matches(QKeySequence::Cut)) && FEditorCopy) {
        if (FEditor->hasSelectedText()) {
            FEditorCopy(FCol, FRow, FEditor->selectedText());
            if (!copy)
                FEditor->del(); // reported as an edit like any other deletion
        } else if (copy && !IsBlankText(FEditor->text())) {
            // Nothing selected: the whole value, as the copy key on the cell gives it.
            FEditorCopy(FCol, FRow, FEditor->text());
        }
        return true;
    }
    // The line edit would type Alt+S as "s"; a command key never writes into the cell.
    if ((event.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) && !event.text().isEmpty() && !TypesCharacter(event))
        return true;
    switch (event.key()) {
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
        keyPressEvent(&event);
        return true;
    default:
        return false;
    }
}
