// The vault file codec: the byte layout, every refusal in its order, tampering,
// other writers' iteration counts, and text that must survive a round trip.
#include "ReferenceCrypto.h"
#include "uVaultStore.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"
#include <QtEndian>

namespace {

struct LoadResult {
    bool ok = false;
    QString json;
    QString error;
    VaultLoadFailure failure = VaultLoadFailure::None;
};

LoadResult Load(const QString &path, const QString &passphrase) {
    LoadResult result;
    result.json = QStringLiteral("stale");
    result.error = QStringLiteral("stale");
    result.failure = VaultLoadFailure::MacMismatch;
    result.ok = LoadVaultFile(path, passphrase, result.json, result.error, result.failure);
    return result;
}

const QString MacFailure = QStringLiteral("Wrong master password or vault modified.");

// Only the MAC check may read as a wrong passphrase; every other refusal names a file
// that no passphrase opens.
VaultLoadFailure FailureFor(const QString &message) {
    return message == MacFailure ? VaultLoadFailure::MacMismatch : VaultLoadFailure::Unreadable;
}

QByteArray WithInt32At(QByteArray bytes, int offset, qint32 value) {
    qToBigEndian(value, bytes.data() + offset);
    return bytes;
}

QByteArray WithByteAt(QByteArray bytes, int offset, char value) {
    bytes[offset] = value;
    return bytes;
}

const QString Passphrase = ForgedVault().passphrase;

// The document whose vault file the tampering test changes byte by byte.
const QString TamperedDocument = QStringLiteral("[{\"Name\":\"mail\",\"Login\":\"me\",\"Password\":\"секрет\","
                                                "\"UpdatedAt\":\"2024-01-02 10:20\"}]");
const int TamperedCiphertextSize = (int(TamperedDocument.toUtf8().size()) / 16 + 1) * 16;

} // namespace

class TestVaultCodec : public QObject {
    Q_OBJECT

private slots:
    void init();
    void missingFileIsFirstRun();
    void emptyDocumentLayout();
    void roundTrip_data();
    void roundTrip();
    void everySaveUsesFreshSaltAndIv();
    void otherWritersIterationCountLoads_data();
    void otherWritersIterationCountLoads();
    void refusals_data();
    void refusals();
    void anyChangedByteIsRefused_data();
    void anyChangedByteIsRefused();
    void ciphertextOfPartialBlockIsRefused();
    void readErrorIsUnreadable();

private:
    std::unique_ptr<QTemporaryDir> folder;
    QString vaultPath;
};

void TestVaultCodec::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    vaultPath = folder->filePath("vault.dat");
}

void TestVaultCodec::missingFileIsFirstRun() {
    const LoadResult loaded = Load(vaultPath, Passphrase);
    QVERIFY(loaded.ok);
    QCOMPARE(loaded.json, QStringLiteral("[]"));
    QCOMPARE(loaded.error, QString());
    QCOMPARE(loaded.failure, VaultLoadFailure::None);
    QVERIFY(!QFile::exists(vaultPath));
}

void TestVaultCodec::emptyDocumentLayout() {
    QString error = QStringLiteral("stale");
    QVERIFY(SaveVaultFile(vaultPath, Passphrase, QStringLiteral("[]"), error));
    QCOMPARE(error, QString());

    const QByteArray bytes = ReadAll(vaultPath);
    QCOMPARE(bytes.size(), 93);
    QCOMPARE(bytes.first(4), QByteArray("KHV2"));
    QCOMPARE(quint8(bytes[4]), quint8(2));
    QCOMPARE(bytes.sliced(5, 4).toHex(), QByteArray("0001d4c0"));  // 0, 1, 212, 192
    QCOMPARE(bytes.sliced(41, 4).toHex(), QByteArray("00000010")); // 0, 0, 0, 16

    // Recompute keys, MAC and plaintext independently from the stored salt and IV.
    const QByteArray salt = bytes.sliced(9, 16);
    const QByteArray iv = bytes.sliced(25, 16);
    const QByteArray derived = ReferenceCrypto::Pbkdf2(Passphrase.toUtf8(), salt, 120000, 64);
    QCOMPARE(bytes.sliced(61).toHex(), ReferenceCrypto::Hmac(derived.sliced(32), bytes.first(61)).toHex());
    QCOMPARE(ReferenceCrypto::CbcRaw(derived.first(32), iv, bytes.sliced(45, 16), false), ReferenceCrypto::Pkcs7("[]"));

    const LoadResult loaded = Load(vaultPath, Passphrase);
    QVERIFY(loaded.ok);
    QCOMPARE(loaded.json, QStringLiteral("[]"));
}

