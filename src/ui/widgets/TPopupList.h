// A drop-down of owner-drawn items over the window: an outlined back with a list of items
// inside it, the item under the pointer or the keyboard lit, disabled items greyed. A
// click on an enabled item runs it; any click on the list, and the pointer leaving it,
// close the drop-down; presses elsewhere in the window close it as the window decides.
// While open it holds the keyboard focus, so no key reaches the controls behind it: Up,
// Down, Home and End move, Enter or Space runs the lit item, Escape or Tab closes;
// closing gives the focus back. The widget itself is the back and what a screen reader
// reads as the menu; its list is a sibling that only draws, so both share the parent's
// coordinates. The cell menu and the language list are two uses of it.
#pragma once

#include "TMenuItem.h"
#include "TPaintBox.h"

#include <QAccessible>
#include <QList>
#include <QPointer>

class TOwnerDrawList;

class TPopupList : public TPaintBox {
    Q_OBJECT
public:
    static constexpr int ItemHeight = 30;
    // The list sits inside the back, this far from its top and bottom edges...
    static constexpr int Padding = 8;
    // ...and this far from its left and right edges, clear of the outline.
    static constexpr int Border = 1;

    // The back and its list take the two object names; corner is the back's corner
    // ellipse, itemPoints the size of the items' text.
    TPopupList(QWidget *parent, const QString &backName, const QString &listName, int corner, int itemPoints);

    [[nodiscard]] TOwnerDrawList *List() const { return FList; }
    [[nodiscard]] const QList<TMenuItem> &Items() const { return FItems; }
    void SetItems(const QList<TMenuItem> &items);
    // The back's bounds for a drop-down with its top-left corner at topLeft, width wide and
    // tall enough for its items; the list follows.
    void Place(QPoint topLeft, int width);
    // Shows both on top of their siblings, the item at highlighted lit (-1 for none), and
    // takes the keyboard focus.
    void Open(int highlighted = -1);
    // Hides both and gives the focus back to where it was when the drop-down opened.
    void Close();
    // Runs the item at index when it is enabled, and closes.
    void Activate(int index);
    // The lit item, -1 for none.
    [[nodiscard]] int Highlighted() const;
    // The item's bounds in global coordinates.
    [[nodiscard]] QRect ItemScreenRect(int index) const;
    // A screen reader finds the drop-down under owner (a combo box) rather than among its
    // siblings.
    void SetAccessibleOwner(QWidget *owner) { FAccessibleOwner = owner; }
    [[nodiscard]] QWidget *AccessibleOwner() const { return FAccessibleOwner; }
    // Raises an open drop-down over its siblings again, after they were raised.
    void KeepOnTop();
    [[nodiscard]] bool IsOpen() const { return !isHidden(); }
    // Whether a point of the parent lies on the back or the list.
    [[nodiscard]] bool Covers(QPoint point) const;
    // A pointer that wanders further than reach beyond the back (see PointerMovedTo)
    // closes the drop-down; by default only leaving the list does.
    void SetCloseReach(int reach) { FCloseReach = reach; }
    // The pointer moved to a point of the parent outside the list.
    void PointerMovedTo(QPoint point);

signals:
    // Tab (backwards: Shift+Tab) closed the drop-down; the owner may move the focus on.
    void tabbedOut(bool backwards);

protected:
    // Tab and Shift+Tab reach the drop-down here, before the focus chain would take them.
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void DrawItem(TCanvas &canvas, int index, const QRect &rect) const;
    void Highlight(int index);
    void Announce(QAccessible::Event what);
    // After a press in the window that left the drop-down open.
    void TakeKeyboardBack();

    TOwnerDrawList *FList = nullptr;
    QList<TMenuItem> FItems;
    int FCorner;
    int FItemPoints;
    int FCloseReach = -1;
    QPointer<QWidget> FReturnFocus;
    QPointer<QWidget> FAccessibleOwner;
};
