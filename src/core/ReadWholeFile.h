// Reads a file's whole content in one go: the one way the program reads its files.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The file's bytes; nothing when it cannot be opened or read, with the system's
// reason in failureReason. Whatever was read before a failure is wiped.
[[nodiscard]] std::optional<QByteArray> ReadWholeFile(const QString &path, QString &failureReason);

// The file's bytes, or AppException with failureText, whose %1 is the path and %2 the
// system's reason, so each caller keeps its own wording.
[[nodiscard]] QByteArray ReadWholeFileOrRaise(const QString &path, const QString &failureText);
