// Follows a chain of symbolic links one link at a time, as the system would.
#include "ResolveSymlinks.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Everything up to and including the last slash: where a relative link target starts.
QByteArray FolderPrefix(const QByteArray &path) {
    return path.left(path.lastIndexOf('/') + 1);
}

std::optional<QByteArray> ReadLink(const QByteArray &path, qsizetype expectedSize) {
    // The link may change between lstat and readlink: a target that fills the buffer
    // may have been cut, so read again with more room.
    QByteArray target(expectedSize + 1, Qt::Uninitialized);
    for (;;) {
        const ssize_t size = readlink(path.constData(), target.data(), static_cast<size_t>(target.size()));
        if (size < 0)
            return std::nullopt;
        if (size < target.size()) {
            target.truncate(size);
            return target;
        }
        target.resize(target.size() * 2);
    }
}

// The path with its folder made canonical; a missing folder leaves it as it is, since
// nothing can be written there anyway.
QString WithCanonicalFolder(const QByteArray &path) {
    const QByteArray prefix = FolderPrefix(path);
    const QByteArray name = path.mid(prefix.size());
    char canonical[PATH_MAX];
    if (!realpath(prefix.isEmpty() ? "." : prefix.constData(), canonical))
        return QFile::decodeName(path);
    QByteArray resolved(canonical);
    if (!resolved.endsWith('/'))
        resolved.append('/');
    return QFile::decodeName(resolved + name);
}

} // namespace

std::optional<QString> ResolveSymlinks(const QString &path, QString &failureReason) {
    QByteArray current = QFile::encodeName(path);
    for (int hops = 0;; ++hops) {
        struct stat info {};
        // Whatever is no link (or cannot be looked at) ends the chain; the file's own
        // operations report a reason of their own for it.
        if (lstat(current.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return WithCanonicalFolder(current);
        if (hops == MaxSymlinkHops) {
            failureReason = qt_error_string(ELOOP);
            return std::nullopt;
        }
        const std::optional<QByteArray> target = ReadLink(current, info.st_size);
        if (!target) {
            failureReason = qt_error_string(errno);
            return std::nullopt;
        }
        current = target->startsWith('/') ? *target : FolderPrefix(current) + *target;
    }
}
