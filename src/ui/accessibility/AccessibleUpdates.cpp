// The filter on accessibility events; see AccessibleUpdates.h.
#include "AccessibleUpdates.h"

#include "AccessibleSecrets.h"
#include "TEntryGrid.h"

#include <QAccessible>
#include <QLineEdit>

namespace {

// The handler that was installed before the filter; null means Qt's default path to the screen
// reader's bridge. InstallUpdateFilter sets it.
QAccessible::UpdateHandler NextHandler = nullptr;

// The previous handler stands in for the length of one update, so the event goes down the chain as
// if the filter were not there. Then the filter is put back.
void Forward(QAccessibleEvent *event) {
    // Without a handler of our own, Qt hands the event to the screen reader's bridge.
    const QAccessible::UpdateHandler filter = QAccessible::installUpdateHandler(NextHandler);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(filter);
}

bool IsTextEvent(QAccessible::Event type) {
    switch (type) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
    case QAccessible::ValueChanged:
        return true;
    default:
        return false;
    }
}

// The secret check comes first, so a secret field's text events are dropped before anything else
// looks at them.
void FilteredUpdate(QAccessibleEvent *event) {
    if (!MayAnnounce(*event) || IsUnfocusedEditorText(*event))
        return;
    // The grid's focus event is replaced by one that names the current cell. When the current cell
    // has no accessible index (cell below 0), nothing about this focus is told at all.
    if (TEntryGrid *grid = GridFocusWithoutCell(*event)) {
        const int cell = grid->AccessibleIndexOf(grid->Col(), grid->Row());
        if (cell < 0)
            return;
        QAccessibleEvent focused(grid, QAccessible::Focus);
        focused.setChild(cell);
        Forward(&focused);
        return;
    }
    Forward(event);
}

} // namespace

// A negative child() means the event names the widget itself and not one of its cells.
TEntryGrid *GridFocusWithoutCell(const QAccessibleEvent &event) {
    if (event.type() != QAccessible::Focus || event.child() >= 0)
        return nullptr;
    return qobject_cast<TEntryGrid *>(event.object());
}

bool IsUnfocusedEditorText(const QAccessibleEvent &event) {
    const auto *editor = qobject_cast<const QLineEdit *>(event.object());
    // Only a line edit whose direct parent is an entry grid counts as a grid editor.
    const auto *grid = editor ? qobject_cast<const TEntryGrid *>(editor->parentWidget()) : nullptr;
    return grid && IsTextEvent(event.type()) && (!editor->hasFocus() || grid->EditorOpening());
}

void InstallUpdateFilter() {
    // The handler returned is the one installed before, so the filter runs ahead of it and then
    // passes on to it through Forward.
    NextHandler = QAccessible::installUpdateHandler(FilteredUpdate);
}
