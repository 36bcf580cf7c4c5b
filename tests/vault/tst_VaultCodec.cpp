// The vault file codec: the byte layout, every refusal in its order, tampering,
// other writers' iteration counts, and text that must survive a round trip.
#include "ReferenceCrypto.h"
#include "TestFiles.h"
#include "uVaultStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <QtEndian>

namespace {

// One load's outcome: success, the document as text, the error message, and the failure kind.
struct LoadResult {
    bool FOk = false;
    QString FJson;
    QString FError;
    VaultLoadFailure FFailure = VaultLoadFailure::None;
};

// Presets FError and FFailure to stale values, so the tests can see whether LoadVaultBytes
// overwrites them. FJson comes from the loaded bytes only on success and is empty otherwise.
LoadResult Load(const QString &path, const QString &passphrase) {
    LoadResult result;
    result.FJson = QStringLiteral("stale");
    result.FError = QStringLiteral("stale");
    result.FFailure = VaultLoadFailure::MacMismatch;
    QByteArray document;
    result.FOk = LoadVaultBytes(path, passphrase, document, result.FError, &result.FFailure);
    result.FJson = result.FOk ? QString::fromUtf8(document) : QString();
    return result;
}

const QString MacFailure = QStringLiteral("Wrong master password or vault modified.");

// Only the MAC check may read as a wrong passphrase; every other refusal names a file
// that no passphrase opens.
VaultLoadFailure FailureFor(const QString &message) {
    // The refusal and tampering tests compare FFailure with this, so each message fixes which
    // failure kind is expected.
    return message == MacFailure ? VaultLoadFailure::MacMismatch : VaultLoadFailure::Unreadable;
}

// Returns a copy with a big-endian integer written at offset, the way header fields are stored.
// The tests use offset 5 for the count and 41 for the ciphertext length.
QByteArray WithInt32At(QByteArray bytes, int offset, qint32 value) {
    qToBigEndian(value, bytes.data() + offset);
    return bytes;
}

QByteArray WithByteAt(QByteArray bytes, int offset, char value) {
    bytes[offset] = value;
    return bytes;
}

// The same passphrase ForgedVault writes with by default, so forged files open with it.
const QString Passphrase = ForgedVault().FPassphrase;

// The document whose vault file the tampering test changes byte by byte.
const QString TamperedDocument = QStringLiteral("[{\"Name\":\"mail\",\"Login\":\"me\",\"Password\":\"секрет\","
                                                "\"UpdatedAt\":\"2024-01-02 10:20\"}]");
// PKCS#7 adds 1 to 16 bytes, so the ciphertext is the UTF-8 length rounded up to the next multiple
// of 16. Text that is already whole blocks gains a full block. The tampering rows place the MAC at
// 45 plus this size.
const int TamperedCiphertextSize = (int(TamperedDocument.toUtf8().size()) / 16 + 1) * 16;

} // namespace

// init runs before every test function. Each one gets a fresh temporary folder and vault path, and
// replacing FFolder deletes the previous folder.
class tst_VaultCodec : public QObject {
    Q_OBJECT

private slots:
    void init();
    void missingFileIsFirstRun();
    void emptyDocumentLayout();
    void roundTrip_data();
    void roundTrip();
    void storedBytesComeBackExactly_data();
    void storedBytesComeBackExactly();
    void everySaveUsesFreshSaltAndIv();
    void fileDigestIsOfTheBytesOnDisk();
    void otherWritersIterationCountLoads_data();
    void otherWritersIterationCountLoads();
    void refusals_data();
    void refusals();
    void anyChangedByteIsRefused_data();
    void anyChangedByteIsRefused();
    void ciphertextOfPartialBlockIsRefused();
    void readErrorIsUnreadable();

private:
    std::unique_ptr<QTemporaryDir> FFolder;
    QString FVaultPath;
};

void tst_VaultCodec::init() {
    FFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(FFolder->isValid());
    FVaultPath = FFolder->filePath("vault.dat");
}

