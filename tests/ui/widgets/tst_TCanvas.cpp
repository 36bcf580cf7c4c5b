// The drawing layer's pixel rules: two-corner rectangles stop before the second corner,
// lines leave their end point, arcs run counter-clockwise on the inscribed ellipse,
// rounded rectangles clamp their corners, text stays inside its box.
#include "TCanvas.h"

#include <QImage>
#include <QtTest>

#include <functional>

using Drawing = std::function<void(TCanvas &)>;
Q_DECLARE_METATYPE(Drawing)

namespace {
// Three distinct colours, so each check can tell a pen pixel from a brush pixel and from
// background the drawing never touched.
const QColor Paper(Qt::white);
const QColor Ink(0x10, 0x20, 0x30);
const QColor Fill(0xC0, 0x40, 0x40);
} // namespace

class tst_TCanvas : public QObject {
    Q_OBJECT
private slots:
    void pixelRules_data();
    void pixelRules();
    void stateIsKeptBetweenShapes();
};

// Each row pairs a drawing with four point lists, and an empty list skips that kind of check. Only
// inked and filled demand exact colours, so antialiased shapes are checked through touched and
// untouched alone.
void tst_TCanvas::pixelRules_data() {
    QTest::addColumn<Drawing>("drawing");
    // Pixels that must carry the pen colour exactly.
    QTest::addColumn<QList<QPoint>>("inked");
    // Pixels that must carry the brush colour exactly.
    QTest::addColumn<QList<QPoint>>("filled");
    // Pixels that must be touched at all (antialiased curves and wide pens).
    QTest::addColumn<QList<QPoint>>("touched");
    // Pixels that must still be exactly the paper colour, so even a faint antialiasing spill there
    // fails the row.
    QTest::addColumn<QList<QPoint>>("untouched");

    // Corners 0 and 10 give a 10 x 10 pixel box: the outline sits on rows and columns 0 and 9, the
    // fill on 1..8, and row and column 10 stay paper.
    QTest::newRow("rectangle covers 0..9 for corners 0 and 10")
        << Drawing([](TCanvas &c) { c.Rectangle(0, 0, 10, 10); })
        << QList<QPoint>{{0, 0}, {9, 0}, {0, 9}, {9, 9}, {5, 9}} << QList<QPoint>{{1, 1}, {8, 8}} << QList<QPoint>{}
        << QList<QPoint>{{10, 0}, {0, 10}, {10, 10}, {10, 5}};
    // The corners are put in order before drawing, so (10, 10)-(0, 0) paints the same 0..9 box as
    // the row above.
    QTest::newRow("rectangle with swapped corners covers the same pixels")
        << Drawing([](TCanvas &c) { c.Rectangle(10, 10, 0, 0); }) << QList<QPoint>{{0, 0}, {9, 9}}
        << QList<QPoint>{{5, 5}} << QList<QPoint>{} << QList<QPoint>{{10, 10}};
    // With a clear brush only the outline at 2 and 11 is drawn; (3, 3) and (6, 6) inside stay
    // paper, as does 12 outside.
    QTest::newRow("clear brush leaves the inside") << Drawing([](TCanvas &c) {
        c.Brush.Clear = true;
        c.Rectangle(2, 2, 12, 12);
    }) << QList<QPoint>{{2, 2}, {11, 11}} << QList<QPoint>{}
                                                   << QList<QPoint>{} << QList<QPoint>{{6, 6}, {12, 12}, {3, 3}};
    // FillRect(2, 3, 6, 8) paints x 2..5 and y 3..7 in the brush colour with no outline. (6, 7)
    // and (5, 8) lie just past the second corner, (1, 3) just before the first.
    QTest::newRow("fill rect stops before the second corner")
        << Drawing([](TCanvas &c) { c.FillRect(2, 3, 6, 8); }) << QList<QPoint>{} << QList<QPoint>{{2, 3}, {5, 7}}
        << QList<QPoint>{} << QList<QPoint>{{6, 7}, {5, 8}, {1, 3}};
    // A line from x 2 to x 12 paints 2..11: the start is kept and the end point left out.
    QTest::newRow("horizontal line leaves its end point")
        << Drawing([](TCanvas &c) { c.Line(2, 2, 12, 2); }) << QList<QPoint>{{2, 2}, {11, 2}} << QList<QPoint>{}
        << QList<QPoint>{} << QList<QPoint>{{12, 2}, {1, 2}};
    // Direction does not matter: from 12 down to 2 the start pixel 12 is painted and the end pixel
    // 2 is not, so 3 is the last one inked.
    QTest::newRow("reversed line leaves its end point")
        << Drawing([](TCanvas &c) { c.Line(12, 2, 2, 2); }) << QList<QPoint>{{12, 2}, {3, 2}} << QList<QPoint>{}
        << QList<QPoint>{} << QList<QPoint>{{2, 2}};
    // The end-point rule holds on the diagonal too: (9, 9) is inked and (10, 10) is not.
    QTest::newRow("diagonal line leaves its end point")
        << Drawing([](TCanvas &c) { c.Line(0, 0, 10, 10); }) << QList<QPoint>{{0, 0}, {5, 5}, {9, 9}} << QList<QPoint>{}
        << QList<QPoint>{} << QList<QPoint>{{10, 10}};
    // With start and end the same, leaving out the end point leaves nothing to paint.
    QTest::newRow("zero-length line paints nothing")
        << Drawing([](TCanvas &c) { c.Line(5, 5, 5, 5); }) << QList<QPoint>{} << QList<QPoint>{} << QList<QPoint>{}
        << QList<QPoint>{{5, 5}};
    // Each inner vertex is painted as the start of the next segment, so (10, 2) is inked; only the
    // final point (10, 10) is left out, which makes (10, 9) the last pixel.
    QTest::newRow("polyline paints its corners but not its last point") << Drawing([](TCanvas &c) {
        c.Polyline({{2, 2}, {10, 2}, {10, 10}});
    }) << QList<QPoint>{{2, 2}, {10, 2}, {10, 9}} << QList<QPoint>{} << QList<QPoint>{}
                                                                        << QList<QPoint>{{10, 10}};
    // Box corners 0 and 11 put the curve inside pixels 0..10, so its four extremes are touched and
    // (11, 5) and (5, 11) are not. The corner pixels fall outside the curve, and the centre stays
    // paper because the brush is clear.
    QTest::newRow("ellipse lies inside its box") << Drawing([](TCanvas &c) {
        c.Brush.Clear = true;
        c.Ellipse(0, 0, 11, 11);
    }) << QList<QPoint>{} << QList<QPoint>{} << QList<QPoint>{{0, 5}, {10, 5}, {5, 0}, {5, 10}}
                                                 << QList<QPoint>{{11, 5}, {5, 11}, {5, 5}, {0, 0}, {10, 10}};
    // Arcs run counter-clockwise on screen. From a ray to the right of the centre the arc climbs,
    // passes the top at (5, 0) and ends on the left ray, so the bottom (5, 10) is never touched.
    QTest::newRow("arc from the right ray to the left ray runs over the top") << Drawing([](TCanvas &c) {
        c.Arc(0, 0, 11, 11, {10, 6}, {0, 6});
    }) << QList<QPoint>{} << QList<QPoint>{} << QList<QPoint>{{5, 0}} << QList<QPoint>{{5, 10}, {5, 5}};
    // Swapping the rays reverses which half is drawn: from the left ray, counter-clockwise heads
    // down through (5, 10) and skips the top.
    QTest::newRow("arc from the left ray to the right ray runs under the bottom") << Drawing([](TCanvas &c) {
        c.Arc(0, 0, 11, 11, {0, 5}, {10, 5});
    }) << QList<QPoint>{} << QList<QPoint>{} << QList<QPoint>{{5, 10}} << QList<QPoint>{{5, 0}, {5, 5}};
    // Equal start and end rays give a full turn, so all sides are touched; an arc has no fill, so
    // the centre stays paper.
    QTest::newRow("arc with equal rays is the whole ellipse") << Drawing([](TCanvas &c) {
        c.Arc(0, 0, 11, 11, {10, 5}, {10, 5});
    }) << QList<QPoint>{} << QList<QPoint>{} << QList<QPoint>{{5, 0}, {5, 10}, {0, 5}}
                                                              << QList<QPoint>{{5, 5}};
    // The box is 0..30 by 0..10, and the 50-pixel corner height is clamped to it rather than
    // overflowing. The ends still reach x 0 and x 30 at mid-height, all four corner pixels stay
    // paper, and the flat middle of the top and bottom edges is exact ink.
    QTest::newRow("rounded rectangle clamps a corner taller than the box")
        << Drawing([](TCanvas &c) { c.RoundRect(0, 0, 31, 11, 20, 50); }) << QList<QPoint>{{15, 0}, {15, 10}}
        << QList<QPoint>{{15, 5}} << QList<QPoint>{{0, 5}, {30, 5}}
        << QList<QPoint>{{0, 0}, {30, 0}, {0, 10}, {30, 10}, {31, 5}, {15, 11}};
    // Small 6 x 6 corners leave long straight edges, and these must be exact pen pixels with no
    // antialiasing. The rounding still clears the corner pixel (0, 0).
    QTest::newRow("rounded rectangle keeps straight edges pixel-exact")
        << Drawing([](TCanvas &c) { c.RoundRect(0, 0, 20, 20, 6, 6); })
        << QList<QPoint>{{10, 0}, {0, 10}, {19, 10}, {10, 19}} << QList<QPoint>{{10, 10}} << QList<QPoint>{}
        << QList<QPoint>{{0, 0}, {20, 10}, {10, 20}};
    // A 3-pixel pen centred on y 10 covers rows 9..11. Rows 7 and 13 stay clear, and so does x 18,
    // well past the end point at 14.
    QTest::newRow("wide pen covers its width around the line") << Drawing([](TCanvas &c) {
        c.Pen.Width = 3;
        c.Line(4, 10, 14, 10);
    }) << QList<QPoint>{{9, 10}} << QList<QPoint>{} << QList<QPoint>{{9, 9}, {9, 11}}
                                                               << QList<QPoint>{{9, 13}, {9, 7}, {18, 10}};
    // The box is only 6 pixels wide, while four wide letters at this size would run far past it.
    // Every sampled point from x 6 to x 20 must therefore stay paper.
    QTest::newRow("text is clipped to its box")
        << Drawing([](TCanvas &c) {
               c.Font = QFont(QStringLiteral("Noto Sans"), 20);
               c.FontColor = Qt::black;
               c.TextRect(QRect(0, 0, 6, 30), QStringLiteral("WWWW"), Qt::AlignLeft | Qt::AlignVCenter);
           })
        << QList<QPoint>{} << QList<QPoint>{} << QList<QPoint>{}
        << QList<QPoint>{{6, 15}, {8, 12}, {10, 15}, {12, 18}, {14, 15}, {16, 10}, {20, 15}};
}

