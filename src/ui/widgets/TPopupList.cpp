// The drop-down of owner-drawn items; see TPopupList.h.
#include "TPopupList.h"

#include "AccessibleTree.h"
#include "OutlinedPanel.h"
#include "TCanvas.h"
#include "TOwnerDrawList.h"
#include "uTheme.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>

#include <algorithm>

namespace {

// Item texts keep this far from the list's left and right edges.
constexpr int ItemTextInset = 14;

} // namespace

// The list is made a child of parent, not of this widget, and is kept out of the accessible tree.
// The back alone sends the menu and focus events (see Announce and Highlight). Both start hidden,
// so IsOpen stays false until Open.
TPopupList::TPopupList(QWidget *parent, const QString &backName, const QString &listName, int corner, int itemPoints)
    : TPaintBox(parent), FList(new TOwnerDrawList(parent)), FCorner(corner), FItemPoints(itemPoints) {
    setObjectName(backName);
    SetPaintHandler([this](TPaintBox &box, TCanvas &canvas) {
        PaintOutlinedPanel(canvas, box.width(), box.height(), ThemeControl, FCorner);
    });
    FList->setObjectName(listName);
    LeaveOutOfAccessibleTree(FList);
    FList->SetItemHeight(ItemHeight);
    QPalette listPalette = FList->palette();
    listPalette.setColor(QPalette::Window, ThemeBackground);
    FList->setPalette(listPalette);
    FList->setFont(ThemeFont(ThemeFace, FItemPoints));
    FList->SetDrawItemHandler([this](TCanvas &canvas, int index, const QRect &rect) { DrawItem(canvas, index, rect); });
    // Pointer motion over the list goes through Highlight, so a screen reader hears each item the
    // pointer lights.
    connect(FList, &TOwnerDrawList::mouseMoved, this, [this](QPoint point) { Highlight(FList->IndexAt(point)); });
    connect(FList, &TOwnerDrawList::mouseLeft, this, &TPopupList::Close);
    // A click runs the list's current item, which is the one the pointer last lit.
    connect(FList, &TOwnerDrawList::clicked, this, [this] { Activate(FList->ItemIndex()); });
    hide();
    FList->hide();
}

// Captions are copied in item order, so list index i is FItems index i. Activate and DrawItem rely
// on this.
void TPopupList::SetItems(const QList<TMenuItem> &items) {
    FItems = items;
    QStringList captions;
    for (const TMenuItem &item : items)
        captions << item.Caption;
    FList->SetItems(captions);
}

// SetItems must come first, because the height counts FItems. Example: 5 items give a list 150
// high and a back 166 high. The list takes the back's geometry inset by 1 left and right and 8 top
// and bottom, in the shared parent coordinates.
void TPopupList::Place(QPoint topLeft, int width) {
    const int listHeight = int(FItems.size()) * ItemHeight;
    setGeometry(topLeft.x(), topLeft.y(), width, listHeight + 2 * Padding);
    FList->setGeometry(geometry().adjusted(Border, Padding, -Border, -Padding));
}

// Both widgets are shown before KeepOnTop, which does nothing while the drop-down is hidden. The
// return target is recorded before setFocus moves the focus away from it.
void TPopupList::Open(int highlighted) {
    FList->SetItemIndex(highlighted);
    show();
    FList->show();
    KeepOnTop();
    // Skipped when the drop-down already has the focus (opened again while open), so it never
    // records itself as the place to give the focus back to.
    if (!hasFocus())
        FReturnFocus = QApplication::focusWidget();
    // A pop-up's focus: the control it came from does not count it as left.
    setFocus(Qt::PopupFocusReason);
    // The menu start is announced before Highlight, so a screen reader hears the menu open before
    // it hears the lit item.
    Announce(QAccessible::PopupMenuStart);
    Highlight(highlighted);
}

void TPopupList::KeepOnTop() {
    if (!IsOpen())
        return;
    raise();
    FList->raise();
}

void TPopupList::Close() {
    if (!IsOpen())
        return;
    // Given back before hiding, which would pass the focus on to any control.
    if (hasFocus() && FReturnFocus && FReturnFocus->isVisible())
        FReturnFocus->setFocus(Qt::PopupFocusReason);
    // The return target is cleared on every close, so a later Open records a fresh one.
    FReturnFocus = nullptr;
    hide();
    FList->hide();
    Announce(QAccessible::PopupMenuEnd);
}

void TPopupList::Announce(QAccessible::Event what) {
    // Only for a listening screen reader: sending makes Qt build the menu's interface.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, what);
    QAccessible::updateAccessibility(&event);
}

// Close runs before the command, so the command finds the drop-down hidden and the focus already
// given back.
void TPopupList::Activate(int index) {
    // Copied: the command may refill the items.
    const TMenuItem chosen = index >= 0 && index < FItems.size() ? FItems.at(index) : TMenuItem{};
    Close();
    if (chosen.Enabled)
        chosen.Click();
}

