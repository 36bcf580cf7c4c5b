// Fuzzes what lies behind the vault's MAC: each input is encrypted and authenticated
// under a fixed passphrase and salt, in a vault whose header asks for one round of key
// derivation, so that every input passes the MAC check and reaches the decryption, the
// padding removal and the entry document reader, at the cost of a few HMACs a run.
//
// The first byte chooses what the rest of the input is:
//   even: the entry document; the vault pads it as a save does.
//   odd:  the padded plaintext as it is, padding included: its whole blocks are encrypted,
//         and a part block left over goes on the end unencrypted, for the decryption to
//         refuse.
#include "EntryDocument.h"
#include "FuzzInputFile.h"
#include "TEntryList.h"
#include "uVaultStore.h"

#include <cstdio>
#include <cstdlib>

namespace {

const QString Passphrase = QStringLiteral("fuzz-passphrase");
constexpr int BlockSize = 16;
constexpr int KeySize = VaultDerivedKeyLength / 2;

struct FixedKeys {
    QByteArray FSalt = QByteArray(VaultSaltSize, '\x5a');
    QByteArray FIv = QByteArray(VaultIvSize, '\xa5');
    QByteArray FEncryption;
    QByteArray FMac;

    FixedKeys() {
        const QByteArray derived =
            Pbkdf2Sha256(Passphrase.toUtf8(), FSalt, VaultMinKdfIterations, VaultDerivedKeyLength);
        FEncryption = derived.first(KeySize);
        FMac = derived.sliced(KeySize);
    }
};

// CBC over whole blocks without padding: the codec's encryption pads, and its last block
// is the padding's alone when the plaintext fills whole blocks.
QByteArray EncryptBlocks(const FixedKeys &keys, const QByteArray &blocks) {
    return AesCbcEncrypt(keys.FEncryption, keys.FIv, blocks).chopped(BlockSize);
}

QByteArray Ciphertext(const FixedKeys &keys, bool padded, const QByteArray &plaintext) {
    if (!padded)
        return AesCbcEncrypt(keys.FEncryption, keys.FIv, plaintext);
    const qsizetype whole = plaintext.size() - plaintext.size() % BlockSize;
    return EncryptBlocks(keys, plaintext.first(whole)) + plaintext.sliced(whole);
}

// The vault file the codec writes, with the fixed salt and IV and one round.
QByteArray VaultFile(const FixedKeys &keys, const QByteArray &ciphertext) {
    QByteArray file(VaultMagic);
    file.append(static_cast<char>(VaultVersion));
    file.append(Int32ToBytesBE(VaultMinKdfIterations));
    file.append(keys.FSalt);
    file.append(keys.FIv);
    file.append(Int32ToBytesBE(static_cast<qint32>(ciphertext.size())));
    file.append(ciphertext);
    file.append(HmacSha256(keys.FMac, file));
    return file;
}

[[noreturn]] void Fail(const char *what, const QString &errorText) {
    std::fprintf(stderr, "%s (error text \"%s\")\n", what, qPrintable(errorText));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const FuzzInputFile input(QStringLiteral("vault.dat"));
    static const FixedKeys keys;
    if (size == 0)
        return -1; // no choice of what the input is
    const bool padded = (data[0] & 1) != 0;
    const QByteArray plaintext(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size) - 1);
    const QByteArray file = VaultFile(keys, Ciphertext(keys, padded, plaintext));

    QByteArray document;
    QString errorText;
    VaultLoadFailure failure = VaultLoadFailure::None;
    const bool loaded = LoadVaultBytes(
        input.Write(reinterpret_cast<const uint8_t *>(file.constData()), static_cast<size_t>(file.size())), Passphrase,
        document, errorText, &failure);
    if (loaded == !errorText.isEmpty())
        Fail("LoadVaultBytes gave an error text with success, or none with a failure", errorText);
    if (failure == VaultLoadFailure::MacMismatch)
        Fail("a vault with a matching MAC was refused as changed", errorText);
    // What comes out is what went in: the document itself, or the plaintext without a
    // padding that padding it again gives back whole.
    if (!padded && (!loaded || document != plaintext))
        Fail("a document did not come back as it was saved", errorText);
    if (padded && loaded && Pkcs7Pad(document, BlockSize) != plaintext)
        Fail("the padding removed is not the padding the plaintext had", errorText);
    if (!loaded)
        return 0;

    TEntryList entries;
    (void)LoadEntriesFromJson(entries, document);
    return 0;
}
