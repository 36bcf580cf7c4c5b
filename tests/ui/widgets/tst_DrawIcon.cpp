// The icon painter: the glyph rules given for the info icon, the canvas state it leaves
// behind, and that every glyph keeps to its 16 x 16 cell.
#include "DrawIcon.h"
#include "TCanvas.h"

#include <QImage>
#include <QtTest>

namespace {
const QColor Paper(Qt::black);

QImage Draw(int kind, int cx, int cy) {
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Paper);
    TCanvas canvas(&image);
    DrawIcon(canvas, kind, cx, cy, Qt::white);
    return image;
}

// The bounding box of every pixel that is not paper.
QRect Inked(const QImage &image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != Paper)
                box |= QRect(x, y, 1, 1);
    return box;
}
} // namespace

class tst_DrawIcon : public QObject {
    Q_OBJECT
private slots:
    void infoIcon();
    void glyphsStayInTheirCell_data();
    void glyphsStayInTheirCell();
    void unknownKindDrawsNothingAndResetsTheCanvas();
};

void tst_DrawIcon::infoIcon() {
    const QImage image = Draw(ikInfo, 100, 50);
    // The circle inscribed in (92, 42) to (108, 58).
    QVERIFY(QRect(QPoint(91, 41), QPoint(109, 59)).contains(Inked(image)));
    QVERIFY(image.pixelColor(100, 42) != Paper);
    QVERIFY(image.pixelColor(92, 50) != Paper);
    // The 3-pixel dot starts at (100, 46); the stem runs from 48 to 54.
    QCOMPARE(image.pixelColor(100, 46), QColor(Qt::white));
    for (int y = 49; y < 54; ++y)
        QCOMPARE(image.pixelColor(100, y), QColor(Qt::white));
    // The serifs: 4 pixels wide at the stem's top and foot, nothing beyond.
    QCOMPARE(image.pixelColor(98, 48), QColor(Qt::white));
    QCOMPARE(image.pixelColor(101, 48), QColor(Qt::white));
    QCOMPARE(image.pixelColor(98, 54), QColor(Qt::white));
    QVERIFY(image.pixelColor(96, 54) == Paper);
}

void tst_DrawIcon::glyphsStayInTheirCell_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRect>("cell");
    // Antialiased edges may reach one pixel past the strokes' coordinates.
    const QRect cell(QPoint(100 - 9, 50 - 9), QPoint(100 + 9, 50 + 9));
    QTest::newRow("save") << int(ikSave) << cell;
    QTest::newRow("delete") << int(ikDelete) << cell;
    QTest::newRow("key") << int(ikKey) << cell;
    QTest::newRow("lock") << int(ikLock) << cell;
    QTest::newRow("info") << int(ikInfo) << cell;
    QTest::newRow("bookmark") << int(ikBookmark) << cell;
    // The shoulders' arc box reaches below the cell; the arc itself stays above y + 8.
    QTest::newRow("user") << int(ikUser) << cell;
    QTest::newRow("clock") << int(ikClock) << cell;
    QTest::newRow("find") << int(ikFind) << cell;
}

void tst_DrawIcon::glyphsStayInTheirCell() {
    QFETCH(int, kind);
    QFETCH(QRect, cell);
    const QRect inked = Inked(Draw(kind, 100, 50));
    QVERIFY(!inked.isEmpty());
    QVERIFY2(
        cell.contains(inked),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(inked.x()).arg(inked.y()).arg(inked.width()).arg(inked.height())));
}

void tst_DrawIcon::unknownKindDrawsNothingAndResetsTheCanvas() {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Paper);
    {
        TCanvas canvas(&image);
        canvas.Pen.Width = 5;
        canvas.Brush.Clear = true;
        DrawIcon(canvas, 9, 20, 20, Qt::white);
        QVERIFY(Inked(image).isEmpty());
        QCOMPARE(canvas.Pen.Width, 1);
        QVERIFY(!canvas.Brush.Clear);
        // After a real glyph the canvas is back to a 1-pixel pen and a solid brush too.
        DrawIcon(canvas, ikClock, 20, 20, Qt::white);
        QCOMPARE(canvas.Pen.Width, 1);
        QVERIFY(!canvas.Brush.Clear);
    }
}

QTEST_MAIN(tst_DrawIcon)
#include "tst_DrawIcon.moc"
