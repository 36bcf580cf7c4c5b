// The program's identity towards the desktop: its icon on every window, drawn from the
// desktop entry's SVG at build time, and the desktop entry's name.
#include "ProgramIdentity.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

class tst_ProgramIdentity : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void iconIsDrawnAtEverySize_data();
    void iconIsDrawnAtEverySize();
    void dialogsShowProgramIcon();
    void desktopEntryIsNamed();
};

void tst_ProgramIdentity::initTestCase() {
    ApplyProgramIdentity();
}

void tst_ProgramIdentity::iconIsDrawnAtEverySize_data() {
    QTest::addColumn<int>("side");
    for (const int side : {16, 32, 48, 256})
        QTest::addRow("%d", side) << side;
}

void tst_ProgramIdentity::iconIsDrawnAtEverySize() {
    QFETCH(int, side);
    QVERIFY(!QGuiApplication::windowIcon().isNull());
    const QImage image = QGuiApplication::windowIcon().pixmap(side).toImage();
    QCOMPARE(image.size(), QSize(side, side));
    // The SVG's rounded square on a transparent ground: a blank or failed render has
    // neither the clear corner nor the dark square.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    const QColor square = image.pixelColor(side * 12 / 64, side / 2);
    QCOMPARE(square.alpha(), 255);
    QVERIFY2(square.lightness() < 64, qPrintable(square.name()));
}

void tst_ProgramIdentity::dialogsShowProgramIcon() {
    QDialog dialog;
    QCOMPARE(dialog.windowIcon().cacheKey(), QGuiApplication::windowIcon().cacheKey());
}

void tst_ProgramIdentity::desktopEntryIsNamed() {
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.keyhaven.Keyhaven"));
}

QTEST_MAIN(tst_ProgramIdentity)
#include "tst_ProgramIdentity.moc"
