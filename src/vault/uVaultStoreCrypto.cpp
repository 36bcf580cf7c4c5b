// Random bytes, HMAC-SHA256 and AES-CBC over OpenSSL, and the status check whose
// message format every cryptographic failure shares. Step names in the messages
// are the vault's established ones; the code is OpenSSL's own error code.
#include "AppException.h"
#include "CryptoFailure.h"
#include "ScopedWipe.h"
#include "uVaultStore.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int AesBlockSize = 16;
// OpenSSL counts in int: large buffers go through in pieces of whole blocks.
constexpr qsizetype MaxPiece = qsizetype(1) << 30;

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};
struct CipherFree {
    void operator()(EVP_CIPHER *cipher) const { EVP_CIPHER_free(cipher); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;
using Cipher = std::unique_ptr<EVP_CIPHER, CipherFree>;

enum class Direction { Decrypt = 0, Encrypt = 1 };

[[noreturn]] void RaiseInvalidArgument(int reason, const QString &stepName) {
    ERR_raise(ERR_LIB_EVP, reason);
    RaiseOpenSslFailure(stepName);
}

CipherContext OpenContext() {
    ERR_clear_error(); // a failure message must carry this call's error, not an older one
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context)
        RaiseOpenSslFailure(QStringLiteral("BCryptOpenAlgorithmProvider"));
    return context;
}

// Loads the key; AES takes 16-, 24- or 32-byte keys and the key length picks the variant.
void SetKey(EVP_CIPHER_CTX *context, const QByteArray &key, Direction direction) {
    const QString stepName = QStringLiteral("BCryptGenerateSymmetricKey");
    if (key.size() != 16 && key.size() != 24 && key.size() != 32)
        RaiseInvalidArgument(EVP_R_INVALID_KEY_LENGTH, stepName);
    const QByteArray cipherName = "AES-" + QByteArray::number(key.size() * 8) + "-CBC";
    const Cipher cipher(EVP_CIPHER_fetch(nullptr, cipherName.constData(), nullptr));
    if (!cipher ||
        EVP_CipherInit_ex2(context, cipher.get(), reinterpret_cast<const unsigned char *>(key.constData()), nullptr,
                           static_cast<int>(direction), nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(context, 0) != 1) // the caller pads with Pkcs7Pad
        RaiseOpenSslFailure(stepName);
}

// Runs the cipher over whole blocks from the given IV: the input, then the tail (whole
// blocks too). The caller's IV is only read.
QByteArray RunCipher(EVP_CIPHER_CTX *context, const QByteArray &iv, QByteArrayView input, QByteArrayView tail,
                     const QString &stepName) {
    if (iv.size() != AesBlockSize)
        RaiseInvalidArgument(EVP_R_INVALID_IV_LENGTH, stepName);
    if (EVP_CipherInit_ex2(context, nullptr, nullptr, reinterpret_cast<const unsigned char *>(iv.constData()), -1,
                           nullptr) != 1)
        RaiseOpenSslFailure(stepName);

    QByteArray output(input.size() + tail.size() + AesBlockSize, Qt::Uninitialized);
    ScopedWipe wipeOutput(output);
    auto *out = reinterpret_cast<unsigned char *>(output.data());
    qsizetype written = 0;
    for (const QByteArrayView part : {input, tail}) {
        const auto *in = reinterpret_cast<const unsigned char *>(part.data());
        for (qsizetype offset = 0; offset < part.size(); offset += MaxPiece) {
            int pieceWritten = 0;
            const int pieceLength = static_cast<int>(std::min(MaxPiece, part.size() - offset));
            if (EVP_CipherUpdate(context, out + written, &pieceWritten, in + offset, pieceLength) != 1)
                RaiseOpenSslFailure(stepName);
            written += pieceWritten;
        }
    }
    int finalWritten = 0;
    if (EVP_CipherFinal_ex(context, out + written, &finalWritten) != 1)
        RaiseOpenSslFailure(stepName);
    written += finalWritten;

    // Cut to length in place rather than copied: a large vault's buffer exists once.
    output.truncate(written);
    QByteArray result;
    result.swap(output); // the wipe guard is left with nothing to wipe
    return result;
}

} // namespace

void FillRandomBytes(QByteArray &buffer) {
    auto *bytes = reinterpret_cast<unsigned char *>(buffer.data());
    for (qsizetype offset = 0; offset < buffer.size(); offset += MaxPiece) {
        const int pieceLength = static_cast<int>(std::min(MaxPiece, buffer.size() - offset));
        if (RAND_bytes(bytes + offset, pieceLength) != 1) {
            ERR_clear_error();
            throw AppException(QStringLiteral("Random generator failed."));
        }
    }
}

QByteArray HmacSha256(const QByteArray &key, const QByteArray &data) {
    QByteArray mac(VaultMacSize, Qt::Uninitialized);
    size_t macLength = 0;
    if (!EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, key.constData(), static_cast<size_t>(key.size()),
                   reinterpret_cast<const unsigned char *>(data.constData()), static_cast<size_t>(data.size()),
                   reinterpret_cast<unsigned char *>(mac.data()), static_cast<size_t>(mac.size()), &macLength))
        RaiseOpenSslFailure(QStringLiteral("HMAC-SHA256"));
    return mac;
}

QByteArray Sha256(const QByteArray &data) {
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int digestLength = 0;
    if (!EVP_Digest(data.constData(), static_cast<size_t>(data.size()),
                    reinterpret_cast<unsigned char *>(digest.data()), &digestLength, EVP_sha256(), nullptr))
        RaiseOpenSslFailure(QStringLiteral("SHA-256"));
    digest.truncate(static_cast<qsizetype>(digestLength));
    return digest;
}

void CheckNtStatus(qint32 status, const QString &stepName) {
    if (status < 0)
        throw AppException(StepFailureMessage(stepName, static_cast<quint32>(status)));
}

QByteArray AesCbcEncrypt(const QByteArray &key, const QByteArray &iv, const QByteArray &plaintext) {
    const CipherContext context = OpenContext();
    SetKey(context.get(), key, Direction::Encrypt);
    // Only the last, partial block is padded apart: the whole blocks go to the cipher as
    // they are, not through a padded copy of the whole document.
    const qsizetype wholeBlocks = plaintext.size() - plaintext.size() % AesBlockSize;
    QByteArray lastBlock = Pkcs7Pad(
        QByteArray::fromRawData(plaintext.constData() + wholeBlocks, plaintext.size() - wholeBlocks), AesBlockSize);
    ScopedWipe wipeLastBlock(lastBlock);
    return RunCipher(context.get(), iv, QByteArrayView(plaintext).first(wholeBlocks), lastBlock,
                     QStringLiteral("BCryptEncrypt"));
}

QByteArray AesCbcDecrypt(const QByteArray &key, const QByteArray &iv, const QByteArray &ciphertext) {
    const CipherContext context = OpenContext();
    SetKey(context.get(), key, Direction::Decrypt);
    QByteArray padded = RunCipher(context.get(), iv, ciphertext, {}, QStringLiteral("BCryptDecrypt"));
    ScopedWipe wipePadded(padded);
    return Pkcs7Unpad(padded, AesBlockSize);
}
