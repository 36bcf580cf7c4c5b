// The vault's size limits: a file too large for any vault, or one whose header disagrees
// with its size, is refused from its header alone, in a child whose address space
// cannot hold the file; a document over the limit is not saved; running out of memory
// is a reason, not a crash.
#include "TestFiles.h"
#include "uVaultStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <functional>
#include <optional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString Passphrase = QStringLiteral("correct horse battery");
const QByteArray OldDocument = "[{\"Name\":\"old\"}]";
constexpr qint64 GiB = 1024 * 1024 * 1024;
// What a child may allocate beyond what it holds at the fork: far less than the largest
// vault, far more than its header and the key derivation need.
constexpr rlim_t ChildHeadroom = 64 * 1024 * 1024;

// The 45-byte header of the program's own format with the given ciphertext length.
QByteArray Header(qint64 ciphertextLength) {
    QByteArray header("KHV2\2");
    header.append(4, '\0');
    qToBigEndian(VaultKdfIterations, header.data() + 5);
    header.append(VaultSaltSize + VaultIvSize, '\x5a');
    header.append(4, '\0');
    qToBigEndian(static_cast<qint32>(ciphertextLength), header.data() + 41);
    return header;
}

// The header and then a hole up to the size: a sparse file that takes no disk space.
[[nodiscard]] bool WriteSparseFile(const QString &path, const QByteArray &header, qint64 size) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(header) == header.size() &&
           file.flush() && ftruncate(file.handle(), size) == 0;
}

// The address space this process has reserved, from /proc/self/status; 0 when unknown.
rlim_t AddressSpaceInUse() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return line.sliced(7).trimmed().split(' ').value(0).toULongLong() * 1024;
    }
    return 0;
}

