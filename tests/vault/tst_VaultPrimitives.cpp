// The vault's primitives against published vectors (RFC 4231, RFC 7914,
// NIST SP 800-38A) and against OpenSSL's own high-level functions, plus their
// refusals and edge cases.
#include "AppException.h"
#include "ReferenceCrypto.h"
#include "uVaultStore.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <limits>
#include <stdexcept>

namespace {

// Turns hex text into raw bytes. The tests compare results through toHex(), so a failed QCOMPARE
// prints both sides as readable hex instead of raw bytes.
QByteArray Hex(const char *hex) {
    return QByteArray::fromHex(hex);
}

// The sentinel RaisedMessage returns when the call ends normally. checkNtStatus expects it for its
// success rows, so it must differ from every message a row expects.
const QString NothingRaised = QStringLiteral("<nothing raised>");

// Runs the call and returns the AppException message it raised, or NothingRaised.
QString RaisedMessage(const std::function<void()> &call) {
    // Only AppException is caught here. Any other exception, such as std::out_of_range, leaves the
    // lambda and the test function, and the test fails outright rather than by a message mismatch.
    try {
        call();
    } catch (const AppException &failure) {
        return failure.Message();
    }
    return NothingRaised;
}

// A 32-byte AES-256 key. aesCbcMatchesOpenSslPadding takes its 16- and 24-byte prefixes for the
// AES-128 and AES-192 rows.
const QByteArray NistKey = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
// A 16-byte IV, one AES block. The refusal rows cut it to 15 bytes and extend it to 17 to make the
// encrypt and decrypt steps fail.
const QByteArray NistIv = Hex("000102030405060708090a0b0c0d0e0f");
// Four whole 16-byte blocks. Because the length is a multiple of 16, padding adds a full block of
// sixteen 0x10 bytes instead of topping up the last one.
const QByteArray NistPlaintext = Hex("6bc1bee22e409f96e93d7e117393172a"
                                     "ae2d8a571e03ac9c9eb76fac45af8e51"
                                     "30c81c46a35ce411e5fbc1191a0a52ef"
                                     "f69f2445df4f9b17ad2b417be66c3710");
// The ciphertext of exactly those four blocks, with no padding block. Decrypting it alone leaves a
// last block that fails the padding check, as one refusal row expects.
const QByteArray NistCiphertext = Hex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"
                                      "9cfc4e967edb808d679f777bc6702c7d"
                                      "39f23369a9d9bacfa530e26304231461"
                                      "b2eb05e2c39be9fcda6c19078c6a9d1b");

// Our AES functions pad, so the NIST ciphertext is followed by the encryption of
// one full padding block, chained from the last NIST block.
QByteArray NistCiphertextWithPaddingBlock() {
    // In CBC each block is chained from the previous ciphertext block, so the padding block's
    // chaining input is the last NIST ciphertext block.
    const QByteArray lastBlock = NistCiphertext.right(16);
    // Sixteen 0x10 bytes is the padding for a 64-byte input. Appending its chained encryption
    // gives the 80 bytes, 64 plus 16, that AesCbcEncrypt must produce.
    return NistCiphertext + ReferenceCrypto::CbcRaw(NistKey, lastBlock, QByteArray(16, '\x10'), true);
}

} // namespace

// Each slot ending in _data adds named rows, and its partner fetches them with QFETCH under the
// same column names and types, then checks one primitive per row.
class tst_VaultPrimitives : public QObject {
    Q_OBJECT

private slots:
    void hmacSha256_data();
    void hmacSha256();
    void sha256_data();
    void sha256();
    void pbkdf2MatchesPublishedVectors_data();
    void pbkdf2MatchesPublishedVectors();
    void pbkdf2MatchesOpenSsl_data();
    void pbkdf2MatchesOpenSsl();
    void pbkdf2CountsBelowTwoDeriveAsOne_data();
    void pbkdf2CountsBelowTwoDeriveAsOne();
    void pbkdf2NonPositiveKeyLengthGivesNothing();
    void aesCbcNistVectors();
    void aesCbcMatchesOpenSslPadding_data();
    void aesCbcMatchesOpenSslPadding();
    void aesCbcRefusals_data();
    void aesCbcRefusals();
    void pkcs7Pad_data();
    void pkcs7Pad();
    void pkcs7Unpad_data();
    void pkcs7Unpad();
    void constantTimeEquals_data();
    void constantTimeEquals();
    void int32BigEndian_data();
    void int32BigEndian();
    void readInt32OutsideBufferIsRangeError_data();
    void readInt32OutsideBufferIsRangeError();
    void concatBytes_data();
    void concatBytes();
    void checkNtStatus_data();
    void checkNtStatus();
    void fillRandomBytes();
    void vaultFileExists();
};

