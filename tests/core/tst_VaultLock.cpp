// The vault's lock as other programs meet it: one holder at a time, a lock left by a
// program that died taken over, a holder on another computer named, and no lock at all
// where none can be made.
#include "LockHolderProcess.h"
#include "TestFiles.h"
#include "VaultLock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Another program on this computer taking the vault's lock.
class OtherProgram : public LockHolderProcess {
public:
    explicit OtherProgram(const QString &vaultPath, bool asOrdinaryUser = false, int holdMilliseconds = 0)
        : LockHolderProcess(QStringLiteral(VAULT_LOCK_CHILD), vaultPath, asOrdinaryUser, holdMilliseconds) {}
};

// A process id that no process on this computer has any more.
qint64 EndedProcessId() {
    QProcess ended;
    ended.start(QStringLiteral("true"));
    const qint64 id = ended.processId();
    ended.waitForFinished();
    return id;
}

} // namespace

class tst_VaultLock : public QObject {
    Q_OBJECT
private slots:
    void init();
    void lockSitsBesideTheFileFinallyNamed_data();
    void lockSitsBesideTheFileFinallyNamed();
    void oneHolderAtATime();
    void waitOutlastsAHolderThatEnds();
    void lockOfAProgramThatDiedIsTakenOver();
    void lockWrittenByAnother_data();
    void lockWrittenByAnother();
    void lockFileNamingNobody_data();
    void lockFileNamingNobody();
    void readOnlyFolderGoesWithoutLock_data();
    void readOnlyFolderGoesWithoutLock();
    void lockNameOfAnotherKindIsRefused_data();
    void lockNameOfAnotherKindIsRefused();

private:
    std::unique_ptr<QTemporaryDir> FRoot;
    QString FVaultPath;
    QString FLockPath;
};

void tst_VaultLock::init() {
    FRoot = std::make_unique<QTemporaryDir>();
    QVERIFY(FRoot->isValid());
    FVaultPath = FRoot->filePath(QStringLiteral("vault.dat"));
    FLockPath = QFileInfo(FRoot->path()).canonicalFilePath() + QStringLiteral("/vault.dat.lock");
    QVERIFY(WriteAll(FVaultPath, "vault"));
}

void tst_VaultLock::lockSitsBesideTheFileFinallyNamed_data() {
    QTest::addColumn<QString>("named");    // the path the program is given
    QTest::addColumn<QString>("lockFile"); // where its lock goes
    QTest::newRow("the vault itself") << QStringLiteral("vault.dat") << QStringLiteral("vault.dat.lock");
    QTest::newRow("a chain of two links") << QStringLiteral("link2") << QStringLiteral("real/vault.dat.lock");
    QTest::newRow("a folder reached through a link")
        << QStringLiteral("linked-folder/vault.dat") << QStringLiteral("real/vault.dat.lock");
    QTest::newRow("no vault yet") << QStringLiteral("real/new.dat") << QStringLiteral("real/new.dat.lock");
    QTest::newRow("a link to a vault not saved yet")
        << QStringLiteral("pending") << QStringLiteral("real/new.dat.lock");
}

void tst_VaultLock::lockSitsBesideTheFileFinallyNamed() {
    QFETCH(QString, named);
    QFETCH(QString, lockFile);
    const QDir root(FRoot->path());
    QVERIFY(root.mkdir(QStringLiteral("real")));
    QVERIFY(WriteAll(root.filePath(QStringLiteral("real/vault.dat")), "vault"));
    QVERIFY(QFile::link(QStringLiteral("real/vault.dat"), root.filePath(QStringLiteral("link1"))));
    QVERIFY(QFile::link(QStringLiteral("link1"), root.filePath(QStringLiteral("link2"))));
    QVERIFY(QFile::link(QStringLiteral("real"), root.filePath(QStringLiteral("linked-folder"))));
    QVERIFY(QFile::link(QStringLiteral("real/new.dat"), root.filePath(QStringLiteral("pending"))));

    const QString canonicalRoot = QFileInfo(FRoot->path()).canonicalFilePath();
    QCOMPARE(VaultLock(root.filePath(named)).LockPath(), canonicalRoot + u'/' + lockFile);
}

