// The vault codec: the byte layout of vault.dat, its checks in order (size and header
// before the rest is read), key derivation, encrypt-then-MAC, and replacing the file.
#include "uVaultStore.h"

#include "AppException.h"
#include "AtomicFileWrite.h"
#include "ScopedWipe.h"

#include <QFile>

#include <limits>
#include <new>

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

[[noreturn]] void FailToRead(const QString &fileName, const QFile &file) {
    throw AppException(ReadFailureText.arg(fileName, file.errorString()));
}

// Fills the buffer from offset on until it is full or the file ends; the bytes it then holds.
qint64 ReadInto(QFile &file, const QString &fileName, QByteArray &buffer, qint64 offset) {
    while (offset < buffer.size()) {
        const qint64 count = file.read(buffer.data() + offset, buffer.size() - offset);
        if (count < 0)
            FailToRead(fileName, file);
        if (count == 0)
            break;
        offset += count;
    }
    return offset;
}

// Checks the header against the size of the file it starts, in the order the reader
// refuses, so that nothing past the header is read for a file no passphrase opens.
void CheckHeader(const QByteArray &header, qint64 fileSize) {
    if (fileSize < VaultMinFileSize || header.size() < VaultHeaderSize)
        Fail("Vault file is too small.");
    if (header.first(4) != QByteArrayView(VaultMagic))
        Fail("Unsupported vault format.");
    if (static_cast<quint8>(header[4]) != VaultVersion)
        Fail("Unsupported vault version.");
    // In 64 bits the sum cannot overflow, and a negative length never matches.
    if (qint64(VaultMinFileSize) + ReadInt32BE(header, CiphertextLengthOffset) != fileSize)
        Fail("Vault file length mismatch.");
    // PBKDF2 has no round zero: a count below one is a damaged header, not a fast vault.
    const qint32 iterations = ReadInt32BE(header, IterationCountOffset);
    if (iterations < VaultMinKdfIterations || iterations > VaultMaxKdfIterations)
        Fail("Unsupported vault iteration count.");
}

// The whole file, read only once its size and its header pass: a damaged or foreign file
// costs no more memory than its header.
QByteArray ReadVaultFile(const QString &fileName) {
    QFile file(fileName);
    // Unbuffered, as the size read here and the bytes read below are all there is.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        FailToRead(fileName, file);
    const qint64 fileSize = file.size();
    if (fileSize > VaultMaxFileSize)
        throw AppException(QStringLiteral("Vault file \"%1\" is too large: it has %2 bytes, at most %3 are allowed.")
                               .arg(fileName)
                               .arg(fileSize)
                               .arg(VaultMaxFileSize));

    QByteArray bytes(VaultHeaderSize, Qt::Uninitialized);
    bytes.truncate(ReadInto(file, fileName, bytes, 0));
    CheckHeader(bytes, fileSize);
    // One byte more than the file holds, so a file that changed size while read is seen.
    bytes.resize(fileSize + 1);
    if (ReadInto(file, fileName, bytes, VaultHeaderSize) != fileSize)
        Fail("Vault file length mismatch.");
    bytes.truncate(fileSize);
    return bytes;
}

// Checks the MAC of a file whose layout ReadVaultFile checked, and only then decrypts.
// The MAC and the cipher read the file's bytes in place: a large vault is not copied.
QByteArray DecodeVault(const QByteArray &bytes, const QString &passphrase) {
    const qsizetype ciphertextLength = bytes.size() - VaultMinFileSize;
    const QByteArray salt = bytes.sliced(SaltOffset, VaultSaltSize);
    const QByteArray iv = bytes.sliced(IvOffset, VaultIvSize);
    const QByteArray macInput = QByteArray::fromRawData(bytes.constData(), VaultHeaderSize + ciphertextLength);
    const QByteArray ciphertext = QByteArray::fromRawData(bytes.constData() + VaultHeaderSize, ciphertextLength);
    const QByteArray storedMac = bytes.sliced(VaultHeaderSize + ciphertextLength, VaultMacSize);

    VaultKeys keys;
    DeriveKeys(passphrase, salt, ReadInt32BE(bytes, IterationCountOffset), keys);
    if (!ConstantTimeEquals(storedMac, HmacSha256(keys.FMac, macInput)))
        throw MacMismatch(QStringLiteral("Wrong master password or vault modified."));

    return AesCbcDecrypt(keys.FEncryption, iv, ciphertext);
}

