// Replaces a file's whole content so that a failed or interrupted write leaves the
// previous file as it was: a temporary file of our own beside it, every byte written
// and synced, renamed over the file, then the folder synced.
#pragma once

#include <QByteArray>
#include <QString>

// Follows symbolic links to the file they finally name and replaces that one (the links
// stay). Refuses anything there but a regular file, and a file or folder without any write permission bit, also for
// root, who could otherwise replace it. A new file is readable and writable by its owner only; a replaced one keeps its
// owner, group and mode. Returns only when every byte is on the disk; on any failure the previous file is untouched,
// the temporary file is gone and AppException carries the system's reason. A successful save also removes what
// interrupted saves of the same file left behind.
void WriteFileAtomically(const QString &path, const QByteArray &content);
