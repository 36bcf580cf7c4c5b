// What the keyhaven-vault tests share.
#include "CliFixtures.h"

#include "uVaultStore.h"

#include <QByteArrayList>
#include <QFile>

#include <sys/stat.h>

// Numbers are padded to two digits: index 3 becomes "03" and 12 stays "12". A count of 0 gives
// "[]". Every entry has the same UpdatedAt.
QByteArray NumberedDocument(int count) {
    QByteArrayList entries;
    for (int index = 1; index <= count; ++index) {
        const QByteArray number = QByteArray::number(index).rightJustified(2, '0');
        entries << "{\"Name\":\"e" + number + "\",\"Login\":\"login" + number + "\",\"Password\":\"pw" + number +
                       "\",\"UpdatedAt\":\"2024-05-01 13:05:09\"}";
    }
    return "[" + entries.join(',') + "]";
}

// The codec's error text is discarded, so a missing file, a wrong passphrase and a damaged vault
// all give an empty result.
QByteArray StoredDocument(const QString &path, const QString &passphrase) {
    QByteArray document;
    QString error;
    return LoadVaultBytes(path, passphrase, document, error) ? document : QByteArray();
}

QString FileIdentity(const QString &path) {
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("missing");
    // Nanoseconds are padded to nine digits, so 5 ns reads ".000000005" and the fraction always
    // sorts and compares as written.
    return QStringLiteral("inode %1, modified %2.%3")
        .arg(status.st_ino)
        .arg(status.st_mtim.tv_sec)
        .arg(status.st_mtim.tv_nsec, 9, 10, QLatin1Char('0'));
}

ProcessRun RunProcess(const QString &program, const QStringList &arguments, const QString &folder,
                      const QByteArray &input, const std::function<void(QProcess &)> &prepare) {
    QProcess process;
    process.setWorkingDirectory(folder);
    // Runs before start, so it can still change channels or the environment.
    if (prepare)
        prepare(process);
    process.start(program, arguments);
    ProcessRun run;
    // A run that never started keeps exitCode -1 and empty streams; the same holds for a timeout
    // or a crash below.
    if (!process.waitForStarted())
        return run;
    process.write(input);
    // Closing standard input gives the program end of file, so a read past the given bytes does
    // not wait.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