// A missing file loads as the empty document "[]" with no error and no failure. The load creates
// no file.
void tst_VaultCodec::missingFileIsFirstRun() {
    const LoadResult loaded = Load(FVaultPath, Passphrase);
    QVERIFY(loaded.FOk);
    QCOMPARE(loaded.FJson, QStringLiteral("[]"));
    QCOMPARE(loaded.FError, QString());
    QCOMPARE(loaded.FFailure, VaultLoadFailure::None);
    QVERIFY(!QFile::exists(FVaultPath));
}

// 93 bytes is the 45-byte header, 16 bytes of ciphertext for "[]" padded to one block, and the
// 32-byte MAC. The count stored at offset 5 is 120000, the value the derivation below uses.
void tst_VaultCodec::emptyDocumentLayout() {
    QString error = QStringLiteral("stale");
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, "[]", error));
    QCOMPARE(error, QString());

    const QByteArray bytes = ReadAll(FVaultPath);
    QCOMPARE(bytes.size(), 93);
    QCOMPARE(bytes.first(4), QByteArray("KHV2"));
    QCOMPARE(quint8(bytes[4]), quint8(2));
    QCOMPARE(bytes.sliced(5, 4).toHex(), QByteArray("0001d4c0"));  // 0, 1, 212, 192
    QCOMPARE(bytes.sliced(41, 4).toHex(), QByteArray("00000010")); // 0, 0, 0, 16

    // Recompute keys, MAC and plaintext independently from the stored salt and IV.
    const QByteArray salt = bytes.sliced(9, 16);
    const QByteArray iv = bytes.sliced(25, 16);
    const QByteArray derived = ReferenceCrypto::Pbkdf2(Passphrase.toUtf8(), salt, 120000, 64);
    // The MAC covers the first 61 bytes, the header and ciphertext together, and is keyed with the
    // second half of the 64 derived bytes.
    QCOMPARE(bytes.sliced(61).toHex(), ReferenceCrypto::Hmac(derived.sliced(32), bytes.first(61)).toHex());
    // Decrypting with padding off and comparing with Pkcs7("[]") also checks the padding bytes the
    // saver wrote.
    QCOMPARE(ReferenceCrypto::CbcRaw(derived.first(32), iv, bytes.sliced(45, 16), false), ReferenceCrypto::Pkcs7("[]"));

    const LoadResult loaded = Load(FVaultPath, Passphrase);
    QVERIFY(loaded.FOk);
    QCOMPARE(loaded.FJson, QStringLiteral("[]"));
}

// Round trips for scripts from ASCII to beyond the BMP, a non-ASCII or empty passphrase, and text
// sizes that land on and off block boundaries.
void tst_VaultCodec::roundTrip_data() {
    QTest::addColumn<QString>("passphrase");
    QTest::addColumn<QString>("json");

    const QString entry = QStringLiteral("[{\"Name\":\"%1\",\"Login\":\"me\",\"Password\":\"%2\",\"UpdatedAt\":\"\"}]");
    QTest::newRow("ASCII") << Passphrase << entry.arg("mail", "secret");
    QTest::newRow("Cyrillic") << Passphrase << entry.arg(QStringLiteral("Почта"), QStringLiteral("пароль"));
    QTest::newRow("CJK") << Passphrase << entry.arg(QStringLiteral("邮件"), QStringLiteral("パスワード"));
    QTest::newRow("outside the BMP") << Passphrase << entry.arg(QStringLiteral("🔑"), QStringLiteral("𝒳"));
    QTest::newRow("non-ASCII passphrase") << QStringLiteral("пароль 密码 🔑") << entry.arg("mail", "secret");
    QTest::newRow("empty passphrase") << QString() << entry.arg("mail", "secret");
    // Empty text still produces one block, all of it padding.
    QTest::newRow("empty text") << Passphrase << QString();
    // 32 bytes is exactly two blocks, so padding adds a third.
    QTest::newRow("text of whole blocks") << Passphrase << QString(32, 'x');
    // 20000 ASCII characters plus 5000 CJK characters of 3 UTF-8 bytes each.
    QTest::newRow("long text") << Passphrase << entry.arg(QString(20000, 'n'), QString(5000, QChar(0x4E2D)));
}

