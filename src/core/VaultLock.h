// One writer at a time: a lock file beside the vault, held for as long as a program has
// the vault open, so that two programs never write over each other's saves.
#pragma once

#include <QLockFile>
#include <QString>

#include <chrono>

class VaultLock {
public:
    enum class Outcome {
        Held,        // this program holds the vault until the lock goes
        Busy,        // another program holds it; HolderComputer says where
        Unavailable, // no lock can be made in the vault's folder (read-only): go on without one
        Refused,     // something other than a regular file has the lock's name; RefusalText says what
    };

    // The lock file is the vault's path with every symbolic link resolved, plus ".lock",
    // so that every way of naming one vault meets the same lock.
    explicit VaultLock(const QString &vaultPath);

    // Takes the lock, waiting up to wait for another holder to let it go. A lock left by
    // a program that no longer runs on this computer is taken over, also one that names
    // no holder; a running holder is never declared stale, however long it has held the
    // lock. A FIFO, device, folder or link in the lock file's place is refused before it
    // is opened or read, and left as it is: a FIFO would hold the program in open() for
    // ever, a device would be read without end. Released when this object goes.
    [[nodiscard]] Outcome Acquire(std::chrono::milliseconds wait = std::chrono::milliseconds::zero());

    [[nodiscard]] const QString &LockPath() const { return FLockPath; }

    // After Busy: the computer the holder runs on when it is not this one, else empty
    // (whether a holder elsewhere still runs cannot be told from here).
    [[nodiscard]] QString HolderComputer() const;

    // After Refused: "Lock file "<path>" is not a regular file but a FIFO." and the like.
    [[nodiscard]] const QString &RefusalText() const { return FRefusalText; }

private:
    // Removes a lock file that no program on this computer holds any more: one that names
    // a holder here, or one that names no holder (a program killed between creating it
    // and writing into it) and is old enough. Done here rather than by QLockFile, whose
    // own removal leaves a second lock file behind when it is killed part-way.
    void RemoveAbandonedLock() const;

    QString FLockPath;
    QLockFile FLockFile;
    QString FRefusalText;
};
