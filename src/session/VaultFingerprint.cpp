// Telling whether a vault file changed on disk; see VaultFingerprint.h.
#include "VaultFingerprint.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace {

// The file's SHA-256, read in pieces; empty when it cannot be read.
QByteArray Sha256Of(const QString &path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
}

int StatPath(const QString &path, struct stat &node) {
    return stat(QFile::encodeName(path).constData(), &node);
}

bool SameTime(const timespec &a, const timespec &b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

VaultFingerprint VaultFingerprint::Take(const QString &path) {
    VaultFingerprint fingerprint = Stat(path);
    if (fingerprint.FExists)
        fingerprint.FSha256 = Sha256Of(path);
    return fingerprint;
}

VaultFingerprint VaultFingerprint::OfKnownBytes(const QString &path, const QByteArray &fileSha256) {
    VaultFingerprint fingerprint = Stat(path);
    if (fingerprint.FExists)
        fingerprint.FSha256 = fileSha256;
    return fingerprint;
}

VaultFingerprint VaultFingerprint::Stat(const QString &path) {
    VaultFingerprint fingerprint;
    struct stat node {};
    if (StatPath(path, node) != 0 || !S_ISREG(node.st_mode))
        return fingerprint;
    fingerprint.FExists = true;
    fingerprint.FDevice = node.st_dev;
    fingerprint.FInode = node.st_ino;
    fingerprint.FSize = node.st_size;
    fingerprint.FModified = node.st_mtim;
    fingerprint.FChanged = node.st_ctim;
    return fingerprint;
}

bool VaultFingerprint::Matches(const QString &path) const {
    struct stat node {};
    if (StatPath(path, node) != 0)
        return !FExists && errno == ENOENT; // a dangling link is no vault either
    if (!FExists || !S_ISREG(node.st_mode))
        return false;
    if (node.st_dev == FDevice && node.st_ino == FInode && node.st_size == FSize && SameTime(node.st_mtim, FModified) &&
        SameTime(node.st_ctim, FChanged))
        return true;
    const QByteArray now = Sha256Of(path);
    return !now.isEmpty() && now == FSha256;
}
