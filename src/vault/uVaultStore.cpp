// The vault codec: the byte layout of vault.dat, its checks in order, key
// derivation, encrypt-then-MAC, and whole-file reading and replacing.
#include "uVaultStore.h"

#include "AppException.h"
#include "AtomicFileWrite.h"
#include "ReadWholeFile.h"
#include "ScopedWipe.h"

#include <limits>

namespace {

constexpr int IterationCountOffset = 5;
constexpr int SaltOffset = 9;
constexpr int IvOffset = 25;
constexpr int CiphertextLengthOffset = 41;
constexpr int KeySize = VaultDerivedKeyLength / 2;
const QString ReadFailureText = QStringLiteral("Cannot read file \"%1\": %2");

[[noreturn]] void Fail(const char *message) {
    throw AppException(QString::fromLatin1(message));
}

// The one failure that a right passphrase over an intact file never meets.
class MacMismatch : public AppException {
public:
    using AppException::AppException;
};

// The AES key and the HMAC key, wiped when they go out of scope.
struct VaultKeys {
    QByteArray FEncryption;
    QByteArray FMac;

    ~VaultKeys() {
        WipeBytes(FEncryption);
        WipeBytes(FMac);
    }
};

void DeriveKeys(const QString &passphrase, const QByteArray &salt, qint32 iterations, VaultKeys &keys) {
    QByteArray passphraseBytes = passphrase.toUtf8();
    ScopedWipe wipePassphrase(passphraseBytes);
    QByteArray derived = Pbkdf2Sha256(passphraseBytes, salt, iterations, VaultDerivedKeyLength);
    ScopedWipe wipeDerived(derived);
    keys.FEncryption = derived.first(KeySize);
    keys.FMac = derived.sliced(KeySize);
}

// Checks the layout and the MAC, in this order, and only then decrypts.
QByteArray DecodeVault(const QByteArray &bytes, const QString &passphrase) {
    if (bytes.size() < VaultMinFileSize)
        Fail("Vault file is too small.");
    if (bytes.first(4) != QByteArrayView(VaultMagic))
        Fail("Unsupported vault format.");
    if (static_cast<quint8>(bytes[4]) != VaultVersion)
        Fail("Unsupported vault version.");

    const qint32 iterations = ReadInt32BE(bytes, IterationCountOffset);
    const QByteArray salt = bytes.sliced(SaltOffset, VaultSaltSize);
    const QByteArray iv = bytes.sliced(IvOffset, VaultIvSize);
    const qint32 ciphertextLength = ReadInt32BE(bytes, CiphertextLengthOffset);
    // In 64 bits the sum cannot overflow, and a negative length never matches.
    if (qint64(VaultMinFileSize) + ciphertextLength != bytes.size())
        Fail("Vault file length mismatch.");

    const QByteArray header = bytes.first(VaultHeaderSize);
    const QByteArray ciphertext = bytes.sliced(VaultHeaderSize, ciphertextLength);
    const QByteArray storedMac = bytes.sliced(VaultHeaderSize + ciphertextLength, VaultMacSize);
    if (iterations > VaultMaxKdfIterations)
        Fail("Unsupported vault iteration count.");

    VaultKeys keys;
    DeriveKeys(passphrase, salt, iterations, keys);
    if (!ConstantTimeEquals(storedMac, HmacSha256(keys.FMac, ConcatBytes(header, ciphertext))))
        throw MacMismatch(QStringLiteral("Wrong master password or vault modified."));

    return AesCbcDecrypt(keys.FEncryption, iv, ciphertext);
}

QByteArray EncodeVault(const QString &passphrase, const QByteArray &plaintext) {
    QByteArray salt(VaultSaltSize, Qt::Uninitialized);
    FillRandomBytes(salt);
    QByteArray iv(VaultIvSize, Qt::Uninitialized);
    FillRandomBytes(iv);

    VaultKeys keys;
    DeriveKeys(passphrase, salt, VaultKdfIterations, keys);
    const QByteArray ciphertext = AesCbcEncrypt(keys.FEncryption, iv, plaintext);
    // The length field is a signed 32-bit count, and the file length must fit it too.
    if (ciphertext.size() > std::numeric_limits<qint32>::max() - VaultMinFileSize)
        Fail("Vault content is too large.");

    QByteArray header(VaultMagic);
    header.append(static_cast<char>(VaultVersion));
    header.append(Int32ToBytesBE(VaultKdfIterations));
    header.append(salt);
    header.append(iv);
    header.append(Int32ToBytesBE(static_cast<qint32>(ciphertext.size())));
    const QByteArray body = ConcatBytes(header, ciphertext);
    return ConcatBytes(body, HmacSha256(keys.FMac, body));
}

} // namespace

bool LoadVaultBytes(const QString &fileName, const QString &passphrase, QByteArray &document, QString &errorText,
                    VaultLoadFailure *failure) {
    WipeBytes(document);
    errorText.clear();
    VaultLoadFailure kind = VaultLoadFailure::None;
    try {
        if (!VaultFileExists(fileName))
            document = QByteArrayLiteral("[]"); // first run: nothing saved yet
        else
            document = DecodeVault(ReadWholeFileOrRaise(fileName, ReadFailureText), passphrase);
    } catch (const MacMismatch &mismatch) {
        errorText = mismatch.Message();
        kind = VaultLoadFailure::MacMismatch;
    } catch (const AppException &unreadable) {
        errorText = unreadable.Message();
        kind = VaultLoadFailure::Unreadable;
    }
    if (failure)
        *failure = kind;
    return kind == VaultLoadFailure::None;
}

bool SaveVaultBytes(const QString &fileName, const QString &passphrase, const QByteArray &document,
                    QString &errorText) {
    errorText.clear();
    try {
        WriteFileAtomically(fileName, EncodeVault(passphrase, document));
        return true;
    } catch (const AppException &failure) {
        errorText = failure.Message();
        return false;
    }
}