void TestVaultCodec::roundTrip_data() {
    QTest::addColumn<QString>("passphrase");
    QTest::addColumn<QString>("json");

    const QString entry = QStringLiteral("[{\"Name\":\"%1\",\"Login\":\"me\",\"Password\":\"%2\",\"UpdatedAt\":\"\"}]");
    QTest::newRow("ASCII") << Passphrase << entry.arg("mail", "secret");
    QTest::newRow("Cyrillic") << Passphrase << entry.arg(QStringLiteral("Почта"), QStringLiteral("пароль"));
    QTest::newRow("CJK") << Passphrase << entry.arg(QStringLiteral("邮件"), QStringLiteral("パスワード"));
    QTest::newRow("outside the BMP") << Passphrase << entry.arg(QStringLiteral("🔑"), QStringLiteral("𝒳"));
    QTest::newRow("non-ASCII passphrase") << QStringLiteral("пароль 密码 🔑") << entry.arg("mail", "secret");
    QTest::newRow("empty passphrase") << QString() << entry.arg("mail", "secret");
    QTest::newRow("empty text") << Passphrase << QString();
    QTest::newRow("text of whole blocks") << Passphrase << QString(32, 'x');
    QTest::newRow("long text") << Passphrase << entry.arg(QString(20000, 'n'), QString(5000, QChar(0x4E2D)));
}

void TestVaultCodec::roundTrip() {
    QFETCH(QString, passphrase);
    QFETCH(QString, json);
    QString error;
    QVERIFY(SaveVaultFile(vaultPath, passphrase, json, error));
    QCOMPARE(ReadAll(vaultPath).size(), 77 + (json.toUtf8().size() / 16 + 1) * 16);

    const LoadResult loaded = Load(vaultPath, passphrase);
    QVERIFY2(loaded.ok, qPrintable(loaded.error));
    QCOMPARE(loaded.json, json);
    QCOMPARE(loaded.error, QString());
}

void TestVaultCodec::everySaveUsesFreshSaltAndIv() {
    QString error;
    QVERIFY(SaveVaultFile(vaultPath, Passphrase, QStringLiteral("[]"), error));
    const QByteArray first = ReadAll(vaultPath);
    QVERIFY(SaveVaultFile(vaultPath, Passphrase, QStringLiteral("[]"), error));
    const QByteArray second = ReadAll(vaultPath);

    QVERIFY(first.sliced(9, 16) != second.sliced(9, 16));   // salt
    QVERIFY(first.sliced(25, 16) != second.sliced(25, 16)); // IV
    QVERIFY(first.sliced(45) != second.sliced(45));         // ciphertext and MAC
    for (const QByteArray &bytes : {first, second}) {
        QVERIFY(WriteAll(vaultPath, bytes));
        QCOMPARE(Load(vaultPath, Passphrase).json, QStringLiteral("[]"));
    }
}

void TestVaultCodec::otherWritersIterationCountLoads_data() {
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QString>("passphrase");

    QTest::newRow("one") << 1 << Passphrase;
    QTest::newRow("1000") << 1000 << Passphrase;
    QTest::newRow("200000") << 200000 << Passphrase;
    QTest::newRow("zero derives as one") << 0 << Passphrase;
    QTest::newRow("negative derives as one") << -7 << Passphrase;
    QTest::newRow("passphrase enters as UTF-8") << 1000 << QStringLiteral("пароль 密码");
}

