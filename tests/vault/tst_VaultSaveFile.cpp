// How a save replaces vault.dat on disk: owner-only new files, kept permissions,
// refusal of read-only files and folders (also for root), and a failed write
// half-way that leaves the previous vault intact with no temporary file behind.
#include "TestFiles.h"
#include "uVaultStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "FileSizeLimit.h"

namespace {

// The nine owner, group and other bits; masking with them drops Qt's extra per-user flags so that
// comparisons see only the Unix mode.
constexpr QFileDevice::Permissions ModeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

QFileDevice::Permissions Mode(const QString &path) {
    return QFile::permissions(path) & ModeBits;
}

// The two documents differ only in Name, so a successful load tells which save is the one on disk.
const QString Passphrase = QStringLiteral("correct horse battery");
const QByteArray OldDocument = "[{\"Name\":\"old\"}]";
const QByteArray NewDocument = "[{\"Name\":\"new\"}]";

} // namespace

class tst_VaultSaveFile : public QObject {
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
    [[nodiscard]] bool SaveOldVault() const;
    void VerifyOldVaultIsIntact(const QByteArray &oldBytes);

    // A fresh folder per test: assigning a new one in init destroys the previous folder and
    // everything in it.
    std::unique_ptr<QTemporaryDir> FFolder;
    QString FVaultPath;
};

void tst_VaultSaveFile::init() {
    FFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(FFolder->isValid());
    FVaultPath = FFolder->filePath("vault.dat");
}