// The keys range from 4 bytes to 131, so they fall on both sides of SHA-256's 64-byte HMAC block.
// Shorter keys are zero-padded to the block, and the longer one is hashed first.
void tst_VaultPrimitives::hmacSha256_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("mac");

    // One key shared by two rows. At 131 bytes it is longer than the 64-byte block, so HMAC
    // replaces it with its 32-byte SHA-256 digest before use.
    const QByteArray longKey(131, '\xaa');
    QTest::newRow("RFC 4231 TC1") << QByteArray(20, '\x0b') << QByteArray("Hi There")
                                  << Hex("b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    QTest::newRow("RFC 4231 TC2 short key") << QByteArray("Jefe") << QByteArray("what do ya want for nothing?")
                                            << Hex("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    QTest::newRow("RFC 4231 TC4") << Hex("0102030405060708090a0b0c0d0e0f10111213141516171819") << QByteArray(50, '\xcd')
                                  << Hex("82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b");
    QTest::newRow("RFC 4231 TC6 key hashed first")
        << longKey << QByteArray("Test Using Larger Than Block-Size Key - Hash Key First")
        << Hex("60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
    QTest::newRow("RFC 4231 TC7 long key and data")
        << longKey
        << QByteArray("This is a test using a larger than block-size key and a larger than block-size data. The key "
                      "needs to be hashed before being used by the HMAC algorithm.")
        << Hex("9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2");
    // An empty key is zero-padded like any short key. It must give a MAC, not a refusal, and the
    // empty message is hashed as a zero-length input.
    QTest::newRow("empty key and data") << QByteArray() << QByteArray()
                                        << Hex("b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

void tst_VaultPrimitives::hmacSha256() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, mac);
    QCOMPARE(HmacSha256(key, data).toHex(), mac.toHex());
}

void tst_VaultPrimitives::sha256_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("digest");
    // After "abc", its 0x80 marker and the 8-byte length fit in one 64-byte block. The 56-byte
    // string needs two, because 56 + 1 + 8 = 65 bytes exceeds 64.
    QTest::newRow("FIPS 180-2 one block")
        << QByteArray("abc") << Hex("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    QTest::newRow("FIPS 180-2 two blocks") << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
                                           << Hex("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // Even empty input is padded to one full block before hashing.
    QTest::newRow("empty") << QByteArray() << Hex("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

void tst_VaultPrimitives::sha256() {
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, digest);
    QCOMPARE(Sha256(data).toHex(), digest.toHex());
}

// The 64-byte output is two 32-byte HMAC-SHA256 blocks, so both vectors exercise joining blocks.
// Their counts of 1 and 80000 test a single round against many.
void tst_VaultPrimitives::pbkdf2MatchesPublishedVectors_data() {
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("derived");

    QTest::newRow("RFC 7914 V1") << QByteArray("passwd") << QByteArray("salt") << 1
                                 << Hex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                                        "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    QTest::newRow("RFC 7914 V2") << QByteArray("Password") << QByteArray("NaCl") << 80000
                                 << Hex("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                                        "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
}

void tst_VaultPrimitives::pbkdf2MatchesPublishedVectors() {
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, derived);
    QCOMPARE(Pbkdf2Sha256(password, salt, iterations, 64).toHex(), derived.toHex());
}

// These rows are checked against the reference implementation rather than fixed vectors, so any
// key length or count can be used. For key length 33, two blocks are derived and the second is cut
// to 1 byte. For 100, four blocks are derived and the last keeps 4 bytes.
void tst_VaultPrimitives::pbkdf2MatchesOpenSsl_data() {
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<int>("keyLength");

    const QByteArray password("pass phrase");
    const QByteArray salt = Hex("000102030405060708090a0b0c0d0e0f");
    // Key lengths around the 32-byte block, and odd block counts, which take the single-block path.
    for (int keyLength : {1, 31, 32, 33, 64, 65, 96, 100})
        QTest::newRow(qPrintable(QStringLiteral("key length %1").arg(keyLength))) << password << salt << 7 << keyLength;
    // Two rounds is the smallest count that XORs a second HMAC output into each block. With one
    // round, that loop body never runs.
    QTest::newRow("two rounds") << password << salt << 2 << 64;
    // An empty password becomes a zero-length HMAC key. With an empty salt, each block's first
    // input is just its 4-byte big-endian index.
    QTest::newRow("empty password") << QByteArray() << salt << 5 << 64;
    QTest::newRow("empty salt") << password << QByteArray() << 5 << 64;
    // A 64-byte password exactly fills the HMAC block and is used as is. The 65-byte one below
    // must be hashed to 32 bytes first, so these two rows straddle that boundary.
    QTest::newRow("password of one block") << QByteArray(64, 'p') << salt << 5 << 64;
    QTest::newRow("password longer than a block") << QByteArray(65, 'p') << salt << 5 << 64;
    // The password is converted to UTF-8 before the call, so the primitive only sees bytes, here
    // multi-byte sequences.
    QTest::newRow("non-ASCII password") << QStringLiteral("пароль 密码").toUtf8() << salt << 5 << 64;
    // This is the count the vault header carries. The cast is needed because the column type is
    // int.
    QTest::newRow("vault parameters") << password << salt << int(VaultKdfIterations) << 64;
}

void tst_VaultPrimitives::pbkdf2MatchesOpenSsl() {
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(int, keyLength);
    QCOMPARE(Pbkdf2Sha256(password, salt, iterations, keyLength).toHex(),
             ReferenceCrypto::Pbkdf2(password, salt, iterations, keyLength).toHex());
}

// Zero, a negative count and the lowest qint32. The paired test expects each to derive exactly
// what a count of 1 derives.
void tst_VaultPrimitives::pbkdf2CountsBelowTwoDeriveAsOne_data() {
    QTest::addColumn<int>("iterations");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -120000;
    // The lowest qint32 cannot be negated within qint32. This row catches any arithmetic on the
    // count that would go wrong at that value.
    QTest::newRow("lowest") << std::numeric_limits<qint32>::min();
}

void tst_VaultPrimitives::pbkdf2CountsBelowTwoDeriveAsOne() {
    QFETCH(int, iterations);
    // The expected value comes from the same function with count 1. pbkdf2MatchesPublishedVectors
    // pins that count to a fixed vector, so this comparison stays anchored.
    QCOMPARE(Pbkdf2Sha256("passwd", "salt", iterations, 64).toHex(), Pbkdf2Sha256("passwd", "salt", 1, 64).toHex());
}

// Zero and negative key lengths must give an empty array, not an exception.
void tst_VaultPrimitives::pbkdf2NonPositiveKeyLengthGivesNothing() {
    QVERIFY(Pbkdf2Sha256("passwd", "salt", 1, 0).isEmpty());
    QVERIFY(Pbkdf2Sha256("passwd", "salt", 1, -32).isEmpty());
}

void tst_VaultPrimitives::aesCbcNistVectors() {
    // F.2.5: the NIST blocks come first, then our padding block.
    QCOMPARE(AesCbcEncrypt(NistKey, NistIv, NistPlaintext).toHex(), NistCiphertextWithPaddingBlock().toHex());
    // F.2.6: decryption gives the NIST plaintext once the padding block is removed.
    QCOMPARE(AesCbcDecrypt(NistKey, NistIv, NistCiphertextWithPaddingBlock()).toHex(), NistPlaintext.toHex());
}

// Rows around the 16-byte boundary: empty and 15 bytes give 16 bytes of ciphertext, 16 and 17
// bytes give 32, and the 40-byte key rows give 48.
void tst_VaultPrimitives::aesCbcMatchesOpenSslPadding_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plaintext");

    const QByteArray key256 = NistKey;
    QTest::newRow("empty plaintext gives one block") << key256 << QByteArray();
    QTest::newRow("15 bytes") << key256 << QByteArray(15, 'a');
    QTest::newRow("16 bytes gain a whole block") << key256 << QByteArray(16, 'a');
    QTest::newRow("17 bytes") << key256 << QByteArray(17, 'a');
    QTest::newRow("UTF-8 text") << key256 << QStringLiteral("[{\"Name\":\"почта 邮件\"}]").toUtf8();
    // Prefixes of the 32-byte key give the AES-128 and AES-192 variants, so all three AES key
    // sizes are checked against the reference.
    QTest::newRow("AES-128 key") << key256.first(16) << QByteArray(40, 'b');
    QTest::newRow("AES-192 key") << key256.first(24) << QByteArray(40, 'b');
}

void tst_VaultPrimitives::aesCbcMatchesOpenSslPadding() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plaintext);
    // Kept to confirm at the end that the shared NistIv constant, reused by later rows, is
    // unchanged after both calls.
    const QByteArray ivBefore = NistIv;
    const QByteArray ciphertext = AesCbcEncrypt(key, NistIv, plaintext);
    // The padded length rounds up to the next multiple of 16 and always grows. For example, 17
    // bytes gives (17 / 16 + 1) * 16 = 32.
    QCOMPARE(ciphertext.size(), (plaintext.size() / 16 + 1) * 16);
    QCOMPARE(ciphertext.toHex(), ReferenceCrypto::CbcPadded(key, NistIv, plaintext).toHex());
    // The round trip must restore the exact plaintext, with the padding removed.
    QCOMPARE(AesCbcDecrypt(key, NistIv, ciphertext), plaintext);
    QCOMPARE(NistIv, ivBefore);
}

// The expected column holds regular expressions, because the numeric status in the message is not
// pinned.
void tst_VaultPrimitives::aesCbcRefusals_data() {
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("iv");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected"); // a pattern for the whole message

    // Matches one to eight uppercase hex digits in escaped parentheses, then a dot. Rows thus
    // check which step failed without depending on a particular status value.
    const QString code = QStringLiteral(" failed \\(0x[0-9A-F]{1,8}\\)\\.");
    // 20 bytes is not an AES key size (16, 24 or 32), so the expected failure is at key creation,
    // before any data is touched.
    QTest::newRow("encrypt, 20-byte key")
        << true << QByteArray(20, 'k') << NistIv << QByteArray("x") << "BCryptGenerateSymmetricKey" + code;
    QTest::newRow("decrypt, empty key") << false << QByteArray() << NistIv << QByteArray(16, 'c')
                                        << "BCryptGenerateSymmetricKey" + code;
    // The key is valid here, so a 15-byte IV gets past key creation and the failure must name the
    // encrypt step.
    QTest::newRow("encrypt, 15-byte IV") << true << NistKey << NistIv.first(15) << QByteArray("x")
                                         << "BCryptEncrypt" + code;
    QTest::newRow("decrypt, 17-byte IV") << false << NistKey << NistIv + "!" << NistCiphertext
                                         << "BCryptDecrypt" + code;
    // 15 bytes is not a whole number of cipher blocks, so the decrypt step itself is expected to
    // fail.
    QTest::newRow("decrypt, partial block")
        << false << NistKey << NistIv << NistCiphertext.first(15) << "BCryptDecrypt" + code;
    // With empty input, the expected message is the padding-length refusal, not a decrypt-step
    // failure.
    QTest::newRow("decrypt, nothing") << false << NistKey << NistIv << QByteArray()
                                      << QStringLiteral("Invalid padded data length\\.");
    // The last NIST plaintext byte is 0x10, but the 15 before it are not.
    QTest::newRow("decrypt, NIST blocks without padding")
        << false << NistKey << NistIv << NistCiphertext << QStringLiteral("Invalid PKCS7 padding bytes\\.");
}

void tst_VaultPrimitives::aesCbcRefusals() {
    QFETCH(bool, encrypt);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, iv);
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    const QString message = RaisedMessage([&] {
        if (encrypt)
            (void)AesCbcEncrypt(key, iv, input);
        else
            (void)AesCbcDecrypt(key, iv, input);
    });
    // anchoredPattern requires the whole message to match, so extra text fails the row. The actual
    // message is printed when it does.
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(expected)).match(message).hasMatch(),
             qPrintable(message));
}