void tst_VaultLock::oneHolderAtATime() {
    {
        VaultLock mine(FVaultPath);
        QCOMPARE(mine.Acquire(), VaultLock::Outcome::Held);
        QVERIFY(QFile::exists(FLockPath));
        OtherProgram other(FVaultPath);
        QCOMPARE(other.Outcome(), QStringLiteral("busy"));
    }
    QVERIFY2(!QFile::exists(FLockPath), "a lock goes with its holder");

    OtherProgram other(FVaultPath);
    QCOMPARE(other.Outcome(), QStringLiteral("held"));
    VaultLock mine(FVaultPath);
    QCOMPARE(mine.Acquire(), VaultLock::Outcome::Busy);
    QCOMPARE(mine.HolderComputer(), QString()); // this computer
    QCOMPARE(mine.LockPath(), FLockPath);
    QVERIFY(other.End());
    QVERIFY(!QFile::exists(FLockPath));
    QCOMPARE(mine.Acquire(), VaultLock::Outcome::Held);
}

void tst_VaultLock::waitOutlastsAHolderThatEnds() {
    // The holder lets go a second after taking the lock, well inside the wait.
    OtherProgram other(FVaultPath, false, 1000);
    QCOMPARE(other.Outcome(), QStringLiteral("held"));
    VaultLock mine(FVaultPath);
    QCOMPARE(mine.Acquire(10s), VaultLock::Outcome::Held);
}

void tst_VaultLock::lockOfAProgramThatDiedIsTakenOver() {
    OtherProgram other(FVaultPath);
    QCOMPARE(other.Outcome(), QStringLiteral("held"));
    QVERIFY(other.Die());
    QVERIFY2(QFile::exists(FLockPath), "a killed holder leaves its lock behind");

    VaultLock mine(FVaultPath);
    QCOMPARE(mine.Acquire(), VaultLock::Outcome::Held);
    QVERIFY(ReadAll(FLockPath).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
}

void tst_VaultLock::lockWrittenByAnother_data() {
    QTest::addColumn<QString>("computer"); // empty: this one
    QTest::addColumn<int>("ageDays");
    QTest::addColumn<VaultLock::Outcome>("outcome");
    QTest::addColumn<QString>("holderComputer");

    // Whether a holder elsewhere still runs cannot be told from here, however old its lock.
    QTest::newRow("another computer") << "desk-7" << 0 << VaultLock::Outcome::Busy << "desk-7";
    QTest::newRow("another computer, a month ago") << "desk-7" << 30 << VaultLock::Outcome::Busy << "desk-7";
    QTest::newRow("this computer, holder gone") << QString() << 0 << VaultLock::Outcome::Held << QString();
}

void tst_VaultLock::lockWrittenByAnother() {
    QFETCH(QString, computer);
    QFETCH(int, ageDays);
    QFETCH(VaultLock::Outcome, outcome);
    QFETCH(QString, holderComputer);
    const QString host = computer.isEmpty() ? QSysInfo::machineHostName() : computer;
    QVERIFY(WriteAll(FLockPath, QByteArray::number(EndedProcessId()) + "\nkeyhaven\n" + host.toUtf8() + "\n"));
    QFile lockFile(FLockPath);
    QVERIFY(lockFile.open(QIODevice::ReadWrite));
    QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-ageDays), QFileDevice::FileModificationTime));
    lockFile.close();

    VaultLock mine(FVaultPath);
    QCOMPARE(mine.Acquire(), outcome);
    if (outcome == VaultLock::Outcome::Busy)
        QCOMPARE(mine.HolderComputer(), holderComputer);
}

void tst_VaultLock::lockFileNamingNobody_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("heldBySomeone"); // a running process holds the file's system lock
    QTest::addColumn<VaultLock::Outcome>("outcome");

    // What a program killed between creating the lock file and writing into it leaves.
    QTest::newRow("empty, left a while ago") << QByteArray() << 5 << false << VaultLock::Outcome::Held;
    QTest::newRow("unreadable, left a while ago") << QByteArray("\n\n") << 5 << false << VaultLock::Outcome::Held;
    // Its holder may still be about to write its name.
    QTest::newRow("empty, just made") << QByteArray() << 0 << false << VaultLock::Outcome::Busy;
    QTest::newRow("empty, held by a running process") << QByteArray() << 5 << true << VaultLock::Outcome::Busy;
}

