// Telling regular files from every other kind of node.
#include "RegularFile.h"

#include <QFile>

#include <sys/stat.h>

QString NonRegularFileReason(mode_t mode) {
    if (S_ISREG(mode))
        return {};
    // Tested in this order; anything matching no test is "of another kind". The link case can come
    // only from an lstat mode.
    const char *kind = S_ISDIR(mode)                    ? "a directory"
                       : S_ISFIFO(mode)                 ? "a FIFO"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISSOCK(mode)                 ? "a socket"
                       : S_ISLNK(mode)                  ? "a symbolic link"
                                                        : "of another kind";
    return QStringLiteral("not a regular file but %1").arg(QLatin1String(kind));
}

QString NonRegularFileReason(const QString &path) {
    struct stat node {};
    // stat follows links; a missing file or dangling link gives empty, the same as a regular file.
    if (stat(QFile::encodeName(path).constData(), &node) != 0)
        return {};
    return NonRegularFileReason(node.st_mode);
}
