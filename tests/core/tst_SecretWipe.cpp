// Wiping secrets: exactly the given bytes are zeroed, a wipe never reaches into a copy
// that someone else still shares, and a secret buffer keeps its content as it grows.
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
    void resizeKeepsContent_data();
    void resizeKeepsContent();
};

// Every offset plus size stays inside the 16-byte buffer. The "nothing" row checks that a size of
// zero changes no byte at all.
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
    // Every byte starts as 's', so any byte that was wiped shows up as '\0'. For "inner range",
    // bytes 3 to 11 must become zero, while bytes 0 to 2 and 12 to 15 stay 's'.
    buffer.fill('s');

    WipeMemory(buffer.data() + offset, static_cast<std::size_t>(size));
    for (int i = 0; i < int(buffer.size()); ++i) {
        const bool inRange = i >= offset && i < offset + size;
        QCOMPARE(buffer[i], inRange ? '\0' : 's');
    }
}

void tst_SecretWipe::leavesSharedCopiesAlone() {
    QByteArray bytes = QByteArray("secret bytes");
    // The copy shares the same data, so the wipe must leave that shared block alone and still
    // leave the wiped value empty.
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

void tst_SecretWipe::resizeKeepsContent_data() {
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<bool>("shared");
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("empty to some") << QByteArray() << false << qsizetype(10);
    // 100000 bytes is far past what six bytes need, so the buffer must move to a new block of
    // memory.
    QTest::newRow("grown past its capacity") << QByteArray("secret") << false << qsizetype(100000);
    QTest::newRow("shrunk") << QByteArray("secret") << false << qsizetype(3);
    QTest::newRow("grown while shared") << QByteArray("secret") << true << qsizetype(100);
    QTest::newRow("shrunk while shared") << QByteArray("secret") << true << qsizetype(2);
}

void tst_SecretWipe::resizeKeepsContent() {
    QFETCH(QByteArray, start);
    QFETCH(bool, shared);
    QFETCH(qsizetype, size);
    QByteArray buffer = start;
    // The copy from QFETCH shares its data with start. After detach, buffer owns its data, so only
    // the shared rows leave another copy sharing it.
    buffer.detach();
    const QByteArray sharedCopy = shared ? buffer : QByteArray();

    ResizeSecret(buffer, size);
    QCOMPARE(buffer.size(), size);
    // Only the shorter of the two lengths is compared. For "shrunk", size 3 and "secret" compare
    // "sec"; for "empty to some", nothing is compared.
    const qsizetype kept = std::min(size, start.size());
    QCOMPARE(buffer.first(kept), start.first(kept));
    if (shared)
        QCOMPARE(sharedCopy, start);
}

QTEST_GUILESS_MAIN(tst_SecretWipe)
#include "tst_SecretWipe.moc"
