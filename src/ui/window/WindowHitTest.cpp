// The borderless window's hit test and the resize arithmetic; see WindowHitTest.h.
#include "WindowHitTest.h"

#include <algorithm>

THitCode WindowHitTest(QPoint point, QSize client, bool maximized, const QList<QRect> &captionButtons, int dragLimit) {
    const int x = point.x();
    const int y = point.y();
    const int w = client.width();
    const int h = client.height();
    // A maximized window has no resize zones, so edge points fall through to the button and
    // caption tests.
    if (!maximized) {
        const bool left = x < ResizeZoneWidth;
        const bool right = x >= w - ResizeZoneWidth;
        const bool top = y < ResizeZoneWidth;
        const bool bottom = y >= h - ResizeZoneWidth;
        // Resize zones are tested before the caption buttons, so while the window is not
        // maximized, a button reaching into the outer 6 pixels gives up that strip to resizing.
        if (left && top)
            return HTTOPLEFT;
        if (right && top)
            return HTTOPRIGHT;
        if (left && bottom)
            return HTBOTTOMLEFT;
        if (right && bottom)
            return HTBOTTOMRIGHT;
        if (top)
            return HTTOP;
        if (bottom)
            return HTBOTTOM;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
    }
    // A point on a caption button is client even inside the caption band, so the button gets the
    // press instead of a move starting.
    for (const QRect &button : captionButtons)
        if (button.contains(point))
            return HTCLIENT;
    // With dragLimit 60, y 59 is caption and y 60 is client.
    return y < dragLimit ? HTCAPTION : HTCLIENT;
}

Qt::Edges ResizeEdges(THitCode code) {
    switch (code) {
    case HTLEFT:
        return Qt::LeftEdge;
    case HTRIGHT:
        return Qt::RightEdge;
    case HTTOP:
        return Qt::TopEdge;
    case HTBOTTOM:
        return Qt::BottomEdge;
    case HTTOPLEFT:
        return Qt::TopEdge | Qt::LeftEdge;
    case HTTOPRIGHT:
        return Qt::TopEdge | Qt::RightEdge;
    case HTBOTTOMLEFT:
        return Qt::BottomEdge | Qt::LeftEdge;
    case HTBOTTOMRIGHT:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        return {};
    }
}

Qt::CursorShape ResizeCursor(THitCode code) {
    switch (code) {
    case HTLEFT:
    case HTRIGHT:
        return Qt::SizeHorCursor;
    case HTTOP:
    case HTBOTTOM:
        return Qt::SizeVerCursor;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return Qt::SizeFDiagCursor;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// QRect's right and bottom are inclusive, hence the ones: with left 100, right 999 and minimum
// width 900, a left-edge delta of +50 gives min(150, 100) = 100, so the edge stays; -20 gives 80
// and width 920.
QRect ResizedGeometry(const QRect &start, Qt::Edges edges, QPoint delta, QSize minimum) {
    QRect result = start;
    if (edges & Qt::LeftEdge)
        result.setLeft(std::min(start.left() + delta.x(), start.right() + 1 - minimum.width()));
    if (edges & Qt::RightEdge)
        result.setRight(std::max(start.right() + delta.x(), start.left() + minimum.width() - 1));
    if (edges & Qt::TopEdge)
        result.setTop(std::min(start.top() + delta.y(), start.bottom() + 1 - minimum.height()));
    if (edges & Qt::BottomEdge)
        result.setBottom(std::max(start.bottom() + delta.y(), start.top() + minimum.height() - 1));
    return result;
}
