// One lock file over QLockFile, the piece the vault's lock is made of: taken without
// waiting, a lock left by a program that no longer runs taken over, and nothing but a
// regular file ever opened under its name.
#pragma once

#include <QLockFile>
#include <QString>

#include <optional>

class LockFile {
public:
    enum class Attempt {
        Held,        // this program holds it until Unlock or until this object goes
        Busy,        // another program holds it; HolderComputer says where
        Unavailable, // no lock file can be made in its folder (read-only, full): go on without one
        Refused,     // something other than a regular file has its name; RefusalText says what
    };
    // Whether a lock that names another computer may still be held from there: yes in a
    // folder that computers share (a network drive), never where a sync tool carried it.
    enum class OtherComputers { MayHoldIt, NeverHoldIt };

    LockFile(const QString &path, OtherComputers otherComputers);

    [[nodiscard]] const QString &Path() const { return FPath; }

    // Takes the lock once, without waiting, after removing a lock file that no program
    // holds any more (see RemoveAbandonedLock). A running holder is never declared
    // stale, however long it has held the lock.
    [[nodiscard]] Attempt TryLock();
    void Unlock() { FLockFile.unlock(); }

    // For a lock this program honours without taking it (an earlier version's): Busy
    // while a program may hold it, Refused for what is no regular file, nothing when it
    // stands in nobody's way; an abandoned one is removed on the way.
    [[nodiscard]] std::optional<Attempt> Obstacle();

    // After Busy: the computer the holder runs on when it is not this one, else empty
    // (whether a holder elsewhere still runs cannot be told from here).
    [[nodiscard]] QString HolderComputer() const;

    // After Refused: "Lock file "<path>" is not a regular file but a FIFO." and the like.
    [[nodiscard]] const QString &RefusalText() const { return FRefusalText; }

private:
    // Whether something other than a regular file has the name; sets RefusalText. Looked
    // at, not opened: a FIFO would hold open() for ever, a device would be read without end.
    [[nodiscard]] bool IsRefused();

    // Removes a lock file that no program holds any more: one that names a holder here,
    // one that names another computer where that computer never holds it, or one that
    // names no holder (a program killed between creating it and writing into it) and is
    // old enough. Done here rather than by QLockFile, whose own removal leaves a second
    // lock file behind when it is killed part-way.
    void RemoveAbandonedLock() const;

    QString FPath;
    OtherComputers FOtherComputers;
    QLockFile FLockFile;
    QString FRefusalText;
};
