// Independent reference computations for the vault tests, straight from OpenSSL's
// high-level interfaces, and a writer of vault files built from them. The tests
// use it to check the codec's output and to make files that another writer, or a
// damaged disk, could have produced.
#pragma once

#include <QByteArray>
#include <QString>

namespace ReferenceCrypto {

[[nodiscard]] QByteArray Pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations, int keyLength);
[[nodiscard]] QByteArray Hmac(const QByteArray &key, const QByteArray &data);
// AES-CBC over whole blocks with OpenSSL's padding off; the key size picks AES-128/192/256.
[[nodiscard]] QByteArray CbcRaw(const QByteArray &key, const QByteArray &iv, const QByteArray &data, bool encrypt);
// AES-CBC with OpenSSL's own PKCS#7 padding.
[[nodiscard]] QByteArray CbcPadded(const QByteArray &key, const QByteArray &iv, const QByteArray &plaintext);
[[nodiscard]] QByteArray Pkcs7(const QByteArray &data);

} // namespace ReferenceCrypto

// Writes vault files the way the layout describes them, with free choice of the
// iteration count and of the ciphertext, and a MAC that matches.
struct ForgedVault {
    QString FPassphrase = QStringLiteral("correct horse battery");
    qint32 FIterations = 1000;
    QByteArray FSalt = QByteArray(16, '\x11');
    QByteArray FIv = QByteArray(16, '\x22');

    // Encrypts already padded bytes as they are.
    [[nodiscard]] QByteArray Encrypt(const QByteArray &blocks) const;
    // Header, the given ciphertext and its MAC.
    [[nodiscard]] QByteArray FileWith(const QByteArray &ciphertext) const;
    // A well-formed vault file holding the text.
    [[nodiscard]] QByteArray FileFor(const QString &jsonText) const;

private:
    [[nodiscard]] QByteArray DerivedKey() const;
};