void tst_VaultLock::lockFileNamingNobody() {
    QFETCH(QByteArray, content);
    QFETCH(int, ageSeconds);
    QFETCH(bool, heldBySomeone);
    QFETCH(VaultLock::Outcome, outcome);
    QVERIFY(WriteAll(FLockPath, content));
    QFile lockFile(FLockPath);
    QVERIFY(lockFile.open(QIODevice::ReadWrite));
    QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    lockFile.close();
    QProcess holder;
    if (heldBySomeone) {
        // flock(1) holds the file's system lock, as every QLockFile holder does.
        holder.start(QStringLiteral("flock"), {FLockPath, QStringLiteral("-c"), QStringLiteral("echo held; cat")});
        QVERIFY(holder.waitForReadyRead(10'000));
    }

    VaultLock mine(FVaultPath);
    QCOMPARE(mine.Acquire(), outcome);
    if (outcome == VaultLock::Outcome::Held)
        QVERIFY(ReadAll(FLockPath).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
    else
        QCOMPARE(ReadAll(FLockPath), content);
    holder.closeWriteChannel();
    holder.waitForFinished();
}

void tst_VaultLock::readOnlyFolderGoesWithoutLock_data() {
    QTest::addColumn<bool>("asOrdinaryUser");
    // Root could create the lock anyway: the folder's permission bits are what counts.
    QTest::newRow("folder without write permission, as root") << false;
    // The system refuses to create it.
    QTest::newRow("folder of another user") << true;
}

void tst_VaultLock::readOnlyFolderGoesWithoutLock() {
    QFETCH(bool, asOrdinaryUser);
    if (asOrdinaryUser && geteuid() != 0)
        QSKIP("needs root to run a case as another user");
    const QString folder = FRoot->filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkdir(folder));
    const QString vaultPath = folder + QStringLiteral("/vault.dat");
    QVERIFY(WriteAll(vaultPath, "vault"));
    const QFile::Permissions readAndEnter =
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // An ordinary user must be able to reach the folder, and must not be able to write there.
    QVERIFY(QFile::setPermissions(FRoot->path(), readAndEnter | QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(folder, asOrdinaryUser ? readAndEnter | QFile::WriteOwner : readAndEnter));

    if (asOrdinaryUser) {
        OtherProgram other(vaultPath, true);
        QCOMPARE(other.Outcome(), QStringLiteral("unavailable"));
    } else {
        VaultLock mine(vaultPath);
        QCOMPARE(mine.Acquire(), VaultLock::Outcome::Unavailable);
    }
    QVERIFY2(!QFile::exists(vaultPath + QStringLiteral(".lock")), "nothing is created in a read-only folder");
    QVERIFY(QFile::setPermissions(folder, readAndEnter | QFile::WriteOwner));
}

void tst_VaultLock::lockNameOfAnotherKindIsRefused_data() {
    QTest::addColumn<QString>("node"); // what has the lock file's name
    QTest::addColumn<QString>("kind");
    // A FIFO without a writer holds open() for ever; /dev/zero's double is read without end;
    // /dev/null's would be taken for an abandoned lock and removed.
    QTest::newRow("FIFO") << "fifo"
                          << "a FIFO";
    QTest::newRow("character device 1,5") << "device 1,5"
                                          << "a device";
    QTest::newRow("character device 1,3") << "device 1,3"
                                          << "a device";
    QTest::newRow("folder") << "folder"
                            << "a directory";
    QTest::newRow("link to a FIFO") << "link to a FIFO"
                                    << "a symbolic link";
}

void tst_VaultLock::lockNameOfAnotherKindIsRefused() {
    QFETCH(QString, node);
    QFETCH(QString, kind);
    const QByteArray lock = QFile::encodeName(FLockPath);
    if (node == "fifo") {
        QCOMPARE(mkfifo(lock.constData(), 0600), 0);
    } else if (node.startsWith("device")) {
        if (geteuid() != 0)
            QSKIP("needs root to make a device node");
        const QStringList numbers = node.mid(7).split(u',');
        QCOMPARE(mknod(lock.constData(), S_IFCHR | 0600, makedev(numbers[0].toUInt(), numbers[1].toUInt())), 0);
    } else if (node == "folder") {
        QCOMPARE(mkdir(lock.constData(), 0700), 0);
    } else {
        const QByteArray fifo = QFile::encodeName(FRoot->filePath(QStringLiteral("fifo")));
        QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
        QCOMPARE(symlink(fifo.constData(), lock.constData()), 0);
    }
    struct stat before {};
    QCOMPARE(lstat(lock.constData(), &before), 0);

    // In a process of its own, so that a lock that waits for ever fails the case after
    // ten seconds rather than holding the test.
    OtherProgram other(FVaultPath);
    QCOMPARE(other.Outcome(),
             QStringLiteral("refused Lock file \"%1\" is not a regular file but %2.").arg(FLockPath, kind));
    struct stat after {};
    QCOMPARE(lstat(lock.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
}

QTEST_GUILESS_MAIN(tst_VaultLock)
#include "tst_VaultLock.moc"
