// Pixel rules of the drawing layer; see TCanvas.h.
#include "TCanvas.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Integer coordinates name pixels; the pixel (x, y) is the unit square whose centre is
// (x + 0.5, y + 0.5). Curves run through pixel centres so that a one-pixel pen covers
// exactly the pixels the integer coordinates name where the curve is straight.
QPointF PixelCentre(QPoint p) {
    return {p.x() + 0.5, p.y() + 0.5};
}

// The shape box of a two-corner rectangle: from the centre of the first pixel to the
// centre of the last one it covers.
QRectF CurveBox(int left, int top, int right, int bottom) {
    const auto [l, r] = std::minmax(left, right);
    const auto [t, b] = std::minmax(top, bottom);
    return {l + 0.5, t + 0.5, qreal(r - l - 1), qreal(b - t - 1)};
}

// The angle, in degrees counter-clockwise from three o'clock, of the point where the ray
// from the box's centre towards p meets the ellipse, in the ellipse's own parametrisation.
qreal EllipseAngle(const QRectF &box, QPoint p) {
    const QPointF c = box.center();
    const QPointF q = PixelCentre(p);
    const qreal rx = box.width() / 2;
    const qreal ry = box.height() / 2;
    return qRadiansToDegrees(std::atan2(-(q.y() - c.y()) / ry, (q.x() - c.x()) / rx));
}

const QColor BevelLight(0xFF, 0xFF, 0xFF);
const QColor BevelShadow(0xA0, 0xA0, 0xA0);
} // namespace

TCanvas::TCanvas(QPaintDevice *device) : FPainter(device) {}

QBrush TCanvas::FillBrush() const {
    return Brush.Clear ? QBrush(Qt::NoBrush) : QBrush(Brush.Color);
}

void TCanvas::PrepareCurve() {
    FPainter.setRenderHint(QPainter::Antialiasing, true);
    FPainter.setPen(QPen(Pen.Color, std::max(1, Pen.Width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    FPainter.setBrush(FillBrush());
}

void TCanvas::FillRect(int left, int top, int right, int bottom) {
    FPainter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized(), Brush.Color);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    const auto [l, r] = std::minmax(left, right);
    const auto [t, b] = std::minmax(top, bottom);
    if (r <= l || b <= t)
        return;
    if (!Brush.Clear)
        FPainter.fillRect(QRect(l, t, r - l, b - t), Brush.Color);
    if (Pen.Width <= 1) {
        FPainter.fillRect(QRect(l, t, r - l, 1), Pen.Color);
        FPainter.fillRect(QRect(l, b - 1, r - l, 1), Pen.Color);
        FPainter.fillRect(QRect(l, t, 1, b - t), Pen.Color);
        FPainter.fillRect(QRect(r - 1, t, 1, b - t), Pen.Color);
        return;
    }
    FPainter.setRenderHint(QPainter::Antialiasing, true);
    FPainter.setPen(QPen(Pen.Color, Pen.Width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    FPainter.setBrush(Qt::NoBrush);
    FPainter.drawRect(CurveBox(l, t, r, b));
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
    PrepareCurve();
    // Corner ellipses larger than the box are clamped to it, which rounds the ends fully.
    FPainter.drawRoundedRect(CurveBox(left, top, right, bottom), cornerWidth / 2.0, cornerHeight / 2.0,
                             Qt::AbsoluteSize);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
    PrepareCurve();
    FPainter.drawEllipse(CurveBox(left, top, right, bottom));
}

void TCanvas::Arc(int left, int top, int right, int bottom, QPoint start, QPoint end) {
    const QRectF box = CurveBox(left, top, right, bottom);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const qreal from = EllipseAngle(box, start);
    qreal sweep = EllipseAngle(box, end) - from;
    // Always counter-clockwise; equal rays give the whole ellipse.
    while (sweep <= 0)
        sweep += 360;
    QPainterPath path;
    path.arcMoveTo(box, from);
    path.arcTo(box, from, sweep);
    PrepareCurve();
    FPainter.setBrush(Qt::NoBrush);
    FPainter.drawPath(path);
}

void TCanvas::Line(int x1, int y1, int x2, int y2) {
    if (Pen.Width <= 1)
        PaintPixelLine({x1, y1}, {x2, y2});
    else
        StrokeWideLine(PixelCentre({x1, y1}), PixelCentre({x2, y2}));
}

void TCanvas::Polyline(const QList<QPoint> &points) {
    if (points.size() < 2)
        return;
    if (Pen.Width <= 1) {
        // Each segment leaves its end point to the next one; the last stays unpainted.
        for (qsizetype i = 1; i < points.size(); ++i)
            PaintPixelLine(points[i - 1], points[i]);
        return;
    }
    QPainterPath path(PixelCentre(points.front()));
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(PixelCentre(points[i]));
    PrepareCurve();
    FPainter.setBrush(Qt::NoBrush);
    FPainter.drawPath(path);
}

// Bresenham from `from` towards `to`, stopping before `to`.
void TCanvas::PaintPixelLine(QPoint from, QPoint to) {
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int stepX = from.x() < to.x() ? 1 : -1;
    const int stepY = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    QPoint p = from;
    while (p != to) {
        FPainter.fillRect(QRect(p, QSize(1, 1)), Pen.Color);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.rx() += stepX;
        }
        if (twice <= dx) {
            error += dx;
            p.ry() += stepY;
        }
    }
}

// Wide pens draw the whole stroke with round ends, as the classic canvas does for them.
void TCanvas::StrokeWideLine(QPointF from, QPointF to) {
    PrepareCurve();
    FPainter.drawLine(from, to);
}

void TCanvas::Bevel(int left, int top, int right, int bottom, bool raised) {
    const TPen saved = Pen;
    Pen.Width = 1;
    Pen.Color = raised ? BevelLight : BevelShadow;
    Polyline({{left, bottom - 1}, {left, top}, {right - 1, top}});
    Pen.Color = raised ? BevelShadow : BevelLight;
    Polyline({{right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}});
    Pen = saved;
}

int TCanvas::TextWidth(const QString &text) const {
    return QFontMetrics(Font, FPainter.device()).horizontalAdvance(text);
}

void TCanvas::TextRect(const QRect &box, const QString &text, Qt::Alignment alignment) {
    FPainter.save();
    FPainter.setClipRect(box);
    FPainter.setFont(Font);
    FPainter.setPen(FontColor);
    FPainter.drawText(box, int(alignment) | Qt::TextSingleLine, text);
    FPainter.restore();
}