void tst_VaultCodec::roundTrip() {
    QFETCH(QString, passphrase);
    QFETCH(QString, json);
    QString error;
    QVERIFY(SaveVaultBytes(FVaultPath, passphrase, json.toUtf8(), error));
    // 77 is the 45-byte header plus the 32-byte MAC. The rest is the padded ciphertext: for
    // example, 32 bytes of text give 77 + 48 = 125.
    QCOMPARE(ReadAll(FVaultPath).size(), 77 + (json.toUtf8().size() / 16 + 1) * 16);

    const LoadResult loaded = Load(FVaultPath, passphrase);
    QVERIFY2(loaded.FOk, qPrintable(loaded.FError));
    QCOMPARE(loaded.FJson, json);
    QCOMPARE(loaded.FError, QString());
}

// Byte strings that a decode-and-encode round would change: a byte-order mark, invalid UTF-8
// sequences, and embedded NULs.
void tst_VaultCodec::storedBytesComeBackExactly_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::newRow("byte-order mark, line break") << QByteArray("\xEF\xBB\xBF[]\n");
    QTest::newRow("not UTF-8") << QByteArray("[\"\xFF\xC3\x28\xED\xA0\x80\"]");
    QTest::newRow("NUL bytes") << QByteArray("a\0b\0", 4);
}

void tst_VaultCodec::storedBytesComeBackExactly() {
    // The byte calls neither decode nor re-encode; the text calls decode what they give.
    QFETCH(QByteArray, document);
    QString error;
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, document, error));
    QByteArray loaded = "stale";
    QVERIFY(LoadVaultBytes(FVaultPath, Passphrase, loaded, error));
    QCOMPARE(loaded, document);
    // Load decodes with fromUtf8, so its text matches fromUtf8 of the stored bytes even where they
    // aren't valid UTF-8.
    QCOMPARE(Load(FVaultPath, Passphrase).FJson, QString::fromUtf8(document));

    // A failed byte load clears the output buffer rather than leaving the earlier document in it.
    QVERIFY(!LoadVaultBytes(FVaultPath, QStringLiteral("wrong"), loaded, error));
    QCOMPARE(loaded, QByteArray());
    QCOMPARE(error, QStringLiteral("Wrong master password or vault modified."));
}

// Two saves of the same document must differ in salt, IV, ciphertext and MAC. Each saved file must
// still load.
void tst_VaultCodec::everySaveUsesFreshSaltAndIv() {
    QString error;
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, "[]", error));
    const QByteArray first = ReadAll(FVaultPath);
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, "[]", error));
    const QByteArray second = ReadAll(FVaultPath);

    QVERIFY(first.sliced(9, 16) != second.sliced(9, 16));   // salt
    QVERIFY(first.sliced(25, 16) != second.sliced(25, 16)); // IV
    QVERIFY(first.sliced(45) != second.sliced(45));         // ciphertext and MAC
    // Each save is written back before loading, so the first file, already overwritten on disk, is
    // also shown to open.
    for (const QByteArray &bytes : {first, second}) {
        QVERIFY(WriteAll(FVaultPath, bytes));
        QCOMPARE(Load(FVaultPath, Passphrase).FJson, QStringLiteral("[]"));
    }
}

void tst_VaultCodec::fileDigestIsOfTheBytesOnDisk() {
    // A save and an open tell the file's digest without a second read of it.
    QString error;
    QByteArray saved;
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, "[]", error, &saved));
    const QByteArray onDisk = QCryptographicHash::hash(ReadAll(FVaultPath), QCryptographicHash::Sha256);
    QCOMPARE(saved.toHex(), onDisk.toHex());
    QByteArray document;
    QByteArray read;
    QVERIFY(LoadVaultBytes(FVaultPath, Passphrase, document, error, nullptr, &read));
    QCOMPARE(read.toHex(), onDisk.toHex());

    // A refused save reports no digest.
    QByteArray refused = "untouched";
    // The folder "missing" does not exist inside the fresh temporary folder, so the save fails.
    QVERIFY(!SaveVaultBytes(FFolder->filePath("missing/vault.dat"), Passphrase, "[]", error, &refused));
    QCOMPARE(refused, QByteArray("untouched"));
}

