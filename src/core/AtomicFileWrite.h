// Replaces a file's whole content so that a failed or interrupted write leaves the
// previous file as it was: temporary file in the same folder, flushed, renamed.
#pragma once

#include <QByteArray>
#include <QString>

// Refuses a file or folder without any write permission bit, also for root, who
// could otherwise replace it. A new file is readable and writable by its owner
// only; a replaced one keeps its permissions. Raises AppException on failure.
void WriteFileAtomically(const QString &path, const QByteArray &content);