void TestVaultCodec::otherWritersIterationCountLoads() {
    QFETCH(int, iterations);
    QFETCH(QString, passphrase);
    ForgedVault forged;
    forged.iterations = iterations;
    forged.passphrase = passphrase;
    const QString json = QStringLiteral("[{\"Name\":\"Почта\"}]");
    QVERIFY(WriteAll(vaultPath, forged.fileFor(json)));

    const LoadResult loaded = Load(vaultPath, passphrase);
    QVERIFY2(loaded.ok, qPrintable(loaded.error));
    QCOMPARE(loaded.json, json);

    // The next save writes the program's own count.
    QString error;
    QVERIFY(SaveVaultFile(vaultPath, passphrase, loaded.json, error));
    QCOMPARE(ReadInt32BE(ReadAll(vaultPath), 5), VaultKdfIterations);
    QCOMPARE(Load(vaultPath, passphrase).json, json);
}

void TestVaultCodec::refusals_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("passphrase");
    QTest::addColumn<QString>("message");

    const ForgedVault forged;
    const QByteArray valid = forged.fileFor(QStringLiteral("[]")); // 93 bytes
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
    QTest::newRow("too small before magic") << QByteArray(76, 'x') << Passphrase << tooSmall;
    QTest::newRow("77 bytes of another format") << "KHV1" + minimal.sliced(4) << Passphrase << format;
    QTest::newRow("magic is case-sensitive") << "khv2" + valid.sliced(4) << Passphrase << format;
    QTest::newRow("magic before version") << WithByteAt("XXXX" + valid.sliced(4), 4, '\1') << Passphrase << format;
    QTest::newRow("version 1") << WithByteAt(valid, 4, '\1') << Passphrase << version;
    QTest::newRow("version is the digit 2") << WithByteAt(valid, 4, '2') << Passphrase << version;
    QTest::newRow("version before length") << WithByteAt(valid + "!", 4, '\3') << Passphrase << version;
    QTest::newRow("one byte appended") << valid + '\0' << Passphrase << length;
    QTest::newRow("one byte removed") << valid.chopped(1) << Passphrase << length;
    QTest::newRow("negative stored length") << WithInt32At(valid, 41, -16) << Passphrase << length;
    QTest::newRow("stored length overflows 32 bits")
        << WithInt32At(valid, 41, std::numeric_limits<qint32>::max()) << Passphrase << length;
    QTest::newRow("lowest stored length")
        << WithInt32At(valid, 41, std::numeric_limits<qint32>::min()) << Passphrase << length;
    QTest::newRow("length before MAC") << valid + '\0' << wrong << length;
    QTest::newRow("iteration count above the limit") << WithInt32At(valid, 5, 10'000'001) << Passphrase << count;
    QTest::newRow("largest iteration count")
        << WithInt32At(valid, 5, std::numeric_limits<qint32>::max()) << Passphrase << count;
    QTest::newRow("length before iteration count") << WithInt32At(valid + '\0', 5, 10'000'001) << Passphrase << length;
    QTest::newRow("iteration count before MAC") << WithInt32At(valid, 5, 10'000'001) << wrong << count;
    QTest::newRow("wrong passphrase") << valid << wrong << mac;
    QTest::newRow("empty passphrase is just wrong") << valid << QString() << mac;
    // Well-formed files with a matching MAC whose content fails after decryption.
    QTest::newRow("empty ciphertext") << forged.fileWith(QByteArray()) << Passphrase << "Invalid padded data length.";
    QTest::newRow("padding byte 0") << forged.fileWith(forged.encrypt(QByteArray(15, '[') + '\0')) << Passphrase
                                    << "Invalid PKCS7 padding.";
    QTest::newRow("padding byte 17") << forged.fileWith(forged.encrypt(QByteArray(15, '[') + '\x11')) << Passphrase
                                     << "Invalid PKCS7 padding.";
    QTest::newRow("padding bytes differ") << forged.fileWith(forged.encrypt(QByteArray(13, '[') + "\3\4\3"))
                                          << Passphrase << "Invalid PKCS7 padding bytes.";
}

void TestVaultCodec::refusals() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, passphrase);
    QFETCH(QString, message);
    QVERIFY(WriteAll(vaultPath, bytes));
    const LoadResult loaded = Load(vaultPath, passphrase);
    QVERIFY(!loaded.ok);
    QCOMPARE(loaded.error, message);
    QCOMPARE(loaded.failure, FailureFor(message));
    QCOMPARE(loaded.json, QString());
}