// The pad byte is 16 minus the length mod 16. For 17 bytes that is 16 - 1 = 15, so fifteen 0x0f
// bytes follow. A length that is a multiple of 16 gets a whole block of 0x10.
void tst_VaultPrimitives::pkcs7Pad_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("padded");

    QTest::newRow("empty gains a block") << QByteArray() << QByteArray(16, '\x10');
    QTest::newRow("one byte") << QByteArray("a") << QByteArray("a") + QByteArray(15, '\x0f');
    QTest::newRow("15 bytes") << QByteArray(15, 'a') << QByteArray(15, 'a') + QByteArray(1, '\x01');
    QTest::newRow("16 bytes gain a block") << QByteArray(16, 'a') << QByteArray(16, 'a') + QByteArray(16, '\x10');
    QTest::newRow("17 bytes") << QByteArray(17, 'a') << QByteArray(17, 'a') + QByteArray(15, '\x0f');
}

void tst_VaultPrimitives::pkcs7Pad() {
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, padded);
    QCOMPARE(Pkcs7Pad(data, 16).toHex(), padded.toHex());
}

// The row helpers push values in column order: data, raises, unpadded, message. Refused rows need
// an exact message; the others need an exact result.
void tst_VaultPrimitives::pkcs7Unpad_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("raises");
    QTest::addColumn<QByteArray>("unpadded");
    QTest::addColumn<QString>("message");

    const QByteArray thirteen(13, 'a');
    const auto refused = [](const char *name, const QByteArray &data, const char *message) {
        QTest::newRow(name) << data << true << QByteArray() << QString::fromLatin1(message);
    };
    const auto unpadded = [](const char *name, const QByteArray &data, const QByteArray &result) {
        QTest::newRow(name) << data << false << result << QString();
    };
    // The length must be a nonzero multiple of 16. Empty, 15 and 17 bytes fail with the same
    // length message.
    refused("empty", QByteArray(), "Invalid padded data length.");
    refused("15 bytes", QByteArray(15, '\x01'), "Invalid padded data length.");
    refused("17 bytes", QByteArray(17, '\x01'), "Invalid padded data length.");
    // A last byte of 0, or above the block size of 16, cannot be a pad count. These rows get the
    // value message, not the bytes message.
    refused("ends in 0", QByteArray(15, 'a') + '\0', "Invalid PKCS7 padding.");
    refused("ends in 17", QByteArray(15, 'a') + '\x11', "Invalid PKCS7 padding.");
    // The length is checked before the last byte.
    refused("17 bytes ending in 0", QByteArray(16, 'a') + '\0', "Invalid padded data length.");
    // The last byte 4 requires the last four bytes all to be 4. Here the bytes before it are 3, 3
    // and 'a', so the bytes check fails.
    refused("ends in 3, 3, 4", thirteen + "\x03\x03\x04", "Invalid PKCS7 padding bytes.");
    // The last byte is 3, so only the last three bytes are checked and removed. The 0x04 before
    // them stays: 16 - 3 = 13 bytes remain, twelve 'a' and 0x04.
    unpadded("ends in 4, 3, 3, 3", QByteArray(12, 'a') + "\x04\x03\x03\x03", QByteArray(12, 'a') + '\x04');
    unpadded("ends in 3, 3, 3", thirteen + "\x03\x03\x03", thirteen);
    // A whole block of 0x10 unpads to nothing.
    unpadded("whole block of 16", QByteArray(16, '\x10'), QByteArray());
    unpadded("two blocks, last all 16", QByteArray(16, 'b') + QByteArray(16, '\x10'), QByteArray(16, 'b'));
    // A last byte of 16 requires all 16 bytes to be 16, which the 'a' bytes fail.
    refused("16 in the last byte only", QByteArray(15, 'a') + '\x10', "Invalid PKCS7 padding bytes.");
}

