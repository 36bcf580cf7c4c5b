// The window frame on a bare frameless window, without the main window or a vault: where
// its buttons go, what it reports to the window, which presses move the window (the drag
// limit, routed and unrouted controls) and the minimum size kept without a window manager.
#include "DesignedLayout.h"
#include "DialogTestSupport.h"
#include "TPaintBox.h"
#include "TWindowFrame.h"
#include "uTheme.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {
using namespace DesignedLayout;

// A frameless window whose surface fills it, wired to its frame as the main window is.
class FramedWindow : public QWidget {
public:
    FramedWindow() : FSurface(new QWidget(this)), FFrame(new TWindowFrame(this, FSurface)) {
        setWindowFlag(Qt::FramelessWindowHint);
        setMinimumSize(400, 300);
        FCard = new QWidget(FSurface);
        FCard->setGeometry(16, 40, 300, 200);
        // Takes its presses itself, so they never reach the routed surface behind it.
        FLoose = new TPaintBox(FSurface);
        FLoose->setGeometry(330, 10, 40, 20);
        FFrame->RouteMouseDown(this);
        FFrame->RouteMouseDown(FSurface);
        FFrame->RouteMouseDown(FCard);
        FFrame->SetDragLimit(40);
        resize(600, 400);
        qApp->installEventFilter(this);
    }
    ~FramedWindow() override { qApp->removeEventFilter(this); }
    [[nodiscard]] TWindowFrame *Frame() const { return FFrame; }
    [[nodiscard]] QWidget *Button(const char *name) const { return findChild<QWidget *>(QLatin1String(name)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        return FFrame->FilterPointerEvent(watched, event) || FFrame->FilterMouseDown(watched, event);
    }
    void resizeEvent(QResizeEvent *) override {
        FSurface->resize(size());
        FFrame->Layout();
        FFrame->WindowResized();
    }

private:
    QWidget *FSurface;
    TWindowFrame *FFrame;
    QWidget *FCard = nullptr;
    QWidget *FLoose = nullptr;
};

} // namespace

class tst_TWindowFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterThemeFonts(); }
    void buttonsAndBorderFollowTheSize();
    void pressesAreReported();
    void pressesMoveTheWindow_data();
    void pressesMoveTheWindow();
    void minimumSizeIsKept();
};

void tst_TWindowFrame::buttonsAndBorderFollowTheSize() {
    FramedWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.Button("FWinClose")->geometry(), CaptionButtonFor(600, 0));
    QCOMPARE(window.Button("FWinMax")->geometry(), CaptionButtonFor(600, 1));
    QCOMPARE(window.Button("FWinMin")->geometry(), CaptionButtonFor(600, 2));
    window.resize(700, 450);
    QCOMPARE(window.Button("FWinClose")->geometry().right() + 1, 700 - CaptionButtonInset);
    QCOMPARE(window.Frame()->geometry(), QRect(0, 0, 700, 450));
    const QImage frame = Snapshot(&window);
    QCOMPARE(frame.pixelColor(0, 200), ThemeAccent);
    QCOMPARE(frame.pixelColor(699, 449), ThemeAccent);
    // Only the hot button lights; the close button in the accent colour.
    HoverChild(&window, "FWinClose");
    QCOMPARE(Snapshot(window.Button("FWinClose")).pixelColor(2, 2), ThemeAccent);
    QCOMPARE(Snapshot(window.Button("FWinMax")).pixelColor(2, 2), ThemeBackground);
    QTest::mouseClick(window.Button("FWinClose"), Qt::LeftButton);
    QTRY_VERIFY(!window.isVisible());
}

void tst_TWindowFrame::pressesAreReported() {
    FramedWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy pressed(window.Frame(), &TWindowFrame::pressed);
    QSignalSpy moved(window.Frame(), &TWindowFrame::pointerMoved);
    // A press on a routed control, in the surface's coordinates, whatever the button;
    // each routed control the press passes on its way up reports it.
    DragFrom(&window, QPoint(100, 100), QPoint(5, 0), Qt::RightButton);
    QVERIFY(!pressed.isEmpty());
    for (const QList<QVariant> &press : pressed) {
        QCOMPARE(press.at(0).toPoint(), QPoint(100, 100));
        QCOMPARE(press.at(1).value<Qt::MouseButton>(), Qt::RightButton);
    }
    QVERIFY(!moved.isEmpty());
    QCOMPARE(moved.last().at(0).toPoint(), QPoint(105, 100));
    // A press in a resize zone is a press too.
    pressed.clear();
    DragFrom(&window, QPoint(598, 200), QPoint(0, 0));
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.at(0).at(0).toPoint(), QPoint(598, 200));
    // A control that takes its presses itself and is not routed reports nothing.
    pressed.clear();
    DragFrom(&window, QPoint(340, 20), QPoint(0, 0));
    QVERIFY(pressed.isEmpty());
}

void tst_TWindowFrame::pressesMoveTheWindow_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<bool>("moves");
    QTest::newRow("band, on the surface") << QPoint(200, 20) << true;
    QTest::newRow("band, last row") << QPoint(200, 39) << true;
    QTest::newRow("drag limit, on the card") << QPoint(200, 40) << false;
    QTest::newRow("band, on a caption button") << QPoint(600 - 30, 20) << false;
    QTest::newRow("band, on a control that is not routed") << QPoint(340, 20) << false;
}

void tst_TWindowFrame::pressesMoveTheWindow() {
    QFETCH(QPoint, from);
    QFETCH(bool, moves);
    FramedWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect before = window.geometry();
    DragFrom(&window, from, QPoint(30, 20));
    QCOMPARE(window.geometry(), moves ? before.translated(30, 20) : before);
}

void tst_TWindowFrame::minimumSizeIsKept() {
    FramedWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Without a window manager the minimum is only a hint: the frame enforces it.
    window.setMinimumSize(0, 0);
    window.resize(100, 80);
    window.setMinimumSize(400, 300);
    window.Frame()->WindowResized();
    QTRY_COMPARE(window.size(), QSize(400, 300));
}

QTEST_MAIN(tst_TWindowFrame)
#include "tst_TWindowFrame.moc"
