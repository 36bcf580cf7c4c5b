// Reads a file's whole content in one go.
#include "ReadWholeFile.h"

#include "AppException.h"
#include "ScopedWipe.h"

#include <QFile>

std::optional<QByteArray> ReadWholeFile(const QString &path, QString &failureReason) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failureReason = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        // Some callers read secrets in the clear: a partial read is wiped too.
        WipeBytes(bytes);
        failureReason = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

QByteArray ReadWholeFileOrRaise(const QString &path, const QString &failureText) {
    QString reason;
    std::optional<QByteArray> bytes = ReadWholeFile(path, reason);
    if (!bytes)
        throw AppException(failureText.arg(path, reason));
    return std::move(*bytes);
}