// Runs the step in a forked child whose address space may grow by ChildHeadroom at most,
// and returns the text it gives back; nothing when the child did not end normally (an
// uncaught std::bad_alloc aborts it).
std::optional<QString> TextFromChildWithLittleMemory(const std::function<QString()> &step) {
    const rlim_t inUse = AddressSpaceInUse();
    int channel[2];
    if (inUse == 0 || pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const rlimit limit{inUse + ChildHeadroom, inUse + ChildHeadroom};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(2);
        const QByteArray text = step().toUtf8();
        _exit(write(channel[1], text.constData(), size_t(text.size())) == text.size() ? 0 : 3);
    }
    close(channel[1]);
    QByteArray text;
    char buffer[512];
    for (ssize_t count; (count = read(channel[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, count);
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return QString::fromUtf8(text);
}

// The error text of a load that failed as unreadable, or how it ended otherwise.
QString UnreadableReason(const QString &path) {
    QByteArray document;
    QString errorText;
    VaultLoadFailure failure = VaultLoadFailure::None;
    if (LoadVaultBytes(path, Passphrase, document, errorText, &failure))
        return QStringLiteral("loaded");
    return failure == VaultLoadFailure::Unreadable ? errorText : QStringLiteral("not unreadable: ") + errorText;
}

} // namespace

class tst_VaultFileSize : public QObject {
    Q_OBJECT

private slots:
    void init();
    void refusedFromTheHeaderWithLittleMemory_data();
    void refusedFromTheHeaderWithLittleMemory();
    void documentOverTheLimitIsNotSaved_data();
    void documentOverTheLimitIsNotSaved();
    void saveWithoutMemoryIsRefused();

private:
    [[nodiscard]] QStringList FolderEntries() const;

    std::unique_ptr<QTemporaryDir> FFolder;
    QString FVaultPath;
};

void tst_VaultFileSize::init() {
    FFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(FFolder->isValid());
    FVaultPath = FFolder->filePath("vault.dat");
}

QStringList tst_VaultFileSize::FolderEntries() const {
    return QDir(FFolder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

void tst_VaultFileSize::refusedFromTheHeaderWithLittleMemory_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("message");

    // The file and the limit named, "%VAULT%" standing for the vault's path.
    const auto tooLarge = [](qint64 size) {
        return QStringLiteral("Vault file \"%VAULT%\" is too large: it has %1 bytes, at most 201326685 are allowed.")
            .arg(size);
    };
    const QString mismatch = QStringLiteral("Vault file length mismatch.");
    const QByteArray garbage(VaultHeaderSize, 'x');
    const qint64 largest = VaultMaxFileSize;
    const qint64 largestCiphertext = largest - VaultMinFileSize;

    QTest::newRow("2 GiB, header claiming its length")
        << Header(2 * GiB - VaultMinFileSize) << 2 * GiB << tooLarge(2 * GiB);
    QTest::newRow("2 GiB, header claiming the largest length")
        << Header(std::numeric_limits<qint32>::max()) << 2 * GiB << tooLarge(2 * GiB);
    QTest::newRow("2 GiB of garbage") << garbage << 2 * GiB << tooLarge(2 * GiB);
    QTest::newRow("one byte over the largest vault")
        << Header(largestCiphertext + 1) << largest + 1 << tooLarge(largest + 1);
    QTest::newRow("largest size, header one block short") << Header(largestCiphertext - 16) << largest << mismatch;
    QTest::newRow("largest size, header claiming 2 GiB") << Header(2 * GiB - VaultMinFileSize) << largest << mismatch;
    QTest::newRow("largest size, garbage") << garbage << largest << "Unsupported vault format.";
    // The one file here that is read whole: the child cannot hold it, and says so.
    QTest::newRow("largest vault, read whole")
        << Header(largestCiphertext) << largest << "Not enough memory to open the vault.";
}

void tst_VaultFileSize::refusedFromTheHeaderWithLittleMemory() {
    QFETCH(QByteArray, header);
    QFETCH(qint64, size);
    QFETCH(QString, message);
    QVERIFY(WriteSparseFile(FVaultPath, header, size));

    const std::optional<QString> reason =
        TextFromChildWithLittleMemory([this] { return UnreadableReason(FVaultPath); });
    QVERIFY2(reason, "the load ended the child");
    QCOMPARE(*reason, QString(message).replace(QStringLiteral("%VAULT%"), FVaultPath));
}

void tst_VaultFileSize::documentOverTheLimitIsNotSaved_data() {
    QTest::addColumn<bool>("existing");
    QTest::newRow("new vault") << false;
    QTest::newRow("existing vault") << true;
}

void tst_VaultFileSize::documentOverTheLimitIsNotSaved() {
    QFETCH(bool, existing);
    QString error;
    if (existing)
        QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, OldDocument, error));
    const QByteArray oldBytes = ReadAll(FVaultPath);
    const QStringList oldEntries = FolderEntries();

    const QByteArray document(VaultMaxDocumentBytes + 1, ' ');
    QVERIFY(!SaveVaultBytes(FVaultPath, Passphrase, document, error));
    QCOMPARE(error, QStringLiteral("Vault content is too large to save: the entry document has 201326593 bytes, at "
                                   "most 201326592 are allowed."));
    QCOMPARE(FolderEntries(), oldEntries);
    QCOMPARE(ReadAll(FVaultPath), oldBytes);
}

void tst_VaultFileSize::saveWithoutMemoryIsRefused() {
    QString error;
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, OldDocument, error));
    const QByteArray oldBytes = ReadAll(FVaultPath);

    // Within the limit, but its encryption needs more than the child may take.
    const QByteArray document(2 * ChildHeadroom, ' ');
    const std::optional<QString> reason = TextFromChildWithLittleMemory([this, &document] {
        QString saveError;
        return SaveVaultBytes(FVaultPath, Passphrase, document, saveError) ? QStringLiteral("saved") : saveError;
    });
    QVERIFY2(reason, "the save ended the child");
    QCOMPARE(*reason, QStringLiteral("Not enough memory to save the vault."));
    QCOMPARE(FolderEntries(), QStringList{QStringLiteral("vault.dat")});
    QCOMPARE(ReadAll(FVaultPath), oldBytes);
}

QTEST_GUILESS_MAIN(tst_VaultFileSize)
#include "tst_VaultFileSize.moc"
