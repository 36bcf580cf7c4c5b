// The borderless window's hit test at the edges of its zones, and the resize arithmetic
// that stops at the minimum size.
#include "DesignedLayout.h"
#include "WindowHitTest.h"

#include <QtTest>

namespace {
using namespace DesignedLayout;
// The client size every hit-test row uses and passes to WindowHitTest. The caption buttons and the
// card are laid out for this width, and FromRight and FromBottom count back from its 1240 by 620.
constexpr QSize Client(1240, 620);
// The caption buttons of a window that wide: close, maximize, minimize.
const QList<QRect> Buttons{CaptionButtonFor(Client.width(), 0), CaptionButtonFor(Client.width(), 1),
                           CaptionButtonFor(Client.width(), 2)};
// Where the band ends in a window without a logo.
constexpr int CardTop = CardFor(Client).top();
// The last pixel inside a resize zone, and the first past it, counted from an edge.
constexpr int InZone = ResizeBorder - 1;
constexpr int PastZone = ResizeBorder;
// The x of the column that lies distance columns in from the right edge. The last column is width
// - 1, so FromRight(0) = 1239 is the rightmost pixel and FromRight(InZone) is the innermost column
// of the right resize zone.
constexpr int FromRight(int distance) {
    return Client.width() - 1 - distance;
}
// The same as FromRight, for rows: FromBottom(0) = 619 is the bottom row of the 620-high client.
constexpr int FromBottom(int distance) {
    return Client.height() - 1 - distance;
}
} // namespace

// A data-driven QtTest class. Each *_data slot fills a table, and QtTest then runs the slot of the
// same name once per row, fetching the columns by name.
class tst_WindowHitTest : public QObject {
    Q_OBJECT
private slots:
    void hitTest_data();
    void hitTest();
    void resize_data();
    void resize();
};

// Each row gives a point, the maximized flag, the y at which the draggable band ends (dragLimit),
// and the expected hit code as an int. The int lets one column hold every code.
void tst_WindowHitTest::hitTest_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<int>("dragLimit");
    QTest::addColumn<int>("expected");

    QTest::newRow("5,5 is the top-left corner") << QPoint(InZone, InZone) << false << CardTop << int(HTTOPLEFT);
    QTest::newRow("6,6 is no resize zone") << QPoint(PastZone, PastZone) << false << CardTop << int(HTCAPTION);
    QTest::newRow("top-right corner") << QPoint(FromRight(InZone), InZone) << false << CardTop << int(HTTOPRIGHT);
    // y = 300 lies below the band, so a point just past the right zone reads as client, not
    // caption.
    QTest::newRow("7 from the right is no zone")
        << QPoint(FromRight(PastZone), 300) << false << CardTop << int(HTCLIENT);
    QTest::newRow("bottom-left corner") << QPoint(0, FromBottom(InZone)) << false << CardTop << int(HTBOTTOMLEFT);
    QTest::newRow("bottom-right corner") << QPoint(FromRight(0), FromBottom(0)) << false << CardTop
                                         << int(HTBOTTOMRIGHT);
    QTest::newRow("top edge") << QPoint(600, 0) << false << CardTop << int(HTTOP);
    QTest::newRow("bottom edge") << QPoint(600, FromBottom(InZone)) << false << CardTop << int(HTBOTTOM);
    QTest::newRow("7 from the bottom is client")
        << QPoint(600, FromBottom(PastZone)) << false << CardTop << int(HTCLIENT);
    QTest::newRow("left edge") << QPoint(InZone, 300) << false << CardTop << int(HTLEFT);
    QTest::newRow("right edge") << QPoint(FromRight(InZone), 300) << false << CardTop << int(HTRIGHT);
    // When maximized, the resize zones stop applying. A point 2 pixels from the top is plain
    // caption, and the bottom-right corner pixel is client.
    QTest::newRow("maximized: 2 below the top is caption") << QPoint(600, 2) << true << CardTop << int(HTCAPTION);
    QTest::newRow("maximized: a corner is client")
        << QPoint(FromRight(0), FromBottom(0)) << true << CardTop << int(HTCLIENT);
    // Inside a caption button the answer is HTCLIENT, not HTCAPTION, even though the point lies
    // within the band.
    QTest::newRow("inside close") << QPoint(1190, 10) << false << CardTop << int(HTCLIENT);
    // QRect's bottomRight and topLeft are inclusive, so these rows probe the last pixel of
    // maximize and the first pixel of minimize. One column left of minimize is caption again.
    QTest::newRow("inside maximize") << Buttons.at(1).bottomRight() << false << CardTop << int(HTCLIENT);
    QTest::newRow("inside minimize") << Buttons.at(2).topLeft() << false << CardTop << int(HTCLIENT);
    QTest::newRow("just left of minimize")
        << QPoint(Buttons.at(2).left() - 1, 10) << false << CardTop << int(HTCAPTION);
    QTest::newRow("just above the card") << QPoint(300, CardTop - 1) << false << CardTop << int(HTCAPTION);
    // The drag limit itself is the first client row: y < limit is caption, and y >= limit is
    // client.
    QTest::newRow("at the card's top") << QPoint(300, CardTop) << false << CardTop << int(HTCLIENT);
    // With DefaultDragLimit passed, the band ends at DragLimitWithoutCard instead of at the card's
    // top.
    QTest::newRow("no card: above 60") << QPoint(300, DragLimitWithoutCard - 1) << false << int(DefaultDragLimit)
                                       << int(HTCAPTION);
    QTest::newRow("no card: at 60") << QPoint(300, DragLimitWithoutCard) << false << int(DefaultDragLimit)
                                    << int(HTCLIENT);
}