void tst_VaultSaveFile::cleanup() {
    // Let the temporary folder remove itself even after a read-only case.
    QFile::setPermissions(FFolder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// QVERIFY reports only false, so the save error is printed here to show why a setup save failed.
bool tst_VaultSaveFile::SaveOldVault() const {
    QString error;
    const bool saved = SaveVaultBytes(FVaultPath, Passphrase, OldDocument, error);
    if (!saved)
        qWarning("%s", qPrintable(error));
    return saved;
}

// The raw bytes are compared first, so any rewrite of the file is caught, not just a change to its
// decrypted content. The caller must leave the file readable before calling.
void tst_VaultSaveFile::VerifyOldVaultIsIntact(const QByteArray &oldBytes) {
    QCOMPARE(ReadAll(FVaultPath), oldBytes);
    QByteArray json;
    QString error;
    QVERIFY(LoadVaultBytes(FVaultPath, Passphrase, json, error));
    QCOMPARE(json, OldDocument);
    // No temporary file is left beside the vault.
    QCOMPARE(QDir(FFolder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("vault.dat")});
}

void tst_VaultSaveFile::newVaultIsOwnerOnly() {
    QVERIFY(SaveOldVault());
    // A new file gets read and write for the owner and nothing for group, other or execute.
    QCOMPARE(Mode(FVaultPath), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void tst_VaultSaveFile::replacedVaultKeepsItsPermissions() {
    QVERIFY(SaveOldVault());
    // Group read is added so a kept mode can be told apart from the owner-only mode a new file
    // gets.
    const auto shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(FVaultPath, shared));
    QString error;
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, NewDocument, error));
    QCOMPARE(Mode(FVaultPath), shared);
    QByteArray json;
    QVERIFY(LoadVaultBytes(FVaultPath, Passphrase, json, error));
    QCOMPARE(json, NewDocument);
}

void tst_VaultSaveFile::refusedSaveLeavesVaultAsItWas_data() {
    QTest::addColumn<bool>("folderReadOnly");
    QTest::addColumn<int>("filePermissions"); // QFileDevice::Permissions as int
    QTest::addColumn<QString>("reason");

    // Tests run as root, who could write anyway: the permission bits alone decide.
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QTest::newRow("read-only file") << false << int(readable.toInt()) << "the file is read-only.";
    QTest::newRow("file without any permission") << false << 0 << "the file is read-only.";
    // In this row the file keeps owner read and write, so only the folder's missing write bit can
    // cause the refusal.
    QTest::newRow("read-only folder") << true << int((QFileDevice::ReadOwner | QFileDevice::WriteOwner).toInt())
                                      << "the folder is read-only.";
}

void tst_VaultSaveFile::refusedSaveLeavesVaultAsItWas() {
    QFETCH(bool, folderReadOnly);
    QFETCH(int, filePermissions);
    QFETCH(QString, reason);
    QVERIFY(SaveOldVault());
    const QByteArray oldBytes = ReadAll(FVaultPath);
    QVERIFY(QFile::setPermissions(FVaultPath, QFileDevice::Permissions::fromInt(filePermissions)));
    if (folderReadOnly)
        QVERIFY(QFile::setPermissions(FFolder->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    QString error;
    QVERIFY(!SaveVaultBytes(FVaultPath, Passphrase, NewDocument, error));
    // The message names the path passed in, followed by the row's reason.
    QCOMPARE(error, QStringLiteral("Cannot write file \"%1\": %2").arg(FVaultPath, reason));
    // Owner read and write are given back so the old vault can be read and compared; the folder
    // stays read-only until cleanup.
    QVERIFY(QFile::setPermissions(FVaultPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    VerifyOldVaultIsIntact(oldBytes);
}

void tst_VaultSaveFile::saveIntoMissingFolderFails() {
    // The missing subfolder is never created, so the save has nowhere to put the file.
    const QString path = FFolder->filePath("missing/vault.dat");
    QString error;
    QVERIFY(!SaveVaultBytes(path, Passphrase, NewDocument, error));
    // Only the prefix is checked because the reason after it comes from the system.
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write file \"%1\": ").arg(path)), qPrintable(error));
    QVERIFY(!QFile::exists(path));
}

void tst_VaultSaveFile::writeFailingHalfWayLeavesVaultIntact() {
    QVERIFY(SaveOldVault());
    const QByteArray oldBytes = ReadAll(FVaultPath);
    // About 256 KiB of name, four times the 64 KiB limit below, so the write runs past the limit
    // part-way through.
    const QByteArray largeDocument = "[{\"Name\":\"" + QByteArray(256 * 1024, 'x') + "\"}]";

    QString error;
    bool saved = true;
    {
        // The limit lives in its own block, so the object is gone before the checks below run.
        FileSizeLimit limit(64 * 1024);
        // Without an applied limit the save could succeed and the test would not exercise a failed
        // write.
        QVERIFY(limit.IsApplied());
        saved = SaveVaultBytes(FVaultPath, Passphrase, largeDocument, error);
    }
    QVERIFY(!saved);
    // The system's own reason, not an empty or unknown one.
    QCOMPARE(error, QStringLiteral("Cannot write file \"%1\": File too large").arg(FVaultPath));
    VerifyOldVaultIsIntact(oldBytes);
}

void tst_VaultSaveFile::saveThroughSymbolicLinkReplacesTarget() {
    QVERIFY(QDir(FFolder->path()).mkdir("real"));
    const QString target = FFolder->filePath("real/vault.dat");
    QString error;
    QVERIFY(SaveVaultBytes(target, Passphrase, OldDocument, error));
    // Creates vault.dat in the temporary folder as a link pointing at real/vault.dat.
    QVERIFY(QFile::link(target, FVaultPath));

    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, NewDocument, error));
    // The save must write through the link and leave the link itself in place, not turn it into a
    // regular file.
    QVERIFY(QFileInfo(FVaultPath).isSymLink());
    QByteArray json;
    QVERIFY(LoadVaultBytes(target, Passphrase, json, error));
    QCOMPARE(json, NewDocument);

    // A read-only target is refused through the link too.
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner));
    QVERIFY(!SaveVaultBytes(FVaultPath, Passphrase, OldDocument, error));
    // The error names the link path that was passed in, not the target it points at.
    QCOMPARE(error, QStringLiteral("Cannot write file \"%1\": the file is read-only.").arg(FVaultPath));
}

QTEST_GUILESS_MAIN(tst_VaultSaveFile)
#include "tst_VaultSaveFile.moc"
