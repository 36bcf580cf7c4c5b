// The one whole-file reader: the exact bytes of a file, or the system's reason why
// not, worded by each caller.
#include "AppException.h"
#include "ReadWholeFile.h"

#include "TestFiles.h"
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <thread>
#include <unistd.h>

namespace {

// Reads the bytes through a pipe, as process substitution hands a file to a program,
// written from another thread in pieces smaller than the pipe's buffer.
std::optional<QByteArray> ReadThroughPipe(const QByteArray &content, QString &reason, qint64 sizeLimit) {
    // ends[0] is the read end, ends[1] the write end.
    int ends[2];
    if (pipe(ends) != 0)
        return std::nullopt;
    // The writer runs beside the read so content larger than the pipe's buffer cannot block it; it
    // writes at most 1000 bytes at a time and stops at the first error or zero-byte write.
    std::thread writer([&] {
        for (qsizetype written = 0; written < content.size();) {
            const ssize_t count = write(ends[1], content.constData() + written,
                                        static_cast<size_t>(std::min<qsizetype>(content.size() - written, 1000)));
            if (count <= 0)
                break;
            written += count;
        }
        close(ends[1]);
    });
    // /dev/fd/N opens the pipe's read end by path, so ReadWholeFile gets a source with no size
    // known in advance and must count bytes itself.
    std::optional<QByteArray> bytes = ReadWholeFile(QStringLiteral("/dev/fd/%1").arg(ends[0]), reason, sizeLimit);
    close(ends[0]); // a writer still writing past the limit gets EPIPE and stops
    // Joined only after the read end is closed, so a writer blocked on a full pipe fails with
    // EPIPE and returns instead of hanging the join.
    writer.join();
    return bytes;
}

} // namespace

class tst_ReadWholeFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsExactBytes_data();
    void readsExactBytes();
    void reportsWhyItCannotRead_data();
    void reportsWhyItCannotRead();
    void raisesWithTheCallersWording();
    void refusesWhatPassesTheLimit_data();
    void refusesWhatPassesTheLimit();
    void endlessDeviceIsRefused();

private:
    // One temporary folder for all cases, removed with the test object; cases reuse file names and
    // each rewrites its file first.
    QTemporaryDir FDir;
};

void tst_ReadWholeFile::initTestCase() {
    // A pipe closed by the reader stops the writer thread with EPIPE, not the process.
    std::signal(SIGPIPE, SIG_IGN);
}

void tst_ReadWholeFile::readsExactBytes_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty file") << QByteArray();
    // The explicit length 8 keeps everything after the zero byte; without it the array would stop
    // at 3 bytes.
    QTest::newRow("binary with zero bytes and CR LF") << QByteArray("\xEF\xBB\xBF\0a\r\n\xFF", 8);
    // Larger than any single read buffer, so the read loops.
    QTest::newRow("several megabytes") << QByteArray(5 * 1024 * 1024 + 3, 'k');
}

void tst_ReadWholeFile::readsExactBytes() {
    QFETCH(QByteArray, content);
    const QString path = FDir.filePath(QStringLiteral("file.bin"));
    QVERIFY(WriteAll(path, content));

    // A preset value proves a successful read leaves reason untouched.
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
    // mkpath also succeeds when the folder already exists, as it does for the second row in the
    // shared folder.
    QVERIFY(QDir(FDir.path()).mkpath(QStringLiteral("folder")));

    QString failureReason;
    QVERIFY(!ReadWholeFile(FDir.filePath(name), failureReason));
    QCOMPARE(failureReason, reason);
}

void tst_ReadWholeFile::raisesWithTheCallersWording() {
    const QString present = FDir.filePath(QStringLiteral("present.txt"));
    QVERIFY(WriteAll(present, "text"));
    // The wording is used only on failure, so its unfilled %1 and %2 never matter for a readable
    // file.
    QCOMPARE(ReadWholeFileOrRaise(present, QStringLiteral("unused %1 %2")), QByteArray("text"));

    const QString missing = FDir.filePath(QStringLiteral("missing.txt"));
    try {
        (void)ReadWholeFileOrRaise(missing, QStringLiteral("Cannot read file \"%1\": %2"));
        QFAIL("a missing file was read");
    } catch (const AppException &failure) {
        // %1 is filled with the path and %2 with the system's reason.
        QCOMPARE(failure.Message(), QStringLiteral("Cannot read file \"%1\": No such file or directory").arg(missing));
    }
}

void tst_ReadWholeFile::refusesWhatPassesTheLimit_data() {
    QTest::addColumn<bool>("pipe");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("reason"); // empty: read whole

    for (const bool pipe : {false, true}) {
        const QString source = pipe ? QStringLiteral("pipe") : QStringLiteral("file");
        // The limit is inclusive: a size equal to it is read whole, one byte more is refused;
        // 300000 bytes is 292.97 KiB and is worded as 293 KiB.
        QTest::newRow(qPrintable(source + ", at the limit")) << pipe << qint64(300000) << qint64(300000) << QString();
        QTest::newRow(qPrintable(source + ", a byte over"))
            << pipe << qint64(300001) << qint64(300000) << "the file is larger than 293 KiB";
        // An empty source fits even a zero limit.
        QTest::newRow(qPrintable(source + ", empty, no room at all")) << pipe << qint64(0) << qint64(0) << QString();
        QTest::newRow(qPrintable(source + ", one byte, no room"))
            << pipe << qint64(1) << qint64(0) << "the file is larger than 0 bytes";
    }
    // The reader must stop once 1000 bytes are passed rather than drain all 5000000, and the
    // writer then stops on EPIPE.
    QTest::newRow("pipe, far over") << true << qint64(5000000) << qint64(1000) << "the file is larger than 1000 bytes";
}

void tst_ReadWholeFile::refusesWhatPassesTheLimit() {
    QFETCH(bool, pipe);
    QFETCH(qint64, size);
    QFETCH(qint64, limit);
    QFETCH(QString, reason);
    // Byte index * 7, cut to a char, makes neighbouring bytes differ, so a dropped or shifted byte
    // fails the comparison.
    QByteArray content(size, Qt::Uninitialized);
    for (qsizetype index = 0; index < content.size(); ++index)
        content[index] = static_cast<char>(index * 7);
    const QString path = FDir.filePath(QStringLiteral("limited.bin"));
    // Written for pipe rows as well, where it goes unread.
    QVERIFY(WriteAll(path, content));

    QString failureReason;
    const std::optional<QByteArray> bytes =
        pipe ? ReadThroughPipe(content, failureReason, limit) : ReadWholeFile(path, failureReason, limit);
    QCOMPARE(failureReason, reason);
    QCOMPARE(bytes.has_value(), reason.isEmpty());
    if (bytes)
        QCOMPARE(*bytes, content);
}

void tst_ReadWholeFile::endlessDeviceIsRefused() {
    QString failureReason;
    // /dev/zero never ends, so only the limit stops the read; 64 * 1024 * 1024 bytes is worded as
    // 64 MiB.
    QVERIFY(!ReadWholeFile(QStringLiteral("/dev/zero"), failureReason, 64 * 1024 * 1024));
    QCOMPARE(failureReason, QStringLiteral("the file is larger than 64 MiB"));
}

QTEST_GUILESS_MAIN(tst_ReadWholeFile)
#include "tst_ReadWholeFile.moc"
