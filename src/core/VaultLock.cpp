// The vault's lock file over QLockFile.
#include "VaultLock.h"

#include "ResolveSymlinks.h"

#include <QFileInfo>
#include <QSysInfo>

namespace {

constexpr QFileDevice::Permissions AnyWriteBit =
    QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;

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

} // namespace

VaultLock::VaultLock(const QString &vaultPath) : FLockPath(LockPathFor(vaultPath)), FLockFile(FLockPath) {
    // Age never makes a lock stale: a window may rightly stay open for days.
    FLockFile.setStaleLockTime(0);
}

VaultLock::Outcome VaultLock::Acquire(std::chrono::milliseconds wait) {
    if (FolderIsReadOnly(FLockPath))
        return Outcome::Unavailable;
    if (FLockFile.tryLock(wait))
        return Outcome::Held;
    // Anything but a lock held elsewhere (no permission, a full disk) means no lock can
    // be made here; a save in such a folder fails with a reason of its own.
    return FLockFile.error() == QLockFile::LockFailedError ? Outcome::Busy : Outcome::Unavailable;
}

QString VaultLock::HolderComputer() const {
    qint64 pid = 0;
    QString hostName;
    QString appName;
    if (!FLockFile.getLockInfo(&pid, &hostName, &appName))
        return {};
    // An empty name is what QLockFile itself reads as this computer.
    return hostName.isEmpty() || hostName == QSysInfo::machineHostName() ? QString() : hostName;
}
