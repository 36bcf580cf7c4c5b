// A drawing surface with pointer notifications; see TPaintBox.h.
#include "TPaintBox.h"

#include "TCanvas.h"

#include <QMouseEvent>

#include <utility>

TPaintBox::TPaintBox(QWidget *parent) : QWidget(parent) {}

// Repaints at once so the new handler draws without waiting for another event.
void TPaintBox::SetPaintHandler(TPaintHandler handler) {
    FPaintHandler = std::move(handler);
    update();
}

void TPaintBox::paintEvent(QPaintEvent *) {
    // Without a handler nothing at all is painted.
    if (!FPaintHandler)
        return;
    TCanvas canvas(this);
    // The canvas takes the widget's font so the handler's text uses it.
    canvas.Font = font();
    FPaintHandler(*this, canvas);
}

void TPaintBox::focusInEvent(QFocusEvent *event) {
    // Repaints on focus changes so the handler can draw or remove a focus mark.
    QWidget::focusInEvent(event);
    update();
}

void TPaintBox::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    update();
}

void TPaintBox::enterEvent(QEnterEvent *) {
    // FHot records that the pointer is over the box; the repaint lets the handler show it.
    FHot = true;
    update();
    emit mouseEntered();
}

void TPaintBox::leaveEvent(QEvent *) {
    FHot = false;
    update();
    emit mouseLeft();
}

void TPaintBox::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        FLeftPressed = true;
    emit mouseDown(event);
}

void TPaintBox::mouseReleaseEvent(QMouseEvent *event) {
    // Non-left releases are ignored entirely and leave FLeftPressed as it was.
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = FLeftPressed && rect().contains(event->position().toPoint());
    FLeftPressed = false;
    if (click)
        emit clicked();
}