// Every row draws on a fresh 32 x 32 image filled with paper.
void tst_TCanvas::pixelRules() {
    QFETCH(Drawing, drawing);
    QFETCH(QList<QPoint>, inked);
    QFETCH(QList<QPoint>, filled);
    QFETCH(QList<QPoint>, touched);
    QFETCH(QList<QPoint>, untouched);

    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Paper);
    {
        TCanvas canvas(&image);
        // The colours are set before the row's drawing runs, so each lambda only changes the state
        // it tests.
        canvas.Pen.Color = Ink;
        canvas.Brush.Color = Fill;
        drawing(canvas);
    }
    // Every failure names the offending point, so a single run shows all the pixels that broke the
    // rule.
    for (const QPoint p : inked)
        QVERIFY2(image.pixelColor(p) == Ink, qPrintable(QStringLiteral("(%1, %2) not inked").arg(p.x()).arg(p.y())));
    for (const QPoint p : filled)
        QVERIFY2(image.pixelColor(p) == Fill, qPrintable(QStringLiteral("(%1, %2) not filled").arg(p.x()).arg(p.y())));
    for (const QPoint p : touched)
        QVERIFY2(image.pixelColor(p) != Paper, qPrintable(QStringLiteral("(%1, %2) untouched").arg(p.x()).arg(p.y())));
    for (const QPoint p : untouched)
        QVERIFY2(image.pixelColor(p) == Paper, qPrintable(QStringLiteral("(%1, %2) touched").arg(p.x()).arg(p.y())));
}