void tst_VaultPrimitives::pkcs7Unpad() {
    QFETCH(QByteArray, data);
    QFETCH(bool, raises);
    QFETCH(QByteArray, unpadded);
    QFETCH(QString, message);
    if (raises)
        QCOMPARE(RaisedMessage([&] { (void)Pkcs7Unpad(data, 16); }), message);
    else
        QCOMPARE(Pkcs7Unpad(data, 16).toHex(), unpadded.toHex());
}

// Lengths that differ must compare unequal, including where one input is a prefix of the other.
// Rows differing only in the first or only in the last byte make sure every position is compared.
void tst_VaultPrimitives::constantTimeEquals_data() {
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("equal");

    QByteArray lastDiffers(32, 'm');
    lastDiffers[31] = 'n';
    QByteArray firstDiffers(32, 'm');
    firstDiffers[0] = 'n';
    QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
    QTest::newRow("equal 32 bytes") << QByteArray(32, 'm') << QByteArray(32, 'm') << true;
    QTest::newRow("lengths 31 and 32") << QByteArray(31, 'm') << QByteArray(32, 'm') << false;
    QTest::newRow("prefix of the other") << QByteArray(32, 'm') << QByteArray(33, 'm') << false;
    QTest::newRow("last byte differs") << QByteArray(32, 'm') << lastDiffers << false;
    QTest::newRow("first byte differs") << QByteArray(32, 'm') << firstDiffers << false;
}

