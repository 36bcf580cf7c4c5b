// The vault's lock file over QLockFile.
#include "VaultLock.h"

#include "RegularFile.h"
#include "ResolveSymlinks.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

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
constexpr unsigned long RetryMilliseconds = 100;

// Root may create files in a folder without any write bit; the vault's folder is then
// treated as read-only for everybody, as the saves treat it.
bool FolderIsReadOnly(const QString &lockPath) {
    const QFileInfo folder(QFileInfo(lockPath).absolutePath());
    return folder.isDir() && (folder.permissions() & AnyWriteBit) == 0;
}

QString LockPathFor(const QString &vaultPath) {
    QString failureReason;
    // A chain of links that cannot be followed names no vault that can be opened or
    // saved; its lock stays beside the name given.
    const QString resolved =
        ResolveSymlinks(vaultPath, failureReason).value_or(QFileInfo(vaultPath).absoluteFilePath());
    return resolved + QStringLiteral(".lock");
}

// An empty name is what QLockFile itself reads as this computer.
bool IsThisComputer(const QString &hostName) {
    return hostName.isEmpty() || hostName == QSysInfo::machineHostName();
}

// Why what has the lock file's name is no lock file; empty for a regular file or
// nothing. Looked at, not opened: opening a device may do something of its own.
QString NonRegularLockReason(const QString &lockPath) {
    struct stat node {};
    if (lstat(QFile::encodeName(lockPath).constData(), &node) != 0)
        return {};
    return NonRegularFileReason(node.st_mode);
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

VaultLock::VaultLock(const QString &vaultPath) : FLockPath(LockPathFor(vaultPath)), FLockFile(FLockPath) {
    // Age never makes a lock stale: a window may rightly stay open for days.
    FLockFile.setStaleLockTime(0);
}

VaultLock::Outcome VaultLock::Acquire(std::chrono::milliseconds wait) {
    if (FolderIsReadOnly(FLockPath))
        return Outcome::Unavailable;
    const QDeadlineTimer deadline(wait);
    for (;;) {
        // Checked on every round, right before QLockFile opens and reads the file by name.
        if (const QString reason = NonRegularLockReason(FLockPath); !reason.isEmpty()) {
            FRefusalText = QStringLiteral("Lock file \"%1\" is %2.").arg(FLockPath, reason);
            return Outcome::Refused;
        }
        RemoveAbandonedLock();
        if (FLockFile.tryLock())
            return Outcome::Held;
        // Anything but a lock held elsewhere (no permission, a full disk) means no lock
        // can be made here; a save in such a folder fails with a reason of its own.
        if (FLockFile.error() != QLockFile::LockFailedError)
            return Outcome::Unavailable;
        if (deadline.hasExpired())
            return Outcome::Busy;
        QThread::msleep(std::min<qint64>(RetryMilliseconds, deadline.remainingTime()));
    }
}

void VaultLock::RemoveAbandonedLock() const {
    const QFileInfo lockFile(FLockPath);
    if (!lockFile.exists())
        return;
    qint64 pid = 0;
    QString hostName;
    QString appName;
    // A holder elsewhere may hold its system lock where this computer cannot see it.
    // A file that names nobody may belong to a holder about to write its name.
    if (FLockFile.getLockInfo(&pid, &hostName, &appName)
            ? !IsThisComputer(hostName)
            : lockFile.lastModified().msecsTo(QDateTime::currentDateTime()) < AbandonedAfterMilliseconds)
        return;
    RemoveUnheldLockFile(FLockPath);
}

QString VaultLock::HolderComputer() const {
    qint64 pid = 0;
    QString hostName;
    QString appName;
    if (!FLockFile.getLockInfo(&pid, &hostName, &appName) || IsThisComputer(hostName))
        return {};
    return hostName;
}
