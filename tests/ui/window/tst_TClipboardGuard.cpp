// The clipboard guard on its own: the marks a password carries and a plain text does not,
// and the timed clearing, which never takes away what the user copied since.
#include "TClipboardGuard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

namespace {

// The format a password copy carries and a plain copy lacks; for a password its data must be
// exactly the bytes "secret".
const QString Hint = QStringLiteral("x-kde-passwordManagerHint");

QClipboard *Clipboard() {
    return QGuiApplication::clipboard();
}

} // namespace

class tst_TClipboardGuard : public QObject {
    Q_OBJECT
private slots:
    // Runs before every data row as well as every function, so no row sees a text or a mark that
    // an earlier row left behind.
    void init() { Clipboard()->clear(); }
    void secretsCarryTheMark_data();
    void secretsCarryTheMark();
    void clearingWaitsAndSparesNewerCopies_data();
    void clearingWaitsAndSparesNewerCopies();
};

void tst_TClipboardGuard::secretsCarryTheMark_data() {
    QTest::addColumn<bool>("secret");
    QTest::newRow("password") << true;
    QTest::newRow("login") << false;
}

void tst_TClipboardGuard::secretsCarryTheMark() {
    QFETCH(bool, secret);
    TClipboardGuard guard(nullptr, [] { return false; });
    guard.Put(QStringLiteral("value"), secret);
    QCOMPARE(Clipboard()->text(), QStringLiteral("value"));
    QCOMPARE(Clipboard()->mimeData()->hasFormat(Hint), secret);
    if (secret)
        QCOMPARE(Clipboard()->mimeData()->data(Hint), QByteArrayLiteral("secret"));
}

void tst_TClipboardGuard::clearingWaitsAndSparesNewerCopies_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("secret");
    QTest::addColumn<QString>("copiedSince");
    QTest::addColumn<QString>("left");
    // Each row gives the clear delay in seconds, whether Put marks the copy secret, what the user
    // copies between the two checks (empty for nothing), and the text expected at the end.
    QTest::newRow("password cleared") << 1 << true << QString() << QString();
    QTest::newRow("newer copy stays") << 1 << true << QStringLiteral("mine") << QStringLiteral("mine");
    QTest::newRow("login never cleared") << 1 << false << QString() << QStringLiteral("pw");
    // Zero seconds turns clearing off, so even a marked password stays.
    QTest::newRow("clearing off") << 0 << true << QString() << QStringLiteral("pw");
}

void tst_TClipboardGuard::clearingWaitsAndSparesNewerCopies() {
    QFETCH(int, seconds);
    QFETCH(bool, secret);
    QFETCH(QString, copiedSince);
    QFETCH(QString, left);
    TClipboardGuard guard(nullptr, [] { return false; });
    guard.SetClearSeconds(seconds);
    guard.Put(QStringLiteral("pw"), secret);
    // 300 ms is well short of the 1 s delay, so the password must still be there.
    QTest::qWait(300);
    QCOMPARE(Clipboard()->text(), QStringLiteral("pw"));
    if (!copiedSince.isEmpty())
        Clipboard()->setText(copiedSince);
    // 300 + 1200 = 1500 ms in all, past the 1 s delay, so any clearing has run by the next check.
    QTest::qWait(1200);
    QCOMPARE(Clipboard()->text(), left);
    // Closing the window clears at once what is still pending.
    guard.Put(QStringLiteral("pw2"), secret);
    guard.ClearCopiedPassword();
    // Only a marked copy with clearing on is pending, so only then is the text gone; with secret
    // false or seconds 0, "pw2" stays.
    QCOMPARE(Clipboard()->text(), seconds > 0 && secret ? QString() : QStringLiteral("pw2"));
}

QTEST_MAIN(tst_TClipboardGuard)
#include "tst_TClipboardGuard.moc"