void tst_VaultPrimitives::constantTimeEquals() {
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, equal);
    QCOMPARE(ConstantTimeEquals(a, b), equal);
    // Both argument orders are checked, so a length mismatch gives the same answer whichever side
    // is longer.
    QCOMPARE(ConstantTimeEquals(b, a), equal);
}

// Negative values are written in two's complement: -1 becomes ffffffff and the lowest qint32
// becomes 80000000. The byte-order row puts the most significant byte first.
void tst_VaultPrimitives::int32BigEndian_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("zero") << 0 << Hex("00000000");
    QTest::newRow("vault iteration count") << 120000 << Hex("0001d4c0");
    QTest::newRow("minus one") << -1 << Hex("ffffffff");
    QTest::newRow("minus two to the 31") << std::numeric_limits<qint32>::min() << Hex("80000000");
    QTest::newRow("two to the 31 minus one") << std::numeric_limits<qint32>::max() << Hex("7fffffff");
    QTest::newRow("byte order") << 0x01020304 << Hex("01020304");
}

void tst_VaultPrimitives::int32BigEndian() {
    QFETCH(int, value);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Int32ToBytesBE(value).toHex(), bytes.toHex());
    // Read back from inside a larger buffer, at an offset.
    QCOMPARE(ReadInt32BE("ab" + bytes + "cd", 2), value);
}

