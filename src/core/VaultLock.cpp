// The vault's lock: one lock file in the user's lock folder, and the one beside the vault
// that earlier versions took and that computers sharing a network drive still see.
#include "VaultLock.h"

#include "LockFolder.h"
#include "ResolveSymlinks.h"
#include "SharedFileSystem.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned long RetryMilliseconds = 100;
// A longer file name is named by its digest, so that the lock's name stays within the
// system's limit of 255 bytes.
constexpr qsizetype LongestNameInHex = 96;

QString ResolvedVaultPath(const QString &vaultPath) {
    QString failureReason;
    // A chain of links that cannot be followed names no vault that can be opened or
    // saved; its lock is named after the name given.
    return ResolveSymlinks(vaultPath, failureReason).value_or(QFileInfo(vaultPath).absoluteFilePath());
}

// "keyhaven-<device>-<inode>-<file name in hex>.lock", after the vault's folder; nothing
// when the folder cannot be looked at.
std::optional<QString> OwnLockName(const QString &resolvedVaultPath) {
    const QFileInfo vault(resolvedVaultPath);
    struct stat folder {};
    if (stat(QFile::encodeName(vault.absolutePath()).constData(), &folder) != 0)
        return std::nullopt;
    const QByteArray name = QFile::encodeName(vault.fileName());
    const QByteArray key = name.size() <= LongestNameInHex
                               ? name.toHex()
                               : "sha256-" + QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("keyhaven-%1-%2-%3.lock")
        .arg(static_cast<qulonglong>(folder.st_dev))
        .arg(static_cast<qulonglong>(folder.st_ino))
        .arg(QString::fromLatin1(key));
}

} // namespace

VaultLock::VaultLock(const QString &vaultPath, const QString &lockFolder)
    : VaultLock(ResolvedPath{ResolvedVaultPath(vaultPath)}, lockFolder) {}

VaultLock::VaultLock(const ResolvedPath &vault, const QString &lockFolder)
    : FLockFolder(lockFolder.isEmpty() ? PerUserLockFolder() : lockFolder),
      FFolderIsShared(IsOnSharedFileSystem(QFileInfo(vault.Path).absolutePath())),
      FBesideVault(vault.Path + QStringLiteral(".lock"),
                   FFolderIsShared ? LockFile::OtherComputers::MayHoldIt : LockFile::OtherComputers::NeverHoldIt) {
    if (const std::optional<QString> name = OwnLockName(vault.Path); name && !FLockFolder.isEmpty())
        FOwnLock.emplace(FLockFolder + u'/' + *name, LockFile::OtherComputers::MayHoldIt);
    FMessagePath = TakenPath();
}

VaultLock::Outcome VaultLock::Acquire(std::chrono::milliseconds wait) {
    const QDeadlineTimer deadline(wait);
    for (;;) {
        const Outcome outcome = TryOnce();
        if (outcome != Outcome::Busy || deadline.hasExpired())
            return outcome;
        QThread::msleep(std::min<qint64>(RetryMilliseconds, deadline.remainingTime()));
    }
}

VaultLock::Outcome VaultLock::TryOnce() {
    FMessagePath = TakenPath();
    FHolderComputer.clear();
    FRefusalText.clear();
    LockFile::Attempt own = LockFile::Attempt::Unavailable;
    if (FOwnLock) {
        switch (PrepareLockFolder(FLockFolder, geteuid(), FRefusalText)) {
        case LockFolderState::Refused:
            FMessagePath = FLockFolder;
            return Outcome::Refused;
        case LockFolderState::Unavailable:
            break;
        case LockFolderState::Ready:
            own = FOwnLock->TryLock();
            if (own == LockFile::Attempt::Busy || own == LockFile::Attempt::Refused)
                return StoppedBy(*FOwnLock, own);
            break;
        }
    }
    if (FFolderIsShared) {
        const LockFile::Attempt beside = FBesideVault.TryLock();
        if (beside == LockFile::Attempt::Busy || beside == LockFile::Attempt::Refused)
            return StoppedBy(FBesideVault, beside);
        if (beside == LockFile::Attempt::Held)
            return Outcome::Held;
    } else if (const std::optional<LockFile::Attempt> obstacle = FBesideVault.Obstacle()) {
        return StoppedBy(FBesideVault, *obstacle);
    }
    return own == LockFile::Attempt::Held ? Outcome::Held : Outcome::Unavailable;
}

VaultLock::Outcome VaultLock::StoppedBy(const LockFile &lock, LockFile::Attempt attempt) {
    if (FOwnLock)
        FOwnLock->Unlock();
    FBesideVault.Unlock();
    FMessagePath = lock.Path();
    if (attempt == LockFile::Attempt::Refused) {
        FRefusalText = lock.RefusalText();
        return Outcome::Refused;
    }
    FHolderComputer = lock.HolderComputer();
    return Outcome::Busy;
}