// The length field is a signed 32-bit count, and the largest file must fit it too.
static_assert(VaultMaxFileSize <= std::numeric_limits<qint32>::max());

QByteArray EncodeVault(const QString &passphrase, const QByteArray &plaintext) {
    QByteArray salt(VaultSaltSize, Qt::Uninitialized);
    FillRandomBytes(salt);
    QByteArray iv(VaultIvSize, Qt::Uninitialized);
    FillRandomBytes(iv);

    VaultKeys keys;
    DeriveKeys(passphrase, salt, VaultKdfIterations, keys);
    const QByteArray ciphertext = AesCbcEncrypt(keys.FEncryption, iv, plaintext);

    // Built in one buffer, so that a large vault is not copied on its way to the disk.
    QByteArray file;
    file.reserve(VaultHeaderSize + ciphertext.size() + VaultMacSize);
    file.append(VaultMagic);
    file.append(static_cast<char>(VaultVersion));
    file.append(Int32ToBytesBE(VaultKdfIterations));
    file.append(salt);
    file.append(iv);
    file.append(Int32ToBytesBE(static_cast<qint32>(ciphertext.size())));
    file.append(ciphertext);
    file.append(HmacSha256(keys.FMac, file));
    return file;
}

// Refuses a document that would make a vault larger than any reader opens.
void CheckDocumentSize(const QByteArray &document) {
    if (document.size() > VaultMaxDocumentBytes)
        throw AppException(
            QStringLiteral(
                "Vault content is too large to save: the entry document has %1 bytes, at most %2 are allowed.")
                .arg(document.size())
                .arg(VaultMaxDocumentBytes));
}

} // namespace

bool LoadVaultBytes(const QString &fileName, const QString &passphrase, QByteArray &document, QString &errorText,
                    VaultLoadFailure *failure, QByteArray *fileSha256) {
    WipeBytes(document);
    errorText.clear();
    VaultLoadFailure kind = VaultLoadFailure::None;
    try {
        if (!VaultFileExists(fileName))
            document = QByteArrayLiteral("[]"); // first run: nothing saved yet
        else {
            const QByteArray file = ReadVaultFile(fileName);
            document = DecodeVault(file, passphrase);
            if (fileSha256)
                *fileSha256 = Sha256(file);
        }
    } catch (const MacMismatch &mismatch) {
        errorText = mismatch.Message();
        kind = VaultLoadFailure::MacMismatch;
    } catch (const AppException &unreadable) {
        errorText = unreadable.Message();
        kind = VaultLoadFailure::Unreadable;
    } catch (const std::bad_alloc &) {
        errorText = QStringLiteral("Not enough memory to open the vault.");
        kind = VaultLoadFailure::Unreadable;
    }
    if (failure)
        *failure = kind;
    return kind == VaultLoadFailure::None;
}

bool SaveVaultBytes(const QString &fileName, const QString &passphrase, const QByteArray &document, QString &errorText,
                    QByteArray *fileSha256) {
    errorText.clear();
    try {
        CheckDocumentSize(document);
        const QByteArray file = EncodeVault(passphrase, document);
        // Taken before the write, so that a save that succeeded also reports its digest.
        const QByteArray digest = fileSha256 ? Sha256(file) : QByteArray();
        WriteFileAtomically(fileName, file);
        if (fileSha256)
            *fileSha256 = digest;
        return true;
    } catch (const AppException &failure) {
        errorText = failure.Message();
    } catch (const std::bad_alloc &) {
        errorText = QStringLiteral("Not enough memory to save the vault.");
    }
    return false;
}