void tst_VaultPrimitives::readInt32OutsideBufferIsRangeError_data() {
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<qsizetype>("offset");

    // Reading four bytes at offset 3 of a 6-byte buffer would need index 6, one past the end.
    QTest::newRow("last byte missing") << QByteArray(6, 'x') << qsizetype(3);
    QTest::newRow("negative offset") << QByteArray(6, 'x') << qsizetype(-1);
    QTest::newRow("empty buffer") << QByteArray() << qsizetype(0);
}

void tst_VaultPrimitives::readInt32OutsideBufferIsRangeError() {
    QFETCH(QByteArray, buffer);
    QFETCH(qsizetype, offset);
    // These reads must throw std::out_of_range specifically, not AppException, so RaisedMessage is
    // not used here.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, (void)ReadInt32BE(buffer, offset));
}

void tst_VaultPrimitives::concatBytes_data() {
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<QByteArray>("joined");

    QTest::newRow("both empty") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("second empty") << QByteArray("ab") << QByteArray() << QByteArray("ab");
    QTest::newRow("first empty") << QByteArray() << QByteArray("cd") << QByteArray("cd");
    // The length arguments keep the embedded zero bytes. Without them, construction would stop at
    // the first '\0'.
    QTest::newRow("with zero bytes") << QByteArray("a\0b", 3) << QByteArray("\0c", 2) << QByteArray("a\0b\0c", 5);
}