void tst_WindowHitTest::hitTest() {
    QFETCH(QPoint, point);
    QFETCH(bool, maximized);
    QFETCH(int, dragLimit);
    QFETCH(int, expected);
    // The result is cast to int to compare with the table's int column. Buttons are built for
    // Client's width, so their positions match the client passed here.
    QCOMPARE(int(WindowHitTest(point, Client, maximized, Buttons, dragLimit)), expected);
}

// Each row drags from the same start, (100, 50) sized 1000 by 600, with a minimum size of 900 by
// 540. It gives the hit code, the mouse delta, and the geometry expected afterwards.
void tst_WindowHitTest::resize_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("expected");

    const QRect start(100, 50, 1000, 600);
    // A right-edge drag uses only delta.x: 1000 + 40 = 1040. The 99 in y is ignored.
    QTest::newRow("right edge grows") << int(HTRIGHT) << QPoint(40, 99) << QRect(100, 50, 1040, 600);
    // Left moves by -30, so x goes from 100 to 70 and the width grows to 1030. left + width stays
    // at 1100, so the right edge holds still.
    QTest::newRow("left edge moves the left only") << int(HTLEFT) << QPoint(-30, 5) << QRect(70, 50, 1030, 600);
    // Both near edges move: x 110, y 70, width 1000 - 10 = 990, height 600 - 20 = 580.
    QTest::newRow("top-left corner") << int(HTTOPLEFT) << QPoint(10, 20) << QRect(110, 70, 990, 580);
    // 1000 - 500 and 600 - 500 fall below the minimum, so the size clamps to 900 by 540 and the
    // origin is untouched.
    QTest::newRow("bottom-right stops at the minimum")
        << int(HTBOTTOMRIGHT) << QPoint(-500, -500) << QRect(100, 50, 900, 540);
    // The size clamps to 900 by 540 while the far edges stay at 1100 and 650. That puts the origin
    // at 1100 - 900 = 200 and 650 - 540 = 110.
    QTest::newRow("top-left stops at the minimum, the far edges stay")
        << int(HTTOPLEFT) << QPoint(500, 500) << QRect(200, 110, 900, 540);
    QTest::newRow("caption resizes nothing") << int(HTCAPTION) << QPoint(30, 30) << start;
}

void tst_WindowHitTest::resize() {
    QFETCH(int, code);
    QFETCH(QPoint, delta);
    QFETCH(QRect, expected);
    const QRect start(100, 50, 1000, 600);
    // ResizeEdges turns the hit code into the edges to move. The table's start is repeated here,
    // and the minimum size is 900 by 540.
    QCOMPARE(ResizedGeometry(start, ResizeEdges(THitCode(code)), delta, QSize(900, 540)), expected);
}

QTEST_MAIN(tst_WindowHitTest)
#include "tst_WindowHitTest.moc"