void TestVaultCodec::anyChangedByteIsRefused_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("message");

    const QString mac = MacFailure;
    const int macStart = 45 + TamperedCiphertextSize;
    QTest::newRow("magic") << 0 << 3 << 0x01 << "Unsupported vault format.";
    QTest::newRow("version") << 4 << 4 << 0x01 << "Unsupported vault version.";
    QTest::newRow("version, high bit") << 4 << 4 << 0x80 << "Unsupported vault version.";
    // 1000 becomes 0x010003E8, far above the limit.
    QTest::newRow("iteration count, top byte") << 5 << 5 << 0x01 << "Unsupported vault iteration count.";
    // A negative count derives as one round, so only the MAC catches it.
    QTest::newRow("iteration count, sign bit") << 5 << 5 << 0x80 << mac;
    QTest::newRow("iteration count, lower bytes") << 6 << 8 << 0x01 << mac;
    QTest::newRow("salt") << 9 << 24 << 0x01 << mac;
    QTest::newRow("IV") << 25 << 40 << 0x01 << mac;
    QTest::newRow("ciphertext length") << 41 << 44 << 0x01 << "Vault file length mismatch.";
    QTest::newRow("ciphertext length, high bit") << 41 << 44 << 0x80 << "Vault file length mismatch.";
    QTest::newRow("ciphertext") << 45 << macStart - 1 << 0x01 << mac;
    QTest::newRow("ciphertext, high bit") << 45 << macStart - 1 << 0x80 << mac;
    QTest::newRow("MAC") << macStart << macStart + 31 << 0x01 << mac;
    QTest::newRow("MAC, high bit") << macStart << macStart + 31 << 0x80 << mac;
}

void TestVaultCodec::anyChangedByteIsRefused() {
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, mask);
    QFETCH(QString, message);
    const QByteArray valid = ForgedVault().fileFor(TamperedDocument);
    QVERIFY(WriteAll(vaultPath, valid));
    QVERIFY(Load(vaultPath, Passphrase).ok);

    for (int offset = first; offset <= last; ++offset) {
        QByteArray changed = valid;
        changed[offset] = char(changed[offset] ^ mask);
        QVERIFY(WriteAll(vaultPath, changed));
        const LoadResult loaded = Load(vaultPath, Passphrase);
        QVERIFY2(!loaded.ok, qPrintable(QStringLiteral("offset %1 accepted").arg(offset)));
        QCOMPARE(loaded.error, message);
        QCOMPARE(loaded.failure, FailureFor(message));
        QCOMPARE(loaded.json, QString());
    }
}

void TestVaultCodec::ciphertextOfPartialBlockIsRefused() {
    // A matching MAC over a ciphertext that is not whole blocks: the cipher step refuses it.
    const ForgedVault forged;
    QVERIFY(WriteAll(vaultPath, forged.fileWith(forged.encrypt(ReferenceCrypto::Pkcs7("[]")) + 'x')));
    const LoadResult loaded = Load(vaultPath, Passphrase);
    QVERIFY(!loaded.ok);
    QVERIFY2(QRegularExpression(QStringLiteral("^BCryptDecrypt failed \\(0x[0-9A-F]{1,8}\\)\\.$"))
                 .match(loaded.error)
                 .hasMatch(),
             qPrintable(loaded.error));
    QCOMPARE(loaded.failure, VaultLoadFailure::Unreadable);
}

void TestVaultCodec::readErrorIsUnreadable() {
    // A file that opens but fails every read, as a failing disk does; root reads any
    // file whatever its permission bits.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), vaultPath));
    const LoadResult loaded = Load(vaultPath, Passphrase);
    QVERIFY(!loaded.ok);
    QCOMPARE(loaded.error, QStringLiteral("Cannot read file \"%1\": Input/output error").arg(vaultPath));
    QCOMPARE(loaded.failure, VaultLoadFailure::Unreadable);
}

QTEST_GUILESS_MAIN(TestVaultCodec)
#include "tst_VaultCodec.moc"
