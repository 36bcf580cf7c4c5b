// What a vault file held when the program last read or wrote it, so that a save can tell
// whether another program changed it since: whether there was a file, and the SHA-256 of
// its bytes. Its device, inode, size, modification and change times only spare the hashing
// while none of them moved; sync tools and network shares change those without changing
// bytes. The change time is there because any program can set the modification time back
// after writing, and only the system sets the change time.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>
#include <time.h>

class VaultFingerprint {
public:
    // No vault at all: what a session expects before it read or wrote one.
    VaultFingerprint() = default;

    // The regular file at path now, its links followed; no vault when there is none.
    [[nodiscard]] static VaultFingerprint Take(const QString &path);
    // The file at path whose bytes this program has just read or written and knows to
    // hash to fileSha256: only its place and times are asked of the system.
    [[nodiscard]] static VaultFingerprint OfKnownBytes(const QString &path, const QByteArray &fileSha256);

    // Whether path holds the same bytes now (or, for no vault, still nothing). A file
    // that cannot be read does not match.
    [[nodiscard]] bool Matches(const QString &path) const;

private:
    // The file's place and times, with no digest yet; no vault when there is none.
    [[nodiscard]] static VaultFingerprint Stat(const QString &path);

    bool FExists = false;
    dev_t FDevice = 0;
    ino_t FInode = 0;
    off_t FSize = 0;
    timespec FModified{};
    timespec FChanged{};
    QByteArray FSha256;
};
