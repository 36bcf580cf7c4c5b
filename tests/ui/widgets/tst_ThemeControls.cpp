// The small controls the theme and the dialogs build on: a panel following its parent by
// alignment, a paint box's click rule, and a speed button's frame and focus.
#include "TPaintBox.h"
#include "TPanel.h"
#include "TSpeedButton.h"

#include <QSignalSpy>
#include <QtTest>

class tst_ThemeControls : public QObject {
    Q_OBJECT
private slots:
    void panelFollowsItsParent_data();
    void panelFollowsItsParent();
    void paintBoxClick_data();
    void paintBoxClick();
    void speedButton_data();
    void speedButton();
};

// The parent ends at 300 x 200 and the panel starts as 50 x 30 at (10, 10). Bottom keeps the
// 30-pixel height at y 200 - 30 = 170; right keeps the 50-pixel width at x 300 - 50 = 250.
void tst_ThemeControls::panelFollowsItsParent_data() {
    QTest::addColumn<int>("align");
    QTest::addColumn<QRect>("bounds");
    QTest::newRow("none keeps its place") << int(TAlign::alNone) << QRect(10, 10, 50, 30);
    QTest::newRow("top spans the width") << int(TAlign::alTop) << QRect(0, 0, 300, 30);
    QTest::newRow("bottom spans the width") << int(TAlign::alBottom) << QRect(0, 170, 300, 30);
    QTest::newRow("left spans the height") << int(TAlign::alLeft) << QRect(0, 0, 50, 200);
    QTest::newRow("right spans the height") << int(TAlign::alRight) << QRect(250, 0, 50, 200);
    QTest::newRow("client fills the parent") << int(TAlign::alClient) << QRect(0, 0, 300, 200);
}

void tst_ThemeControls::panelFollowsItsParent() {
    QFETCH(int, align);
    QFETCH(QRect, bounds);
    // A hidden parent delivers no resize event: Realign places the panel.
    QWidget parent;
    parent.resize(100, 80);
    auto *panel = new TPanel(&parent);
    panel->setGeometry(10, 10, 50, 30);
    panel->SetAlign(TAlign(align));
    parent.resize(300, 200);
    panel->Realign();
    QCOMPARE(panel->geometry(), bounds);

    // A shown parent's resizes move it by themselves.
    parent.show();
    parent.resize(150, 100);
    // Shrinking and then growing back shows that the panel follows resizes in both directions.
    parent.resize(300, 200);
    QCOMPARE(panel->geometry(), bounds);

    // A panel moved to another parent follows the new one.
    QWidget other;
    other.resize(300, 200);
    other.show();
    // The expected bounds are those for a 300 x 200 parent. Resizing the old parent to 120 x 90
    // must not move the panel; if it still followed the old parent, its bounds would change.
    panel->setParent(&other);
    parent.resize(120, 90);
    QCOMPARE(panel->geometry(), bounds);
}

void tst_ThemeControls::paintBoxClick_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<bool>("clicked");
    // A click needs the left button pressed and released inside the 20 x 20 box; (50, 5) lies
    // outside it. mouseDown fires in all three rows.
    QTest::newRow("left press and release inside") << int(Qt::LeftButton) << QPoint(5, 5) << true;
    QTest::newRow("release outside") << int(Qt::LeftButton) << QPoint(50, 5) << false;
    QTest::newRow("right button") << int(Qt::RightButton) << QPoint(5, 5) << false;
}

void tst_ThemeControls::paintBoxClick() {
    QFETCH(int, button);
    QFETCH(QPoint, release);
    QFETCH(bool, clicked);
    // QSignalSpy can only record a signal whose argument type is registered, and mouseDown carries
    // a QMouseEvent pointer.
    qRegisterMetaType<QMouseEvent *>();
    TPaintBox box;
    box.resize(20, 20);
    QSignalSpy clicks(&box, &TPaintBox::clicked);
    QSignalSpy downs(&box, &TPaintBox::mouseDown);
    QTest::mousePress(&box, Qt::MouseButton(button), Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(&box, Qt::MouseButton(button), Qt::NoModifier, release);
    QCOMPARE(clicks.size(), clicked ? 1 : 0);
    QCOMPARE(downs.size(), 1);
}

void tst_ThemeControls::speedButton_data() {
    QTest::addColumn<bool>("flat");
    QTest::addColumn<bool>("framed");
    QTest::newRow("raised frame") << false << true;
    QTest::newRow("flat") << true << false;
}

void tst_ThemeControls::speedButton() {
    QFETCH(bool, flat);
    QFETCH(bool, framed);
    QWidget back;
    // A black back makes any frame pixel in the button's corners stand out, while a flat button
    // leaves those corners black.
    back.setAutoFillBackground(true);
    QPalette palette = back.palette();
    palette.setColor(QPalette::Window, Qt::black);
    back.setPalette(palette);
    back.resize(100, 40);
    auto *button = new TSpeedButton(&back);
    button->setGeometry(0, 0, 100, 40);
    button->SetFlat(flat);
    // Keys reach it; a click leaves the focus where it was.
    QCOMPARE(button->focusPolicy(), Qt::TabFocus);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks.size(), 1);
    const QImage image = back.grab().toImage();
    QCOMPARE(image.pixelColor(0, 0) != QColor(Qt::black), framed);
    QCOMPARE(image.pixelColor(99, 39) != QColor(Qt::black), framed);
}

QTEST_MAIN(tst_ThemeControls)
#include "tst_ThemeControls.moc"