// Files written with counts other than the program's own: 1, 1000 and 200000. The loader must take
// the count from the header.
void tst_VaultCodec::otherWritersIterationCountLoads_data() {
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QString>("passphrase");

    QTest::newRow("one") << 1 << Passphrase;
    QTest::newRow("1000") << 1000 << Passphrase;
    QTest::newRow("200000") << 200000 << Passphrase;
    // ForgedVault derives from the passphrase's UTF-8 bytes, so this loads only if the loader uses
    // the same bytes.
    QTest::newRow("passphrase enters as UTF-8") << 1000 << QStringLiteral("пароль 密码");
}

void tst_VaultCodec::otherWritersIterationCountLoads() {
    QFETCH(int, iterations);
    QFETCH(QString, passphrase);
    ForgedVault forged;
    forged.FIterations = iterations;
    forged.FPassphrase = passphrase;
    const QString json = QStringLiteral("[{\"Name\":\"Почта\"}]");
    QVERIFY(WriteAll(FVaultPath, forged.FileFor(json)));

    const LoadResult loaded = Load(FVaultPath, passphrase);
    QVERIFY2(loaded.FOk, qPrintable(loaded.FError));
    QCOMPARE(loaded.FJson, json);

    // The next save writes the program's own count.
    QString error;
    QVERIFY(SaveVaultBytes(FVaultPath, passphrase, loaded.FJson.toUtf8(), error));
    // After the load and the next save, the stored count at offset 5 is VaultKdfIterations,
    // whatever the loaded file held.
    QCOMPARE(ReadInt32BE(ReadAll(FVaultPath), 5), VaultKdfIterations);
    QCOMPARE(Load(FVaultPath, passphrase).FJson, json);
}

