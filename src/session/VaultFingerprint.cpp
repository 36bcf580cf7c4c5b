// Telling whether a vault file changed on disk; see VaultFingerprint.h.
#include "VaultFingerprint.h"

#include <QFile>

#include <openssl/evp.h>

#include <cerrno>
#include <memory>
#include <sys/stat.h>

namespace {

// The file's SHA-256, read in pieces; empty when it cannot be read. OpenSSL's, not Qt's,
// which is ten times slower on the 12 MB of a vault of 100,000 entries.
QByteArray Sha256Of(const QString &path) {
    // Hashing from an open file means a file that cannot be opened, such as one without read
    // permission, yields an empty digest, never a partial one.
    QFile file(path);
    // The unique_ptr frees the digest context on every return path, the early failures included.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!file.open(QIODevice::ReadOnly) || !context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return {};
    // Reading 64 KiB at a time, a 12 MB vault takes 192 reads (12 × 1024 × 1024 / 65536) and never
    // sits in memory whole.
    QByteArray piece(64 * 1024, Qt::Uninitialized);
    // The loop ends only when read returns 0 at end of file; a negative count is a read error and,
    // like a failed update, gives up with an empty digest.
    for (qint64 read = 0; (read = file.read(piece.data(), piece.size())) != 0;)
        if (read < 0 || EVP_DigestUpdate(context.get(), piece.constData(), static_cast<size_t>(read)) != 1)
            return {};
    // The buffer is sized for the longest digest OpenSSL can produce; SHA-256 fills 32 bytes of
    // it, and the truncate below cuts it to the length reported.
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), reinterpret_cast<unsigned char *>(digest.data()), &length) != 1)
        return {};
    digest.truncate(static_cast<qsizetype>(length));
    return digest;
}

// The path goes through the local file-name encoding, and stat follows symbolic links, so a link
// to a regular file is judged by its target.
int StatPath(const QString &path, struct stat &node) {
    return stat(QFile::encodeName(path).constData(), &node);
}

// Seconds and nanoseconds must both agree, so two writes within the same second still differ on
// file systems that keep nanoseconds.
bool SameTime(const timespec &a, const timespec &b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

// A digest is computed only when Stat found a regular file, so a fingerprint of no vault keeps an
// empty FSha256.
VaultFingerprint VaultFingerprint::Take(const QString &path) {
    VaultFingerprint fingerprint = Stat(path);
    if (fingerprint.FExists)
        fingerprint.FSha256 = Sha256Of(path);
    return fingerprint;
}

// The digest is taken on trust from the caller; only the metadata comes from a stat made now,
// after the read or write.
VaultFingerprint VaultFingerprint::OfKnownBytes(const QString &path, const QByteArray &fileSha256) {
    VaultFingerprint fingerprint = Stat(path);
    if (fingerprint.FExists)
        fingerprint.FSha256 = fileSha256;
    return fingerprint;
}

VaultFingerprint VaultFingerprint::Stat(const QString &path) {
    VaultFingerprint fingerprint;
    struct stat node {};
    // A failed stat or anything other than a regular file, such as a directory, leaves the default
    // fingerprint of no vault.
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
    // errno is read right after stat fails: ENOENT with no vault expected still matches, while any
    // other error, such as a denied search permission, does not.
    if (StatPath(path, node) != 0)
        return !FExists && errno == ENOENT; // a dangling link is no vault either
    // A fingerprint of no vault that now finds something, or a path that became a directory, never
    // matches.
    if (!FExists || !S_ISREG(node.st_mode))
        return false;
    // The fast path: device, inode, size and both times unchanged are taken as the same bytes,
    // without reading the file.
    if (node.st_dev == FDevice && node.st_ino == FInode && node.st_size == FSize && SameTime(node.st_mtim, FModified) &&
        SameTime(node.st_ctim, FChanged))
        return true;
    // Otherwise the bytes decide: a file whose times moved but whose content hashes the same still
    // matches, and one that cannot be read gives an empty digest, which never matches.
    const QByteArray now = Sha256Of(path);
    return !now.isEmpty() && now == FSha256;
}
