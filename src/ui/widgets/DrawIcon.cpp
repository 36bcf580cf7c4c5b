// The icon painter; see DrawIcon.h. Every coordinate below is relative to the icon's
// centre, and each glyph stays inside the 16 x 16 pixels around it.
#include "DrawIcon.h"

#include "TCanvas.h"

namespace {

// The canvas calls with coordinates taken relative to the icon's centre.
class TIconStrokes {
public:
    // Holds only a reference to the canvas and the centre. A Width call changes the canvas pen
    // itself, so it lasts for every later stroke of the glyph.
    TIconStrokes(TCanvas &canvas, int cx, int cy) : FCanvas(canvas), FX(cx), FY(cy) {}

    void Width(int width) { FCanvas.Pen.Width = width; }
    void Line(int x1, int y1, int x2, int y2) { FCanvas.Line(FX + x1, FY + y1, FX + x2, FY + y2); }
    void Rectangle(int l, int t, int r, int b) { FCanvas.Rectangle(FX + l, FY + t, FX + r, FY + b); }
    void Ellipse(int l, int t, int r, int b) { FCanvas.Ellipse(FX + l, FY + t, FX + r, FY + b); }
    // Start and end are shifted by the centre like the box. The canvas uses them only as ray
    // directions.
    void Arc(int l, int t, int r, int b, QPoint start, QPoint end) {
        const QPoint centre(FX, FY);
        FCanvas.Arc(FX + l, FY + t, FX + r, FY + b, centre + start, centre + end);
    }
    // The list is taken by value so each point can be shifted in place without touching the
    // caller's list.
    void Polyline(QList<QPoint> points) {
        for (QPoint &point : points)
            point += QPoint(FX, FY);
        FCanvas.Polyline(points);
    }

private:
    TCanvas &FCanvas;
    int FX;
    int FY;
};

// Strokes start with the 2-pixel pen DrawIcon set. A case that thins the pen sets it back to 2
// itself where later strokes need it.
void DrawStrokes(TIconStrokes &s, int kind) {
    switch (kind) {
    case ikSave:
        // The closed outline repeats its first point, and its top-right corner is cut from (3, -8)
        // to (8, -3).
        s.Polyline({{-8, -8}, {3, -8}, {8, -3}, {8, 8}, {-8, 8}, {-8, -8}});
        s.Rectangle(-5, -7, 3, -1);
        s.Rectangle(-5, 2, 5, 7);
        break;
    case ikDelete:
        // The start ray points right and the end ray left, so the counter-clockwise sweep goes
        // over the top of the small box.
        s.Arc(-3, -8, 3, -3, {3, -5}, {-3, -5});
        s.Line(-7, -5, 7, -5);
        s.Polyline({{-6, -3}, {-5, 8}, {5, 8}, {6, -3}});
        s.Width(1);
        s.Line(0, -2, 0, 7);
        s.Line(-3, -2, -3, 7);
        s.Line(3, -2, 3, 7);
        break;
    case ikKey:
        // Outer ring at 2 pixels and inner ring at 1 pixel, then back to 2 for the shaft and the
        // two teeth.
        s.Ellipse(-8, -4, 0, 4);
        s.Width(1);
        s.Ellipse(-6, -2, -2, 2);
        s.Width(2);
        s.Line(-1, 0, 8, 0);
        s.Line(3, 0, 3, 3);
        s.Line(6, 0, 6, 2);
        break;
    case ikLock:
        // The arc runs from right to left over the top of the -5..5 x -8..2 box, and the rectangle
        // is drawn over its lower ends.
        s.Arc(-5, -8, 5, 2, {5, -1}, {-5, -1});
        s.Rectangle(-7, -1, 7, 7);
        s.Width(1);
        s.Ellipse(-2, 2, 2, 5);
        s.Line(0, 4, 0, 5);
        break;
    case ikInfo:
        s.Ellipse(-8, -8, 8, 8);
        s.Width(3);
        // A 3-pixel line one pixel long shows as a round dot, since wide canvas lines have round
        // ends.
        s.Line(0, -4, 1, -4);
        s.Width(2);
        s.Line(0, -2, 0, 4);
        s.Line(-2, -2, 2, -2);
        s.Line(-2, 4, 2, 4);
        break;
    case ikBookmark:
        s.Polyline({{-6, -8}, {-6, 8}, {0, 3}, {6, 8}, {6, -8}, {-6, -8}});
        s.Width(1);
        s.Line(-3, -3, 3, -3);
        break;
    case ikUser:
        s.Ellipse(-4, -8, 4, 0);
        // The box reaches y 16, but both rays point just below its centre (y 7). The
        // counter-clockwise sweep therefore draws only the upper half.
        s.Arc(-8, -2, 8, 16, {8, 8}, {-8, 8});
        break;
    case ikClock:
        s.Ellipse(-8, -8, 8, 8);
        s.Width(1);
        // Four 1-pixel ticks at the quarter positions, then two 2-pixel hands from the centre.
        s.Line(0, -6, 0, -4);
        s.Line(6, 0, 4, 0);
        s.Line(0, 6, 0, 4);
        s.Line(-6, 0, -4, 0);
        s.Width(2);
        s.Line(0, 0, -2, -4);
        s.Line(0, 0, 5, 0);
        break;
    case ikFind:
        s.Ellipse(-8, -8, 4, 4);
        s.Width(3);
        s.Line(3, 3, 8, 8);
        break;
    // An unknown kind draws nothing, but DrawIcon still resets the pen width and brush.
    default:
        break;
    }
}

} // namespace

// The pen colour is left as color afterwards; only the width and the brush's Clear flag are reset.
void DrawIcon(TCanvas &canvas, int kind, int cx, int cy, const QColor &color) {
    canvas.Pen.Color = color;
    canvas.Pen.Width = 2;
    canvas.Brush.Clear = true;
    TIconStrokes strokes(canvas, cx, cy);
    DrawStrokes(strokes, kind);
    canvas.Pen.Width = 1;
    canvas.Brush.Clear = false;
}