// Each row names the message a damaged file must produce. The rows named "X before Y" break two
// things at once and expect X's message, which pins the order of the checks.
void tst_VaultCodec::refusals_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("passphrase");
    QTest::addColumn<QString>("message");

    const ForgedVault forged;
    const QByteArray valid = forged.FileFor(QStringLiteral("[]")); // 93 bytes
    // The first 77 bytes, header plus MAC with no ciphertext, are enough to get past the size
    // check. 76 bytes are not.
    const QByteArray minimal = valid.first(77);
    const QString wrong = QStringLiteral("wrong passphrase");
    const QString tooSmall = QStringLiteral("Vault file is too small.");
    const QString format = QStringLiteral("Unsupported vault format.");
    const QString version = QStringLiteral("Unsupported vault version.");
    const QString length = QStringLiteral("Vault file length mismatch.");
    const QString count = QStringLiteral("Unsupported vault iteration count.");
    const QString mac = MacFailure;

    QTest::newRow("empty file") << QByteArray() << Passphrase << tooSmall;
    QTest::newRow("76 bytes") << valid.first(76) << Passphrase << tooSmall;
    // 76 bytes with a wrong magic still report "too small", so the size is checked before the
    // magic.
    QTest::newRow("too small before magic") << QByteArray(76, 'x') << Passphrase << tooSmall;
    QTest::newRow("77 bytes of another format") << "KHV1" + minimal.sliced(4) << Passphrase << format;
    QTest::newRow("magic is case-sensitive") << "khv2" + valid.sliced(4) << Passphrase << format;
    QTest::newRow("magic before version") << WithByteAt("XXXX" + valid.sliced(4), 4, '\1') << Passphrase << format;
    QTest::newRow("version 1") << WithByteAt(valid, 4, '\1') << Passphrase << version;
    // The version is the byte value 2, not the character '2'.
    QTest::newRow("version is the digit 2") << WithByteAt(valid, 4, '2') << Passphrase << version;
    QTest::newRow("version before length") << WithByteAt(valid + "!", 4, '\3') << Passphrase << version;
    QTest::newRow("one byte appended") << valid + '\0' << Passphrase << length;
    QTest::newRow("one byte removed") << valid.chopped(1) << Passphrase << length;
    // A stored length of -16, INT32_MAX or INT32_MIN disagrees with the actual file size. 45 +
    // INT32_MAX + 32 would not fit in 32 bits, and that case still reads as a length mismatch.
    QTest::newRow("negative stored length") << WithInt32At(valid, 41, -16) << Passphrase << length;
    QTest::newRow("stored length overflows 32 bits")
        << WithInt32At(valid, 41, std::numeric_limits<qint32>::max()) << Passphrase << length;
    QTest::newRow("lowest stored length")
        << WithInt32At(valid, 41, std::numeric_limits<qint32>::min()) << Passphrase << length;
    // An extra byte with a wrong passphrase reports the length, so the length is checked before
    // any MAC is computed.
    QTest::newRow("length before MAC") << valid + '\0' << wrong << length;
    // 10,000,001 is refused as the count, with no key derived.
    QTest::newRow("iteration count above the limit") << WithInt32At(valid, 5, 10'000'001) << Passphrase << count;
    QTest::newRow("largest iteration count")
        << WithInt32At(valid, 5, std::numeric_limits<qint32>::max()) << Passphrase << count;
    QTest::newRow("length before iteration count") << WithInt32At(valid + '\0', 5, 10'000'001) << Passphrase << length;
    QTest::newRow("iteration count before MAC") << WithInt32At(valid, 5, 10'000'001) << wrong << count;
    // No round is no derivation: such a header is damaged, even under a matching MAC.
    for (const qint32 iterations : {0, -7}) {
        ForgedVault noRounds;
        noRounds.FIterations = iterations;
        // addRow formats the count into the row name, giving one row for 0 and one for -7.
        QTest::addRow("iteration count %d, MAC matching", iterations)
            << noRounds.FileFor(QStringLiteral("[]")) << Passphrase << count;
    }
    QTest::newRow("lowest iteration count")
        << WithInt32At(valid, 5, std::numeric_limits<qint32>::min()) << Passphrase << count;
    QTest::newRow("length before a zero iteration count") << WithInt32At(valid + '\0', 5, 0) << Passphrase << length;
    QTest::newRow("wrong passphrase") << valid << wrong << mac;
    // An empty passphrase gets no message of its own. It is simply a wrong one.
    QTest::newRow("empty passphrase is just wrong") << valid << QString() << mac;
    // Well-formed files with a matching MAC whose content fails after decryption.
    QTest::newRow("empty ciphertext") << forged.FileWith(QByteArray()) << Passphrase << "Invalid padded data length.";
    // A last byte of 0 or 17 lies outside the 1 to 16 a padding count can be.
    QTest::newRow("padding byte 0") << forged.FileWith(forged.Encrypt(QByteArray(15, '[') + '\0')) << Passphrase
                                    << "Invalid PKCS7 padding.";
    QTest::newRow("padding byte 17") << forged.FileWith(forged.Encrypt(QByteArray(15, '[') + '\x11')) << Passphrase
                                     << "Invalid PKCS7 padding.";
    // The last byte claims 3 padding bytes, but the three bytes are 3, 4, 3.
    QTest::newRow("padding bytes differ") << forged.FileWith(forged.Encrypt(QByteArray(13, '[') + "\3\4\3"))
                                          << Passphrase << "Invalid PKCS7 padding bytes.";
}

// Beyond the message, a refusal must map to its failure kind, where only the MAC message means
// MacMismatch, and must leave the text empty.
void tst_VaultCodec::refusals() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, passphrase);
    QFETCH(QString, message);
    QVERIFY(WriteAll(FVaultPath, bytes));
    const LoadResult loaded = Load(FVaultPath, passphrase);
    QVERIFY(!loaded.FOk);
    QCOMPARE(loaded.FError, message);
    QCOMPARE(loaded.FFailure, FailureFor(message));
    QCOMPARE(loaded.FJson, QString());
}

