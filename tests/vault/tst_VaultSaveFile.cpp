// How a save replaces vault.dat on disk: owner-only new files, kept permissions,
// refusal of read-only files and folders (also for root), and a failed write
// half-way that leaves the previous vault intact with no temporary file behind.
#include "uVaultStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "FileSizeLimit.h"
#include "TestFiles.h"

namespace {

constexpr QFileDevice::Permissions ModeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

QFileDevice::Permissions Mode(const QString &path) {
    return QFile::permissions(path) & ModeBits;
}

const QString Passphrase = QStringLiteral("correct horse battery");
const QString OldDocument = QStringLiteral("[{\"Name\":\"old\"}]");
const QString NewDocument = QStringLiteral("[{\"Name\":\"new\"}]");

} // namespace

class TestVaultSaveFile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newVaultIsOwnerOnly();
    void replacedVaultKeepsItsPermissions();
    void refusedSaveLeavesVaultAsItWas_data();
    void refusedSaveLeavesVaultAsItWas();
    void saveIntoMissingFolderFails();
    void writeFailingHalfWayLeavesVaultIntact();
    void saveThroughSymbolicLinkReplacesTarget();

private:
    void saveOldVault();
    void verifyOldVaultIsIntact(const QByteArray &oldBytes);

    std::unique_ptr<QTemporaryDir> folder;
    QString vaultPath;
};

void TestVaultSaveFile::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    vaultPath = folder->filePath("vault.dat");
}

void TestVaultSaveFile::cleanup() {
    // Let the temporary folder remove itself even after a read-only case.
    QFile::setPermissions(folder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestVaultSaveFile::saveOldVault() {
    QString error;
    QVERIFY2(SaveVaultFile(vaultPath, Passphrase, OldDocument, error), qPrintable(error));
}

void TestVaultSaveFile::verifyOldVaultIsIntact(const QByteArray &oldBytes) {
    QCOMPARE(ReadAll(vaultPath), oldBytes);
    QString json;
    QString error;
    QVERIFY(LoadVaultFile(vaultPath, Passphrase, json, error));
    QCOMPARE(json, OldDocument);
    // No temporary file is left beside the vault.
    QCOMPARE(QDir(folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("vault.dat")});
}

void TestVaultSaveFile::newVaultIsOwnerOnly() {
    saveOldVault();
    QCOMPARE(Mode(vaultPath), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestVaultSaveFile::replacedVaultKeepsItsPermissions() {
    saveOldVault();
    const auto shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(vaultPath, shared));
    QString error;
    QVERIFY(SaveVaultFile(vaultPath, Passphrase, NewDocument, error));
    QCOMPARE(Mode(vaultPath), shared);
    QString json;
    QVERIFY(LoadVaultFile(vaultPath, Passphrase, json, error));
    QCOMPARE(json, NewDocument);
}

void TestVaultSaveFile::refusedSaveLeavesVaultAsItWas_data() {
    QTest::addColumn<bool>("folderReadOnly");
    QTest::addColumn<int>("filePermissions"); // QFileDevice::Permissions as int
    QTest::addColumn<QString>("reason");

    // Tests run as root, who could write anyway: the permission bits alone decide.
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QTest::newRow("read-only file") << false << int(readable.toInt()) << "the file is read-only.";
    QTest::newRow("file without any permission") << false << 0 << "the file is read-only.";
    QTest::newRow("read-only folder") << true << int((QFileDevice::ReadOwner | QFileDevice::WriteOwner).toInt())
                                      << "the folder is read-only.";
}

void TestVaultSaveFile::refusedSaveLeavesVaultAsItWas() {
    QFETCH(bool, folderReadOnly);
    QFETCH(int, filePermissions);
    QFETCH(QString, reason);
    saveOldVault();
    const QByteArray oldBytes = ReadAll(vaultPath);
    QVERIFY(QFile::setPermissions(vaultPath, QFileDevice::Permissions::fromInt(filePermissions)));
    if (folderReadOnly)
        QVERIFY(QFile::setPermissions(folder->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    QString error;
    QVERIFY(!SaveVaultFile(vaultPath, Passphrase, NewDocument, error));
    QCOMPARE(error, QStringLiteral("Cannot write file \"%1\": %2").arg(vaultPath, reason));
    QVERIFY(QFile::setPermissions(vaultPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    verifyOldVaultIsIntact(oldBytes);
}

void TestVaultSaveFile::saveIntoMissingFolderFails() {
    const QString path = folder->filePath("missing/vault.dat");
    QString error;
    QVERIFY(!SaveVaultFile(path, Passphrase, NewDocument, error));
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write file \"%1\": ").arg(path)), qPrintable(error));
    QVERIFY(!QFile::exists(path));
}

void TestVaultSaveFile::writeFailingHalfWayLeavesVaultIntact() {
    saveOldVault();
    const QByteArray oldBytes = ReadAll(vaultPath);
    const QString largeDocument = QStringLiteral("[{\"Name\":\"%1\"}]").arg(QString(256 * 1024, 'x'));

    QString error;
    bool saved = true;
    {
        FileSizeLimit limit(64 * 1024);
        QVERIFY(limit.IsApplied());
        saved = SaveVaultFile(vaultPath, Passphrase, largeDocument, error);
    }
    QVERIFY(!saved);
    // The system's own reason, not an empty or unknown one.
    QCOMPARE(error, QStringLiteral("Cannot write file \"%1\": File too large").arg(vaultPath));
    verifyOldVaultIsIntact(oldBytes);
}

void TestVaultSaveFile::saveThroughSymbolicLinkReplacesTarget() {
    QVERIFY(QDir(folder->path()).mkdir("real"));
    const QString target = folder->filePath("real/vault.dat");
    QString error;
    QVERIFY(SaveVaultFile(target, Passphrase, OldDocument, error));
    QVERIFY(QFile::link(target, vaultPath));

    QVERIFY(SaveVaultFile(vaultPath, Passphrase, NewDocument, error));
    QVERIFY(QFileInfo(vaultPath).isSymLink());
    QString json;
    QVERIFY(LoadVaultFile(target, Passphrase, json, error));
    QCOMPARE(json, NewDocument);

    // A read-only target is refused through the link too.
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner));
    QVERIFY(!SaveVaultFile(vaultPath, Passphrase, OldDocument, error));
    QCOMPARE(error, QStringLiteral("Cannot write file \"%1\": the file is read-only.").arg(vaultPath));
}

QTEST_GUILESS_MAIN(TestVaultSaveFile)
#include "tst_VaultSaveFile.moc"
