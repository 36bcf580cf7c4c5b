// The owner-drawn list box.
#include "TOwnerDrawList.h"

#include "TCanvas.h"

#include <QMouseEvent>

#include <algorithm>

TOwnerDrawList::TOwnerDrawList(QWidget *parent) : QWidget(parent) {
    setMouseTracking(true);
    // Qt need not clear the background, because paintEvent fills the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TOwnerDrawList::SetItems(const QStringList &items) {
    FItems = items;
    // The hovered index is reset because the old index may not exist among the new items.
    FItemIndex = -1;
    update();
}

void TOwnerDrawList::SetItemHeight(int height) {
    // Kept at least 1 so IndexAt never divides by zero.
    FItemHeight = std::max(1, height);
    update();
}

void TOwnerDrawList::SetItemIndex(int index) {
    index = index >= 0 && index < FItems.size() ? index : -1;
    if (index == FItemIndex)
        return;
    FItemIndex = index;
    update();
}

int TOwnerDrawList::IndexAt(QPoint point) const {
    // Integer division truncates toward zero, so y -5 at height 16 gives index 0. The separate y
    // >= 0 test rejects it. The x coordinate is not checked.
    const int index = point.y() / FItemHeight;
    return point.y() >= 0 && index < FItems.size() ? index : -1;
}

void TOwnerDrawList::paintEvent(QPaintEvent *) {
    TCanvas canvas(this);
    canvas.Brush.Color = palette().color(QPalette::Window);
    canvas.FillRect(0, 0, width(), height());
    if (!FDrawItem)
        return;
    // Every item is drawn, even those below the widget's height. Item 2 at height 16 gets the rect
    // starting at y 32.
    for (int index = 0; index < FItems.size(); ++index)
        FDrawItem(canvas, index, QRect(0, index * FItemHeight, width(), FItemHeight));
}

void TOwnerDrawList::mouseMoveEvent(QMouseEvent *event) {
    emit mouseMoved(event->position().toPoint());
}

void TOwnerDrawList::leaveEvent(QEvent *) {
    emit mouseLeft();
}

void TOwnerDrawList::mousePressEvent(QMouseEvent *event) {
    // The release checks this flag, so a click needs a left press as well as a left release.
    FLeftPressed = event->button() == Qt::LeftButton;
    emit mouseDown(event);
}

void TOwnerDrawList::mouseReleaseEvent(QMouseEvent *event) {
    // A click needs a left press, a left release, and the release point inside the list.
    const bool click =
        FLeftPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    FLeftPressed = false;
    if (click)
        emit clicked();
}