int TPopupList::Highlighted() const {
    return FList->ItemIndex();
}

// The index is not checked against the item count. Example: index 2 is the strip 60 to 90 down the
// list, mapped to global coordinates.
QRect TPopupList::ItemScreenRect(int index) const {
    const QRect item(0, index * ItemHeight, FList->width(), ItemHeight);
    return QRect(FList->mapToGlobal(item.topLeft()), item.size());
}

// What is announced is the index read back from the list, not the argument. Nothing is sent when
// no item is lit, when the drop-down lacks the focus, or when no screen reader listens. setChild
// names the lit item as the focused child of the menu.
void TPopupList::Highlight(int index) {
    FList->SetItemIndex(index);
    const int lit = FList->ItemIndex();
    if (lit < 0 || !hasFocus() || !QAccessible::isActive())
        return;
    QAccessibleEvent focused(this, QAccessible::Focus);
    focused.setChild(lit);
    QAccessible::updateAccessibility(&focused);
}

// backwards is true for Backtab or with Shift held. Close runs before tabbedOut, so the owner
// moves the focus on from a drop-down that is already closed and has given the focus back.
bool TPopupList::event(QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            const bool backwards = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            Close();
            emit tabbedOut(backwards);
            return true;
        }
    }
    return TPaintBox::event(event);
}

// Up and Down wrap around. Example with 4 items: Down from 3 goes to 0, and Down with none lit
// also goes to 0. Up from 0, or with none lit, goes to 3. With no items, Up, Down and End all ask
// for -1. Every key is accepted, whether or not it acted.
void TPopupList::keyPressEvent(QKeyEvent *event) {
    const int count = int(FItems.size());
    const int lit = FList->ItemIndex();
    switch (event->key()) {
    case Qt::Key_Down:
        Highlight(count == 0 ? -1 : (lit + 1) % count);
        break;
    case Qt::Key_Up:
        Highlight(count == 0 ? -1 : (lit <= 0 ? count - 1 : lit - 1));
        break;
    case Qt::Key_Home:
        Highlight(0);
        break;
    case Qt::Key_End:
        Highlight(count - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Activate(lit);
        break;
    case Qt::Key_Escape:
        Close();
        break;
    default:
        // Any other key stays here: nothing behind an open drop-down hears it.
        break;
    }
    event->accept();
}

// A null taker means the focus left the application. That counts as another window taking over, so
// the drop-down closes.
void TPopupList::focusOutEvent(QFocusEvent *event) {
    TPaintBox::focusOutEvent(event);
    // A press inside the window is the window's to judge: its pointer rules close the
    // drop-down or leave it open, and an open one takes the keyboard back once the press
    // is handled. Another window taking over ends it, as any menu's.
    const QWidget *taker = QApplication::focusWidget();
    if (event->reason() == Qt::MouseFocusReason && taker && taker->window() == window()) {
        QMetaObject::invokeMethod(this, &TPopupList::TakeKeyboardBack, Qt::QueuedConnection);
        return;
    }
    Close();
}

// Checked again because the press may have closed the drop-down, or given it the focus back,
// before this queued call runs.
void TPopupList::TakeKeyboardBack() {
    if (IsOpen() && !hasFocus())
        setFocus(Qt::PopupFocusReason);
}

bool TPopupList::Covers(QPoint point) const {
    return geometry().contains(point) || FList->geometry().contains(point);
}

// The default reach of -1 turns this off. Example: a back at x 100 to 299 with reach 20 stays open
// with the pointer at x 310 and closes at x 330.
void TPopupList::PointerMovedTo(QPoint point) {
    if (IsOpen() && FCloseReach >= 0 &&
        !geometry().adjusted(-FCloseReach, -FCloseReach, FCloseReach, FCloseReach).contains(point))
        Close();
}

// An index past FItems is drawn greyed. The text box is inset 14 on each side; its width is
// clamped to 0 for a very narrow list, and a long caption is cut at the right with an ellipsis.
void TPopupList::DrawItem(TCanvas &canvas, int index, const QRect &rect) const {
    canvas.Brush.Color = index == FList->ItemIndex() ? ThemeSelection : ThemeControl;
    canvas.FillRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
    const bool enabled = index < FItems.size() && FItems.at(index).Enabled;
    canvas.Font = ThemeFont(ThemeFace, FItemPoints);
    canvas.FontColor = enabled ? ThemeText : ThemeDisabledText;
    const QRect textBox = rect.adjusted(ItemTextInset, 0, -ItemTextInset, 0);
    const QString shown =
        QFontMetrics(canvas.Font).elidedText(FList->Items().value(index), Qt::ElideRight, std::max(0, textBox.width()));
    canvas.TextRect(textBox, shown, Qt::AlignLeft | Qt::AlignVCenter);
}
