// Reference computations for the vault tests, from OpenSSL's high-level interfaces.
#include "ReferenceCrypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <QtEndian>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// Chooses the CBC cipher from the key length in bytes: 16, 24 or 32. Any other length throws
// std::invalid_argument.
const EVP_CIPHER *AesCbc(const QByteArray &key) {
    switch (key.size()) {
    case 16:
        return EVP_aes_128_cbc();
    case 24:
        return EVP_aes_192_cbc();
    case 32:
        return EVP_aes_256_cbc();
    }
    throw std::invalid_argument("AES key size");
}

// Runs one CBC pass through an EVP context that the unique_ptr frees on every exit, the throw
// included. The buffer has 16 bytes to spare because padding on encryption can add a whole block.
// It is trimmed to what Update and Final actually wrote.
QByteArray RunCbc(const QByteArray &key, const QByteArray &iv, const QByteArray &data, bool encrypt, bool padding) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray out(data.size() + 16, '\0');
    int written = 0;
    int finalWritten = 0;
    const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *ivBytes = reinterpret_cast<const unsigned char *>(iv.constData());
    auto *outBytes = reinterpret_cast<unsigned char *>(out.data());
    // The || chain stops at the first step that fails and throws. With padding off, data that
    // isn't whole 16-byte blocks makes the final step fail.
    if (EVP_CipherInit_ex(context.get(), AesCbc(key), nullptr, keyBytes, ivBytes, encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), padding ? 1 : 0) != 1 ||
        EVP_CipherUpdate(context.get(), outBytes, &written, reinterpret_cast<const unsigned char *>(data.constData()),
                         int(data.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), outBytes + written, &finalWritten) != 1)
        throw std::runtime_error("reference AES-CBC failed");
    out.resize(written + finalWritten);
    return out;
}

// Four big-endian bytes, the form of the vault header's integers. For example, 1000 becomes 00 00
// 03 E8.
QByteArray BigEndian(qint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

} // namespace

namespace ReferenceCrypto {

// PBKDF2 with HMAC-SHA-256, giving keyLength bytes. It throws if OpenSSL reports failure.
QByteArray Pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations, int keyLength) {
    QByteArray key(keyLength, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), keyLength, reinterpret_cast<unsigned char *>(key.data())) != 1)
        throw std::runtime_error("reference PBKDF2 failed");
    return key;
}

// HMAC-SHA-256, so the result is 32 bytes long.
QByteArray Hmac(const QByteArray &key, const QByteArray &data) {
    QByteArray mac(32, '\0');
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.constData(), int(key.size()), reinterpret_cast<const unsigned char *>(data.constData()),
              size_t(data.size()), reinterpret_cast<unsigned char *>(mac.data()), &length))
        throw std::runtime_error("reference HMAC failed");
    return mac;
}

QByteArray CbcRaw(const QByteArray &key, const QByteArray &iv, const QByteArray &data, bool encrypt) {
    return RunCbc(key, iv, data, encrypt, false);
}

QByteArray CbcPadded(const QByteArray &key, const QByteArray &iv, const QByteArray &plaintext) {
    return RunCbc(key, iv, plaintext, true, true);
}

// PKCS#7 always adds 1 to 16 bytes, each equal to the count. "[]" gains 14 bytes of value 14.
// Input that is already whole blocks gains a full block of 16s.
QByteArray Pkcs7(const QByteArray &data) {
    const int padLength = 16 - int(data.size() % 16);
    return data + QByteArray(padLength, char(padLength));
}

} // namespace ReferenceCrypto

// Derives 64 bytes. Encrypt uses the first 32 as the AES-256 key, and FileWith uses the last 32 as
// the HMAC key.
QByteArray ForgedVault::DerivedKey() const {
    // Counts of 1 or less derive as 1; OpenSSL itself refuses 0.
    return ReferenceCrypto::Pbkdf2(FPassphrase.toUtf8(), FSalt, std::max(FIterations, 1), 64);
}

// Padding is off here, so blocks must be whole 16-byte blocks or RunCbc throws.
QByteArray ForgedVault::Encrypt(const QByteArray &blocks) const {
    return ReferenceCrypto::CbcRaw(DerivedKey().first(32), FIv, blocks, true);
}

// Lays out the magic, version byte 2, the count, salt, IV, ciphertext length, and ciphertext, then
// adds an HMAC over all of it. With 16-byte salt and IV, the count sits at offset 5, salt at 9, IV
// at 25, length at 41 and ciphertext at 45. FIterations is written as it stands, even when it is 0
// or negative.
QByteArray ForgedVault::FileWith(const QByteArray &ciphertext) const {
    const QByteArray body = "KHV2" + QByteArray(1, '\2') + BigEndian(FIterations) + FSalt + FIv +
                            BigEndian(qint32(ciphertext.size())) + ciphertext;
    return body + ReferenceCrypto::Hmac(DerivedKey().sliced(32), body);
}

// Pads the UTF-8 text itself, encrypts it, and wraps it. The result is a file whose MAC matches.
QByteArray ForgedVault::FileFor(const QString &jsonText) const {
    return FileWith(Encrypt(ReferenceCrypto::Pkcs7(jsonText.toUtf8())));
}
