// Choosing and checking the folder of the user's vault locks.
#include "LockFolder.h"

#include <QFile>

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owner-only read, write and enter; the mode a new lock folder is made with, and the exact mode a
// runtime folder must have to be chosen.
constexpr mode_t PrivateMode = 0700;
// Group and other bits: any one set makes PrepareLockFolder refuse, e.g. mode 0750 & 0077 = 0050.
constexpr mode_t OthersBits = 0077;

} // namespace

QString ChooseLockFolder(const QString &runtimeFolder, const QString &fallbackFolder, uid_t user) {
    struct stat node {};
    // Looked at without following a link: a link may point anywhere, also later.
    if (lstat(QFile::encodeName(runtimeFolder).constData(), &node) == 0 && S_ISDIR(node.st_mode) &&
        node.st_uid == user && (node.st_mode & 07777) == PrivateMode)
        return runtimeFolder;
    return fallbackFolder;
}

QString PerUserLockFolder() {
    const uid_t user = geteuid();
    const struct passwd *entry = getpwuid(user);
    // Only an absolute home is used; a missing or relative one leaves the fallback empty, which
    // PrepareLockFolder reports as Unavailable.
    const QString home = entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/'
                             ? QFile::decodeName(entry->pw_dir)
                             : QString();
    return ChooseLockFolder(QStringLiteral("/run/user/%1").arg(user),
                            home.isEmpty() ? QString() : home + QStringLiteral("/.keyhaven-locks"), user);
}

LockFolderState PrepareLockFolder(const QString &folder, uid_t user, QString &refusalText) {
    if (folder.isEmpty())
        return LockFolderState::Unavailable;
    const QByteArray path = QFile::encodeName(folder);
    // EEXIST is let through so that whatever already has the name is judged by the checks below.
    if (mkdir(path.constData(), PrivateMode) != 0 && errno != EEXIST)
        return LockFolderState::Unavailable;
    struct stat node {};
    // lstat, not stat: a link to a folder is refused as "not a folder".
    if (lstat(path.constData(), &node) != 0)
        return LockFolderState::Unavailable;
    if (!S_ISDIR(node.st_mode))
        refusalText = QStringLiteral("Lock folder \"%1\" is not a folder.").arg(folder);
    else if (node.st_uid != user)
        refusalText = QStringLiteral("Lock folder \"%1\" belongs to user %2, not to user %3.")
                          .arg(folder)
                          .arg(node.st_uid)
                          .arg(user);
    else if ((node.st_mode & OthersBits) != 0)
        refusalText = QStringLiteral("Lock folder \"%1\" is open to other users (mode %2); it must be 0700.")
                          .arg(folder)
                          .arg(node.st_mode & 07777, 4, 8, QLatin1Char('0'));
    else
        return LockFolderState::Ready;
    return LockFolderState::Refused;
}
