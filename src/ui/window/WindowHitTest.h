// Where a point of the borderless main window lies: a resize zone, the caption band, or
// the client area. The answers carry the classic window system's codes, so that they
// read the same in logs and tests as in the window system's own documentation.
#pragma once

#include <QCursor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

enum THitCode {
    HTCLIENT = 1,
    HTCAPTION = 2,
    HTLEFT = 10,
    HTRIGHT = 11,
    HTTOP = 12,
    HTTOPLEFT = 13,
    HTTOPRIGHT = 14,
    HTBOTTOM = 15,
    HTBOTTOMLEFT = 16,
    HTBOTTOMRIGHT = 17,
};

// Width of the resize zones along the window's edges.
inline constexpr int ResizeZoneWidth = 6;
// Where the caption band ends when the window has no card.
inline constexpr int DefaultDragLimit = 60;

// point in client coordinates of a window of the given size. Resize zones exist only when
// the window is not maximized; a point inside one of captionButtons is client, so the
// button gets its clicks; above dragLimit is caption; everything else client.
[[nodiscard]] THitCode WindowHitTest(QPoint point, QSize client, bool maximized, const QList<QRect> &captionButtons,
                                     int dragLimit);

// The window edges a resize zone moves (none for caption and client).
[[nodiscard]] Qt::Edges ResizeEdges(THitCode code);

// The pointer's shape over a zone: the resize arrows over resize zones, else the arrow.
[[nodiscard]] Qt::CursorShape ResizeCursor(THitCode code);

// The window rectangle after the pointer moved by delta since a resize of the given edges
// began on start; the moved edges stop where the window would get smaller than minimum.
[[nodiscard]] QRect ResizedGeometry(const QRect &start, Qt::Edges edges, QPoint delta, QSize minimum);
