// Reads a file's whole content in one go: the one way the program reads its files.
#pragma once

#include <QByteArray>
#include <QString>

#include <limits>
#include <optional>

// Far beyond any file; the default limit of a read that sets none.
inline constexpr qint64 NoFileSizeLimit = std::numeric_limits<qint64>::max() / 4;

// The file's bytes; nothing when it cannot be opened or read or holds more than
// sizeLimit bytes, with the reason in failureReason. A pipe or a device is read until
// it ends or passes the limit. Whatever was read before a failure is wiped.
[[nodiscard]] std::optional<QByteArray> ReadWholeFile(const QString &path, QString &failureReason,
                                                      qint64 sizeLimit = NoFileSizeLimit);

// The file's bytes, or AppException with failureText, whose %1 is the path and %2 the
// system's reason, so each caller keeps its own wording.
[[nodiscard]] QByteArray ReadWholeFileOrRaise(const QString &path, const QString &failureText,
                                              qint64 sizeLimit = NoFileSizeLimit);
