// One writer at a time: a lock held for as long as a program has the vault open, so that
// two programs never write over each other's saves. It lives in the user's lock folder
// (see LockFolder.h), never beside the vault: a sync tool would carry a lock file there
// to other computers, where it would block programs that it does not concern.
#pragma once

#include "LockFile.h"

#include <QString>

#include <chrono>
#include <optional>

class VaultLock {
public:
    enum class Outcome {
        Held,        // this program holds the vault until the lock goes
        Busy,        // another program holds it; HolderComputer says where
        Unavailable, // no lock can be made (a read-only lock folder): go on without one
        Refused,     // the lock's place is unsafe or taken by another kind of file; RefusalText says what
    };

    // The lock is named after the folder the vault's path finally leads to (every symbolic
    // link resolved), by that folder's device and inode, and after the vault's file name:
    // every path to one vault (links, bind mounts) meets the same lock. lockFolder is
    // where it lives: empty for the user's lock folder; tests name one of their own.
    explicit VaultLock(const QString &vaultPath, const QString &lockFolder = QString());

    // Takes the lock, waiting up to wait for another holder to let it go. Also honours
    // "<vault>.lock" beside the vault, the lock of earlier versions, while a program of
    // this computer holds it, and removes it when its holder has gone or it came from
    // another computer. On a file system that computers share, the lock beside the vault
    // is taken as well, and one that names another computer is honoured: that computer
    // may still hold it. A FIFO, device, folder or link in a lock file's place is refused
    // before it is opened or read, and left as it is. Released when this object goes.
    [[nodiscard]] Outcome Acquire(std::chrono::milliseconds wait = std::chrono::milliseconds::zero());

    // The lock file a message names: after Busy or Refused, the one that stood in the
    // way (the lock folder itself when that was refused); otherwise the one this program
    // takes in the lock folder.
    [[nodiscard]] const QString &LockPath() const { return FMessagePath; }

    // After Busy: the computer the holder runs on when it is not this one, else empty.
    [[nodiscard]] const QString &HolderComputer() const { return FHolderComputer; }

    // After Refused: "Lock file "<path>" is not a regular file but a FIFO.",
    // "Lock folder "<path>" is open to other users (mode 0755); it must be 0700." and the like.
    [[nodiscard]] const QString &RefusalText() const { return FRefusalText; }

private:
    // The vault's path with every symbolic link resolved.
    struct ResolvedPath {
        QString Path;
    };
    VaultLock(const ResolvedPath &vault, const QString &lockFolder);

    // The lock file this program takes in the lock folder, or beside the vault without one.
    [[nodiscard]] const QString &TakenPath() const { return FOwnLock ? FOwnLock->Path() : FBesideVault.Path(); }
    // One round of Acquire: the lock folder's lock first, then the one beside the vault.
    [[nodiscard]] Outcome TryOnce();
    // Lets go of what a round took and keeps what the message names.
    [[nodiscard]] Outcome StoppedBy(const LockFile &lock, LockFile::Attempt attempt);

    QString FLockFolder;
    bool FFolderIsShared;
    LockFile FBesideVault;
    // None when the vault's folder cannot be looked at: no lock can be named after it.
    std::optional<LockFile> FOwnLock;
    QString FMessagePath;
    QString FHolderComputer;
    QString FRefusalText;
};
