// One lock file over QLockFile.
#include "LockFile.h"

#include "RegularFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QFileDevice::Permissions AnyWriteBit =
    QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
// QLockFile writes the holder's name right after creating the file: one that still names
// nobody after this long was left by a program that died in between.
constexpr qint64 AbandonedAfterMilliseconds = 1000;

// Root may create files in a folder without any write bit; such a folder is then treated
// as read-only for everybody, as the saves treat it.
bool FolderIsReadOnly(const QString &lockPath) {
    const QFileInfo folder(QFileInfo(lockPath).absolutePath());
    return folder.isDir() && (folder.permissions() & AnyWriteBit) == 0;
}

// An empty name is what QLockFile itself reads as this computer.
bool IsThisComputer(const QString &hostName) {
    return hostName.isEmpty() || hostName == QSysInfo::machineHostName();
}

// Removes the lock file when no process holds the system lock that every QLockFile
// holder keeps on it from creating the file to letting it go, and it is still the file
// that was checked. Opened without waiting and without following a link, and only a
// regular file, should another program have put something else there meanwhile.
void RemoveUnheldLockFile(const QString &lockPath) {
    const QByteArray path = QFile::encodeName(lockPath);
    const int fd = open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat checked {};
    struct stat current {};
    if (fstat(fd, &checked) == 0 && S_ISREG(checked.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        lstat(path.constData(), &current) == 0 && checked.st_dev == current.st_dev && checked.st_ino == current.st_ino)
        unlink(path.constData());
    close(fd);
}

} // namespace

LockFile::LockFile(const QString &path, OtherComputers otherComputers)
    : FPath(path), FOtherComputers(otherComputers), FLockFile(path) {
    // Age never makes a lock stale: a window may rightly stay open for days.
    FLockFile.setStaleLockTime(0);
}

LockFile::Attempt LockFile::TryLock() {
    if (FolderIsReadOnly(FPath))
        return Attempt::Unavailable;
    // Checked right before QLockFile opens and reads the file by name.
    if (IsRefused())
        return Attempt::Refused;
    RemoveAbandonedLock();
    if (FLockFile.tryLock())
        return Attempt::Held;
    // Anything but a lock held elsewhere (no permission, a full disk) means no lock can
    // be made here.
    return FLockFile.error() == QLockFile::LockFailedError ? Attempt::Busy : Attempt::Unavailable;
}

std::optional<LockFile::Attempt> LockFile::Obstacle() {
    if (IsRefused())
        return Attempt::Refused;
    RemoveAbandonedLock();
    // One that could not be removed (a read-only folder) still stands in nobody's way
    // when it names a computer that never holds it.
    if (!QFileInfo::exists(FPath) || (FOtherComputers == OtherComputers::NeverHoldIt && !HolderComputer().isEmpty()))
        return std::nullopt;
    return Attempt::Busy;
}

bool LockFile::IsRefused() {
    struct stat node {};
    if (lstat(QFile::encodeName(FPath).constData(), &node) != 0)
        return false;
    const QString reason = NonRegularFileReason(node.st_mode);
    if (reason.isEmpty())
        return false;
    FRefusalText = QStringLiteral("Lock file \"%1\" is %2.").arg(FPath, reason);
    return true;
}

void LockFile::RemoveAbandonedLock() const {
    const QFileInfo lockFile(FPath);
    if (!lockFile.exists())
        return;
    qint64 pid = 0;
    QString hostName;
    QString appName;
    // A holder elsewhere may hold its system lock where this computer cannot see it.
    // A file that names nobody may belong to a holder about to write its name.
    if (FLockFile.getLockInfo(&pid, &hostName, &appName)
            ? !IsThisComputer(hostName) && FOtherComputers == OtherComputers::MayHoldIt
            : lockFile.lastModified().msecsTo(QDateTime::currentDateTime()) < AbandonedAfterMilliseconds)
        return;
    RemoveUnheldLockFile(FPath);
}

QString LockFile::HolderComputer() const {
    qint64 pid = 0;
    QString hostName;
    QString appName;
    if (!FLockFile.getLockInfo(&pid, &hostName, &appName) || IsThisComputer(hostName))
        return {};
    return hostName;
}
