// The one drawing layer of every owner-drawn piece of the program. It keeps a pen, a
// brush and a font like a classic GDI canvas and applies that canvas's pixel rules, so
// that coordinates written for it can be used as they stand:
// - a rectangle given by two corners covers the first corner up to, not including, the
//   second (left..right-1, top..bottom-1); ellipses and rounded rectangles lie inside it;
// - a line does not paint its end point;
// - an arc runs counter-clockwise from the ray towards its start point to the ray towards
//   its end point, on the ellipse inscribed in its box;
// - a rounded rectangle takes the width and height of its corner ellipse.
// One-pixel straight lines and rectangle outlines are painted pixel-exact; curves and
// pens wider than one pixel are antialiased.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>

class QPaintDevice;

class TCanvas {
public:
    struct TPen {
        QColor Color = Qt::black;
        int Width = 1;
    };
    struct TBrush {
        QColor Color = Qt::white;
        // A clear brush leaves the inside of shapes unpainted.
        bool Clear = false;
    };

    // Paints on device for the lifetime of the canvas (for widgets: inside paintEvent).
    explicit TCanvas(QPaintDevice *device);
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    TPen Pen;
    TBrush Brush;
    QFont Font;
    QColor FontColor = Qt::black;

    // Fills left..right-1 x top..bottom-1 with the brush colour, whatever the brush style.
    void FillRect(int left, int top, int right, int bottom);
    // Fills with the brush (unless clear), then outlines with the pen.
    void Rectangle(int left, int top, int right, int bottom);
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    void Ellipse(int left, int top, int right, int bottom);
    // Start and end points only give the directions of the two rays from the box's centre.
    void Arc(int left, int top, int right, int bottom, QPoint start, QPoint end);
    void Line(int x1, int y1, int x2, int y2);
    // Joined lines through the points; the last point is not painted.
    void Polyline(const QList<QPoint> &points);

    // The classic one-pixel 3-D edge around left..right-1 x top..bottom-1: light on the
    // top and left, dark on the bottom and right when raised, the other way round when not.
    void Bevel(int left, int top, int right, int bottom, bool raised);

    [[nodiscard]] int TextWidth(const QString &text) const;
    // One line of text in the font and font colour, placed in box by alignment (Qt flags)
    // and clipped to it. The background behind the text is never painted.
    void TextRect(const QRect &box, const QString &text, Qt::Alignment alignment);

private:
    void PaintPixelLine(QPoint from, QPoint to);
    void StrokeWideLine(QPointF from, QPointF to);
    void PrepareCurve();
    [[nodiscard]] QBrush FillBrush() const;

    QPainter FPainter;
};
