// The borderless window's hit test at the edges of its zones, and the resize arithmetic
// that stops at the minimum size.
#include "WindowHitTest.h"

#include <QtTest>

namespace {
const QSize Client(1240, 620);
// The caption buttons of a 1240-wide window: minimize, maximize, close.
const QList<QRect> Buttons{QRect(1186, 8, 46, 30), QRect(1140, 8, 46, 30), QRect(1094, 8, 46, 30)};
constexpr int CardTop = 16;
} // namespace

class tst_WindowHitTest : public QObject {
    Q_OBJECT
private slots:
    void hitTest_data();
    void hitTest();
    void resize_data();
    void resize();
};

void tst_WindowHitTest::hitTest_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<int>("dragLimit");
    QTest::addColumn<int>("expected");

    QTest::newRow("5,5 is the top-left corner") << QPoint(5, 5) << false << CardTop << int(HTTOPLEFT);
    QTest::newRow("6,6 is no resize zone") << QPoint(6, 6) << false << CardTop << int(HTCAPTION);
    QTest::newRow("top-right corner") << QPoint(1234, 5) << false << CardTop << int(HTTOPRIGHT);
    QTest::newRow("7 from the right is no zone") << QPoint(1233, 300) << false << CardTop << int(HTCLIENT);
    QTest::newRow("bottom-left corner") << QPoint(0, 614) << false << CardTop << int(HTBOTTOMLEFT);
    QTest::newRow("bottom-right corner") << QPoint(1239, 619) << false << CardTop << int(HTBOTTOMRIGHT);
    QTest::newRow("top edge") << QPoint(600, 0) << false << CardTop << int(HTTOP);
    QTest::newRow("bottom edge") << QPoint(600, 614) << false << CardTop << int(HTBOTTOM);
    QTest::newRow("7 from the bottom is client") << QPoint(600, 613) << false << CardTop << int(HTCLIENT);
    QTest::newRow("left edge") << QPoint(5, 300) << false << CardTop << int(HTLEFT);
    QTest::newRow("right edge") << QPoint(1234, 300) << false << CardTop << int(HTRIGHT);
    QTest::newRow("maximized: 2 below the top is caption") << QPoint(600, 2) << true << CardTop << int(HTCAPTION);
    QTest::newRow("maximized: a corner is client") << QPoint(1239, 619) << true << CardTop << int(HTCLIENT);
    QTest::newRow("inside close") << QPoint(1190, 10) << false << CardTop << int(HTCLIENT);
    QTest::newRow("inside maximize") << QPoint(1185, 37) << false << CardTop << int(HTCLIENT);
    QTest::newRow("inside minimize") << QPoint(1094, 8) << false << CardTop << int(HTCLIENT);
    QTest::newRow("just left of minimize") << QPoint(1093, 10) << false << CardTop << int(HTCAPTION);
    QTest::newRow("just above the card") << QPoint(300, 15) << false << CardTop << int(HTCAPTION);
    QTest::newRow("at the card's top") << QPoint(300, 16) << false << CardTop << int(HTCLIENT);
    QTest::newRow("no card: above 60") << QPoint(300, 59) << false << int(DefaultDragLimit) << int(HTCAPTION);
    QTest::newRow("no card: at 60") << QPoint(300, 60) << false << int(DefaultDragLimit) << int(HTCLIENT);
}

void tst_WindowHitTest::hitTest() {
    QFETCH(QPoint, point);
    QFETCH(bool, maximized);
    QFETCH(int, dragLimit);
    QFETCH(int, expected);
    QCOMPARE(int(WindowHitTest(point, Client, maximized, Buttons, dragLimit)), expected);
}

void tst_WindowHitTest::resize_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("expected");

    const QRect start(100, 50, 1000, 600);
    QTest::newRow("right edge grows") << int(HTRIGHT) << QPoint(40, 99) << QRect(100, 50, 1040, 600);
    QTest::newRow("left edge moves the left only") << int(HTLEFT) << QPoint(-30, 5) << QRect(70, 50, 1030, 600);
    QTest::newRow("top-left corner") << int(HTTOPLEFT) << QPoint(10, 20) << QRect(110, 70, 990, 580);
    QTest::newRow("bottom-right stops at the minimum")
        << int(HTBOTTOMRIGHT) << QPoint(-500, -500) << QRect(100, 50, 900, 540);
    QTest::newRow("top-left stops at the minimum, the far edges stay")
        << int(HTTOPLEFT) << QPoint(500, 500) << QRect(200, 110, 900, 540);
    QTest::newRow("caption resizes nothing") << int(HTCAPTION) << QPoint(30, 30) << start;
}

void tst_WindowHitTest::resize() {
    QFETCH(int, code);
    QFETCH(QPoint, delta);
    QFETCH(QRect, expected);
    const QRect start(100, 50, 1000, 600);
    QCOMPARE(ResizedGeometry(start, ResizeEdges(THitCode(code)), delta, QSize(900, 540)), expected);
}

QTEST_MAIN(tst_WindowHitTest)
#include "tst_WindowHitTest.moc"
