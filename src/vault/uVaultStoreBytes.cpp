// Byte-buffer helpers of the vault: concatenation, big-endian integers, PKCS#7
// padding, constant-time comparison, and the file-existence test.
#include "AppException.h"
#include "uVaultStore.h"

#include <QFileInfo>

#include <stdexcept>

// The path is used as given to QFileInfo, which follows symbolic links; a folder or a missing path
// gives false, which LoadVaultBytes takes as a first run.
bool VaultFileExists(const QString &path) {
    return QFileInfo(path).isFile();
}

QByteArray ConcatBytes(const QByteArray &a, const QByteArray &b) {
    QByteArray result;
    result.reserve(a.size() + b.size());
    result.append(a);
    result.append(b);
    return result;
}

QByteArray Int32ToBytesBE(qint32 value) {
    // Shifting the unsigned bits keeps negative values well defined: -1 becomes FF FF FF FF.
    const auto bits = static_cast<quint32>(value);
    QByteArray bytes(4, Qt::Uninitialized);
    bytes[0] = static_cast<char>(bits >> 24);
    bytes[1] = static_cast<char>(bits >> 16);
    bytes[2] = static_cast<char>(bits >> 8);
    bytes[3] = static_cast<char>(bits);
    return bytes;
}

qint32 ReadInt32BE(const QByteArray &buffer, qsizetype offset) {
    // Comparing against size minus four avoids computing offset plus four; a buffer shorter than
    // four bytes makes the bound negative, so every offset throws.
    if (offset < 0 || offset > buffer.size() - 4)
        throw std::out_of_range("ReadInt32BE: offset outside the buffer");
    quint32 bits = 0;
    for (qsizetype i = offset; i < offset + 4; ++i)
        bits = (bits << 8) | static_cast<quint8>(buffer[i]);
    return static_cast<qint32>(bits);
}

namespace {

// PKCS#7 writes the pad length into each pad byte, so a block holds 1 to 255 bytes.
void RequireBlockSize(int blockSize) {
    if (blockSize < 1 || blockSize > 255)
        throw std::invalid_argument("PKCS7 block size outside 1..255");
}

} // namespace

QByteArray Pkcs7Pad(const QByteArray &data, int blockSize) {
    RequireBlockSize(blockSize);
    // For 20 bytes and block 16, 20 % 16 = 4 gives a pad of 12; 32 bytes get a full block of 16,
    // so Pkcs7Unpad always finds at least one pad byte.
    const int padLength = blockSize - static_cast<int>(data.size() % blockSize);
    QByteArray padded;
    padded.reserve(data.size() + padLength);
    padded.append(data);
    padded.append(padLength, static_cast<char>(padLength));
    return padded;
}

QByteArray Pkcs7Unpad(const QByteArray &data, int blockSize) {
    RequireBlockSize(blockSize);
    if (data.isEmpty() || data.size() % blockSize != 0)
        throw AppException(QStringLiteral("Invalid padded data length."));
    const int padLength = static_cast<quint8>(data.back());
    // Zero or more than a block cannot come from Pkcs7Pad.
    if (padLength == 0 || padLength > blockSize)
        throw AppException(QStringLiteral("Invalid PKCS7 padding."));
    for (qsizetype i = data.size() - padLength; i < data.size(); ++i) {
        if (static_cast<quint8>(data[i]) != padLength)
            throw AppException(QStringLiteral("Invalid PKCS7 padding bytes."));
    }
    return data.first(data.size() - padLength);
}

bool ConstantTimeEquals(const QByteArray &a, const QByteArray &b) {
    if (a.size() != b.size())
        return false;
    // Every byte is folded in with no early exit, so timing depends only on the length.
    quint8 difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<quint8>(a[i] ^ b[i]);
    return difference == 0;
}
