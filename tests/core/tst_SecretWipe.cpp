// Wiping secrets: exactly the given bytes are zeroed, and a wipe never reaches into
// a copy that someone else still shares.
#include "ScopedWipe.h"
#include "WipeText.h"

#include <QTest>

#include <array>

class tst_SecretWipe : public QObject {
    Q_OBJECT

private slots:
    void zeroesExactlyTheRange_data();
    void zeroesExactlyTheRange();
    void leavesSharedCopiesAlone();
};

void tst_SecretWipe::zeroesExactlyTheRange_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("size");
    QTest::newRow("nothing") << 4 << 0;
    QTest::newRow("one byte") << 0 << 1;
    QTest::newRow("inner range") << 3 << 9;
    QTest::newRow("whole buffer") << 0 << 16;
}

void tst_SecretWipe::zeroesExactlyTheRange() {
    QFETCH(int, offset);
    QFETCH(int, size);
    std::array<char, 16> buffer;
    buffer.fill('s');

    WipeMemory(buffer.data() + offset, static_cast<std::size_t>(size));
    for (int i = 0; i < int(buffer.size()); ++i) {
        const bool inRange = i >= offset && i < offset + size;
        QCOMPARE(buffer[i], inRange ? '\0' : 's');
    }
}

void tst_SecretWipe::leavesSharedCopiesAlone() {
    QByteArray bytes = QByteArray("secret bytes");
    const QByteArray sharedBytes = bytes;
    WipeBytes(bytes);
    QVERIFY(bytes.isEmpty());
    QCOMPARE(sharedBytes, QByteArray("secret bytes"));

    QString text = QString::fromLatin1("secret text"); // on the heap, not static data
    const QString sharedText = text;
    WipeText(text);
    QVERIFY(text.isEmpty());
    QCOMPARE(sharedText, QStringLiteral("secret text"));
}

QTEST_GUILESS_MAIN(tst_SecretWipe)
#include "tst_SecretWipe.moc"