// Every byte from first to last inclusive is XORed with mask, one at a time, and each change must
// be refused with the row's message.
void tst_VaultCodec::anyChangedByteIsRefused_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("message");

    const QString mac = MacFailure;
    // The MAC starts right after the 45-byte header and the padded ciphertext.
    const int macStart = 45 + TamperedCiphertextSize;
    QTest::newRow("magic") << 0 << 3 << 0x01 << "Unsupported vault format.";
    QTest::newRow("version") << 4 << 4 << 0x01 << "Unsupported vault version.";
    QTest::newRow("version, high bit") << 4 << 4 << 0x80 << "Unsupported vault version.";
    // 1000 becomes 0x010003E8, far above the limit.
    QTest::newRow("iteration count, top byte") << 5 << 5 << 0x01 << "Unsupported vault iteration count.";
    // A negative count is refused before anything is derived.
    QTest::newRow("iteration count, sign bit") << 5 << 5 << 0x80 << "Unsupported vault iteration count.";
    // Flipping bit 0 of the lower count bytes turns 1000 into 1001, 744 or 66536. These stay
    // accepted counts, so a key is derived and the MAC then fails.
    QTest::newRow("iteration count, lower bytes") << 6 << 8 << 0x01 << mac;
    QTest::newRow("salt") << 9 << 24 << 0x01 << mac;
    QTest::newRow("IV") << 25 << 40 << 0x01 << mac;
    QTest::newRow("ciphertext length") << 41 << 44 << 0x01 << "Vault file length mismatch.";
    QTest::newRow("ciphertext length, high bit") << 41 << 44 << 0x80 << "Vault file length mismatch.";
    // Even flips in the last block, which would spoil the padding, report the MAC message. The MAC
    // is checked before decryption.
    QTest::newRow("ciphertext") << 45 << macStart - 1 << 0x01 << mac;
    QTest::newRow("ciphertext, high bit") << 45 << macStart - 1 << 0x80 << mac;
    QTest::newRow("MAC") << macStart << macStart + 31 << 0x01 << mac;
    QTest::newRow("MAC, high bit") << macStart << macStart + 31 << 0x80 << mac;
}

void tst_VaultCodec::anyChangedByteIsRefused() {
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, mask);
    QFETCH(QString, message);
    // Loading the untouched file first shows that each refusal comes from the flipped byte alone.
    const QByteArray valid = ForgedVault().FileFor(TamperedDocument);
    QVERIFY(WriteAll(FVaultPath, valid));
    QVERIFY(Load(FVaultPath, Passphrase).FOk);

    for (int offset = first; offset <= last; ++offset) {
        QByteArray changed = valid;
        changed[offset] = char(changed[offset] ^ mask);
        QVERIFY(WriteAll(FVaultPath, changed));
        const LoadResult loaded = Load(FVaultPath, Passphrase);
        QVERIFY2(!loaded.FOk, qPrintable(QStringLiteral("offset %1 accepted").arg(offset)));
        QCOMPARE(loaded.FError, message);
        QCOMPARE(loaded.FFailure, FailureFor(message));
        QCOMPARE(loaded.FJson, QString());
    }
}

void tst_VaultCodec::ciphertextOfPartialBlockIsRefused() {
    // A matching MAC over a ciphertext that is not whole blocks: the cipher step refuses it.
    const ForgedVault forged;
    // "[]" padded gives 16 bytes, and 'x' makes 17. ForgedVault computes a matching MAC over them,
    // so only the decryption step can refuse. The regex checks the message's shape, a hex status
    // in brackets, not a particular status.
    QVERIFY(WriteAll(FVaultPath, forged.FileWith(forged.Encrypt(ReferenceCrypto::Pkcs7("[]")) + 'x')));
    const LoadResult loaded = Load(FVaultPath, Passphrase);
    QVERIFY(!loaded.FOk);
    QVERIFY2(QRegularExpression(QStringLiteral("^BCryptDecrypt failed \\(0x[0-9A-F]{1,8}\\)\\.$"))
                 .match(loaded.FError)
                 .hasMatch(),
             qPrintable(loaded.FError));
    QCOMPARE(loaded.FFailure, VaultLoadFailure::Unreadable);
}

void tst_VaultCodec::readErrorIsUnreadable() {
    // A file that opens but fails every read, as a failing disk does; root reads any
    // file whatever its permission bits.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), FVaultPath));
    const LoadResult loaded = Load(FVaultPath, Passphrase);
    QVERIFY(!loaded.FOk);
    // A read error counts as Unreadable, never as a wrong passphrase.
    QCOMPARE(loaded.FError, QStringLiteral("Cannot read file \"%1\": Input/output error").arg(FVaultPath));
    QCOMPARE(loaded.FFailure, VaultLoadFailure::Unreadable);
}

QTEST_GUILESS_MAIN(tst_VaultCodec)
#include "tst_VaultCodec.moc"