// A shape must not leave the painter in a state that changes the next one: after an
// antialiased curve, a one-pixel line is still exact and still leaves its end point.
void tst_TCanvas::stateIsKeptBetweenShapes() {
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Paper);
    {
        TCanvas canvas(&image);
        canvas.Pen.Color = Ink;
        canvas.Brush.Clear = true;
        // An antialiased ellipse and then a 2-pixel pen come first; the last line goes back to a
        // 1-pixel pen and must show no trace of either.
        canvas.Ellipse(0, 0, 16, 16);
        canvas.Pen.Width = 2;
        canvas.Line(20, 2, 30, 2);
        canvas.Pen.Width = 1;
        canvas.Line(20, 20, 30, 20);
    }
    // The line from 20 to 30 on row 20 inks 20..29 and leaves 30 as paper. Rows 19 and 21 stay
    // paper, so it is exactly one pixel wide.
    QCOMPARE(image.pixelColor(20, 20), Ink);
    QCOMPARE(image.pixelColor(29, 20), Ink);
    QCOMPARE(image.pixelColor(30, 20), Paper);
    QCOMPARE(image.pixelColor(25, 21), Paper);
    QCOMPARE(image.pixelColor(25, 19), Paper);
}

QTEST_MAIN(tst_TCanvas)
#include "tst_TCanvas.moc"