void tst_VaultPrimitives::concatBytes() {
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(QByteArray, joined);
    QCOMPARE(ConcatBytes(a, b), joined);
}

// Zero and positive statuses are success; negative ones raise. The message prints the status's 32
// bits as uppercase hex, so -1 shows as 0xFFFFFFFF and the lowest qint32 as 0x80000000.
void tst_VaultPrimitives::checkNtStatus_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("raises");
    QTest::addColumn<QString>("message");

    QTest::newRow("success") << 0 << "BCryptEncrypt" << false << QString();
    QTest::newRow("positive is success") << 0x103 << "BCryptEncrypt" << false << QString();
    QTest::newRow("minus one") << -1 << "BCryptDecrypt" << true << "BCryptDecrypt failed (0xFFFFFFFF).";
    // The cast wraps this value to a negative int, which is why the row expects a failure.
    QTest::newRow("invalid parameter") << int(0xC000000D) << "BCryptGetProperty(ObjectLength)" << true
                                       << "BCryptGetProperty(ObjectLength) failed (0xC000000D).";
    QTest::newRow("lowest") << std::numeric_limits<qint32>::min() << "BCryptSetProperty" << true
                            << "BCryptSetProperty failed (0x80000000).";
}

void tst_VaultPrimitives::checkNtStatus() {
    QFETCH(int, status);
    QFETCH(QString, step);
    QFETCH(bool, raises);
    QFETCH(QString, message);
    const QString raised = RaisedMessage([&] { CheckNtStatus(status, step); });
    // For rows that must not raise, the expected text is the NothingRaised sentinel, not the empty
    // message column.
    QCOMPARE(raised, raises ? message : NothingRaised);
}

// An empty buffer must stay empty. Then two 32-byte buffers must be filled and differ; a chance
// match of 32 random bytes is negligible.
void tst_VaultPrimitives::fillRandomBytes() {
    QByteArray empty;
    FillRandomBytes(empty);
    QVERIFY(empty.isEmpty());

    // Both buffers start zeroed, so a call that writes nothing fails the checks below.
    QByteArray first(32, '\0');
    QByteArray second(32, '\0');
    FillRandomBytes(first);
    FillRandomBytes(second);
    QCOMPARE(first.size(), 32);
    QVERIFY(first != QByteArray(32, '\0'));
    QVERIFY(first != second);
}

// A regular file and a symbolic link to one both count as existing. A dangling link and a
// directory do not.
void tst_VaultPrimitives::vaultFileExists() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath("vault.dat");
    QVERIFY(!VaultFileExists(file));
    QFile create(file);
    QVERIFY(create.open(QIODevice::WriteOnly));
    create.close();
    QVERIFY(VaultFileExists(file));

    QVERIFY(QFile::link(file, folder.filePath("link.dat")));
    QVERIFY(VaultFileExists(folder.filePath("link.dat")));
    // The link's target is never created, so the link dangles.
    QVERIFY(QFile::link(folder.filePath("missing.dat"), folder.filePath("dangling.dat")));
    QVERIFY(!VaultFileExists(folder.filePath("dangling.dat")));
    // The folder path exists but is a directory, and the function must return false for it.
    QVERIFY(!VaultFileExists(folder.path()));
}

// This macro runs the tests without a GUI application. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_VaultPrimitives)
#include "tst_VaultPrimitives.moc"
