// The stored window placement on Wayland, where a window neither learns nor chooses its
// position: after a window was opened and closed without being moved, settings.ini holds
// the stored left and top unchanged, and the size and maximized state applied as
// everywhere. Run on a headless compositor of its own (under-weston.sh).
#include "ModalAnswerer.h"
#include "VaultFolder.h"
#include "uMainForm.h"
#include "uTheme.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

class tst_StoredPlacementWayland : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void placementComesBackUnchanged_data();
    void placementComesBackUnchanged();
};

void tst_StoredPlacementWayland::initTestCase() {
    if (!QGuiApplication::platformName().startsWith(QStringLiteral("wayland")))
        QSKIP("needs a Wayland compositor");
    RegisterThemeFonts();
}

void tst_StoredPlacementWayland::placementComesBackUnchanged_data() {
    QTest::addColumn<QByteArray>("window");
    QTest::newRow("normal") << QByteArray("left=123\r\ntop=77\r\nwidth=1000\r\nheight=600\r\nmaximized=0\r\n");
    QTest::newRow("maximized") << QByteArray("left=123\r\ntop=77\r\nwidth=1000\r\nheight=600\r\nmaximized=1\r\n");
}

void tst_StoredPlacementWayland::placementComesBackUnchanged() {
    QFETCH(QByteArray, window);
    VaultFolder folder;
    QVERIFY(folder.WriteVault(Passphrase, QStringLiteral("[]")));
    QVERIFY(folder.WriteFile(QStringLiteral("settings.ini"), "[ui]\r\nlanguage=en\r\n[window]\r\n" + window));
    // Set rather than typed: a compositor without a keyboard has no seat for key events.
    ModalAnswerer answerer({ModalAnswerer::Run([](QDialog *dialog) {
        dialog->findChild<QLineEdit *>()->setText(Passphrase);
        QTest::mouseClick(dialog->findChild<QWidget *>(QStringLiteral("FBtnOK")), Qt::LeftButton);
    })});
    {
        TMainForm form(folder.Path(), folder.Path());
        QVERIFY(form.StartupOk());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.isMaximized(), window.contains("maximized=1"));
        if (!form.isMaximized())
            QCOMPARE(form.size(), QSize(1000, 600));
        form.close();
    }
    const QByteArray written = ReadAll(folder.SettingsPath());
    QVERIFY2(written.contains(window), written.constData());
}

QTEST_MAIN(tst_StoredPlacementWayland)
#include "tst_StoredPlacementWayland.moc"
