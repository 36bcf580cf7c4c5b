// Reads a file's whole content in one go, up to a size limit.
#include "ReadWholeFile.h"

#include "AppException.h"
#include "ScopedWipe.h"

#include <QFile>
#include <QLocale>

#include <algorithm>

namespace {

// What a pipe or a device is read in at first; the buffer doubles from there.
constexpr qint64 FirstReadSize = 64 * 1024;

QString TooLargeReason(qint64 sizeLimit) {
    return QStringLiteral("the file is larger than %1").arg(QLocale::c().formattedDataSize(sizeLimit, 0));
}

} // namespace

std::optional<QByteArray> ReadWholeFile(const QString &path, QString &failureReason, qint64 sizeLimit) {
    QFile file(path);
    // Unbuffered, so that no copy of the content stays behind in a buffer of Qt's:
    // some callers read secrets in the clear.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        failureReason = file.errorString();
        return std::nullopt;
    }
    // A regular file's size is known before reading; a pipe or a device (/dev/zero)
    // only ends, if ever, when read, so it is read only up to one byte past the limit.
    if (!file.isSequential() && file.size() > sizeLimit) {
        failureReason = TooLargeReason(sizeLimit);
        return std::nullopt;
    }
    QByteArray bytes;
    // One byte more than a regular file holds, so its end is seen without growing.
    ResizeSecret(bytes, std::min(std::max(file.size() + 1, FirstReadSize), sizeLimit + 1));
    qint64 filled = 0;
    while (true) {
        if (filled == bytes.size()) {
            if (filled > sizeLimit) {
                WipeBytes(bytes);
                failureReason = TooLargeReason(sizeLimit);
                return std::nullopt;
            }
            ResizeSecret(bytes, filled > sizeLimit / 2 ? sizeLimit + 1 : filled * 2);
        }
        const qint64 count = file.read(bytes.data() + filled, bytes.size() - filled);
        if (count < 0) {
            WipeBytes(bytes);
            failureReason = file.errorString();
            return std::nullopt;
        }
        if (count == 0)
            break;
        filled += count;
    }
    bytes.truncate(filled);
    return bytes;
}

QByteArray ReadWholeFileOrRaise(const QString &path, const QString &failureText, qint64 sizeLimit) {
    QString reason;
    std::optional<QByteArray> bytes = ReadWholeFile(path, reason, sizeLimit);
    if (!bytes)
        throw AppException(failureText.arg(path, reason));
    return std::move(*bytes);
}
