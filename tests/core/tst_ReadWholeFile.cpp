// The one whole-file reader: the exact bytes of a file, or the system's reason why
// not, worded by each caller.
#include "AppException.h"
#include "ReadWholeFile.h"

#include "TestFiles.h"
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class tst_ReadWholeFile : public QObject {
    Q_OBJECT

private slots:
    void readsExactBytes_data();
    void readsExactBytes();
    void reportsWhyItCannotRead_data();
    void reportsWhyItCannotRead();
    void raisesWithTheCallersWording();

private:
    QTemporaryDir FDir;
};

void tst_ReadWholeFile::readsExactBytes_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("binary with zero bytes and CR LF") << QByteArray("\xEF\xBB\xBF\0a\r\n\xFF", 8);
    // Larger than any single read buffer, so the read loops.
    QTest::newRow("several megabytes") << QByteArray(5 * 1024 * 1024 + 3, 'k');
}

void tst_ReadWholeFile::readsExactBytes() {
    QFETCH(QByteArray, content);
    const QString path = FDir.filePath(QStringLiteral("file.bin"));
    QVERIFY(WriteAll(path, content));

    QString reason = QStringLiteral("untouched");
    const std::optional<QByteArray> bytes = ReadWholeFile(path, reason);
    QVERIFY(bytes);
    QCOMPARE(*bytes, content);
    QCOMPARE(reason, QStringLiteral("untouched"));
}

void tst_ReadWholeFile::reportsWhyItCannotRead_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << QStringLiteral("missing.bin") << QStringLiteral("No such file or directory");
    QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("file to open is a directory");
}

void tst_ReadWholeFile::reportsWhyItCannotRead() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QVERIFY(QDir(FDir.path()).mkpath(QStringLiteral("folder")));

    QString failureReason;
    QVERIFY(!ReadWholeFile(FDir.filePath(name), failureReason));
    QCOMPARE(failureReason, reason);
}

void tst_ReadWholeFile::raisesWithTheCallersWording() {
    const QString present = FDir.filePath(QStringLiteral("present.txt"));
    QVERIFY(WriteAll(present, "text"));
    QCOMPARE(ReadWholeFileOrRaise(present, QStringLiteral("unused %1 %2")), QByteArray("text"));

    const QString missing = FDir.filePath(QStringLiteral("missing.txt"));
    try {
        (void)ReadWholeFileOrRaise(missing, QStringLiteral("Cannot read file \"%1\": %2"));
        QFAIL("a missing file was read");
    } catch (const AppException &failure) {
        QCOMPARE(failure.Message(), QStringLiteral("Cannot read file \"%1\": No such file or directory").arg(missing));
    }
}

QTEST_GUILESS_MAIN(tst_ReadWholeFile)
#include "tst_ReadWholeFile.moc"
