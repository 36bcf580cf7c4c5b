// The vault's lock as other programs meet it: one holder at a time, whichever path names
// the vault; a lock left by a program that died taken over; an earlier version's lock
// beside the vault honoured while its holder runs here and removed when it came from
// another computer; and no lock at all where none can be made.
#include "LockHolderProcess.h"
#include "SharedFileSystem.h"
#include "TestFiles.h"
#include "VaultLock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <chrono>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Another program on this computer taking the vault's lock.
class OtherProgram : public LockHolderProcess {
public:
    OtherProgram(const QString &vaultPath, const QString &lockFolder, const QStringList &launcher = {},
                 int holdMilliseconds = 0)
        : LockHolderProcess(QStringLiteral(VAULT_LOCK_CHILD), vaultPath, launcher, holdMilliseconds, lockFolder) {}
};

// A process id that no process on this computer has any more.
qint64 EndedProcessId() {
    QProcess ended;
    ended.start(QStringLiteral("true"));
    const qint64 id = ended.processId();
    ended.waitForFinished();
    return id;
}

// Where the lock of the vault named fileName in folder lives: named after the folder's
// device and inode, and the file name in hexadecimal.
QString LockPathIn(const QString &lockFolder, const QString &folder, const QString &fileName) {
    struct stat node {};
    if (stat(QFile::encodeName(folder).constData(), &node) != 0)
        return {};
    return QStringLiteral("%1/keyhaven-%2-%3-%4.lock")
        .arg(lockFolder)
        .arg(static_cast<qulonglong>(node.st_dev))
        .arg(static_cast<qulonglong>(node.st_ino))
        .arg(QString::fromLatin1(QFile::encodeName(fileName).toHex()));
}

[[nodiscard]] bool SetAge(const QString &path, qint64 seconds) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime);
}

// flock(1) holding the file's system lock, as every holder of a lock file does; it says
// "held" once it has it.
[[nodiscard]] bool HoldSystemLock(QProcess &holder, const QString &path) {
    holder.start(QStringLiteral("flock"), {path, QStringLiteral("-c"), QStringLiteral("echo held; cat")});
    return holder.waitForReadyRead(10'000);
}

// A FUSE file system (bindfs) that shows a folder at another place, as sshfs shows a
// folder of another computer: what the lock takes for a network drive. Unmounted when
// it goes.
class FuseMount {
public:
    FuseMount(const QString &folder, const QString &mountPoint) : FMountPoint(mountPoint) {
        FProcess.start(QStringLiteral("bindfs"), {QStringLiteral("-f"), folder, mountPoint});
        if (!FProcess.waitForStarted(10'000))
            return;
        const QDeadlineTimer deadline(10'000);
        while (!IsMounted() && !deadline.hasExpired() && FProcess.state() == QProcess::Running)
            QThread::msleep(20);
    }
    ~FuseMount() {
        // Lazily: it goes once nothing has a file of it open, and bindfs ends with it.
        Unmount();
        if (!FProcess.waitForFinished(10'000)) {
            FProcess.kill();
            FProcess.waitForFinished();
            Unmount(); // what a killed bindfs leaves mounted
        }
    }
    FuseMount(const FuseMount &) = delete;
    FuseMount &operator=(const FuseMount &) = delete;

    [[nodiscard]] bool IsMounted() const {
        constexpr unsigned long FuseType = 0x65735546;
        struct statfs fileSystem {};
        return statfs(QFile::encodeName(FMountPoint).constData(), &fileSystem) == 0 &&
               (static_cast<unsigned long>(fileSystem.f_type) & 0xFFFFFFFFUL) == FuseType;
    }

private:
    void Unmount() const { QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), FMountPoint}); }

    QString FMountPoint;
    QProcess FProcess;
};

} // namespace

class tst_VaultLock : public QObject {
    Q_OBJECT
private slots:
    void init();
    void everyNameOfAVaultMeetsOneLock_data();
    void everyNameOfAVaultMeetsOneLock();
    void twoPathsToOneFolderMeetOneLock_data();
    void twoPathsToOneFolderMeetOneLock();
    void longFileNameStillGetsALock();
    void environmentDoesNotMoveTheLock();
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
    void sharedFolderAlsoTakesTheLockBesideTheVault_data();
    void sharedFolderAlsoTakesTheLockBesideTheVault();
    void sharedFileSystemsAreKnownByType_data();
    void sharedFileSystemsAreKnownByType();

private:
    std::unique_ptr<QTemporaryDir> FRoot;
    QString FVaultPath;
    QString FLockFolder;
    QString FLockPath;        // the vault's lock in FLockFolder
    QString FEarlierLockPath; // where earlier versions took it: beside the vault
};

void tst_VaultLock::init() {
    FRoot = std::make_unique<QTemporaryDir>();
    QVERIFY(FRoot->isValid());
    const QString canonicalRoot = QFileInfo(FRoot->path()).canonicalFilePath();
    FVaultPath = FRoot->filePath(QStringLiteral("vault.dat"));
    FLockFolder = canonicalRoot + QStringLiteral("/locks");
    FLockPath = LockPathIn(FLockFolder, canonicalRoot, QStringLiteral("vault.dat"));
    FEarlierLockPath = canonicalRoot + QStringLiteral("/vault.dat.lock");
    QVERIFY(WriteAll(FVaultPath, "vault"));
}

void tst_VaultLock::everyNameOfAVaultMeetsOneLock_data() {
    QTest::addColumn<QString>("named"); // the path the program is given
    QTest::addColumn<QString>("vault"); // the file it finally names, after which its lock is named
    QTest::newRow("the vault itself") << QStringLiteral("vault.dat") << QStringLiteral("vault.dat");
    QTest::newRow("a chain of two links") << QStringLiteral("link2") << QStringLiteral("real/vault.dat");
    QTest::newRow("a folder reached through a link")
        << QStringLiteral("linked-folder/vault.dat") << QStringLiteral("real/vault.dat");
    QTest::newRow("no vault yet") << QStringLiteral("real/new.dat") << QStringLiteral("real/new.dat");
    QTest::newRow("a link to a vault not saved yet") << QStringLiteral("pending") << QStringLiteral("real/new.dat");
}

void tst_VaultLock::everyNameOfAVaultMeetsOneLock() {
    QFETCH(QString, named);
    QFETCH(QString, vault);
    const QDir root(FRoot->path());
    QVERIFY(root.mkdir(QStringLiteral("real")));
    QVERIFY(WriteAll(root.filePath(QStringLiteral("real/vault.dat")), "vault"));
    QVERIFY(QFile::link(QStringLiteral("real/vault.dat"), root.filePath(QStringLiteral("link1"))));
    QVERIFY(QFile::link(QStringLiteral("link1"), root.filePath(QStringLiteral("link2"))));
    QVERIFY(QFile::link(QStringLiteral("real"), root.filePath(QStringLiteral("linked-folder"))));
    QVERIFY(QFile::link(QStringLiteral("real/new.dat"), root.filePath(QStringLiteral("pending"))));

    const QFileInfo finallyNamed(root.filePath(vault));
    QCOMPARE(VaultLock(root.filePath(named), FLockFolder).LockPath(),
             LockPathIn(FLockFolder, finallyNamed.absolutePath(), finallyNamed.fileName()));
}

void tst_VaultLock::twoPathsToOneFolderMeetOneLock_data() {
    QTest::addColumn<bool>("bindMount"); // else a symbolic link to the folder
    QTest::newRow("a folder reached through a link") << false;
    // Another path to the same folder that no link resolution can see through.
    QTest::newRow("a folder mounted a second time") << true;
}

void tst_VaultLock::twoPathsToOneFolderMeetOneLock() {
    QFETCH(bool, bindMount);
    if (bindMount && geteuid() != 0)
        QSKIP("needs root to mount a folder a second time");
    const QDir root(FRoot->path());
    QVERIFY(root.mkdir(QStringLiteral("real")));
    const QString realFolder = root.filePath(QStringLiteral("real"));
    QVERIFY(WriteAll(realFolder + QStringLiteral("/vault.dat"), "vault"));
    const QString otherPath = root.filePath(QStringLiteral("other"));
    QStringList launcher;
    if (bindMount) {
        // In a mount namespace of the other program's own, so nothing outlives it.
        QVERIFY(root.mkdir(QStringLiteral("other")));
        launcher =
            QStringList{"unshare", "-m",       "sh",     "-c", R"(mount --bind "$1" "$2" && shift 2 && exec "$@")",
                        "sh",      realFolder, otherPath};
    } else {
        QVERIFY(QFile::link(realFolder, otherPath));
    }

    VaultLock mine(realFolder + QStringLiteral("/vault.dat"), FLockFolder);
    QCOMPARE(mine.Acquire(), VaultLock::Outcome::Held);
    OtherProgram other(otherPath + QStringLiteral("/vault.dat"), FLockFolder, launcher);
    QCOMPARE(other.Outcome(), QStringLiteral("busy"));
    QCOMPARE(QDir(realFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"vault.dat"});
}

void tst_VaultLock::longFileNameStillGetsALock() {
    // Its name in hexadecimal would pass the system's limit of 255 bytes for a name.
    const QString vaultPath = FRoot->filePath(QString(200, u'v'));
    QVERIFY(WriteAll(vaultPath, "vault"));
    VaultLock mine(vaultPath, FLockFolder);
    QCOMPARE(mine.Acquire(), VaultLock::Outcome::Held);
    QVERIFY(QFile::exists(mine.LockPath()));
    OtherProgram other(vaultPath, FLockFolder);
    QCOMPARE(other.Outcome(), QStringLiteral("busy"));
}

void tst_VaultLock::environmentDoesNotMoveTheLock() {
    // As a program started by cron or by sudo sees another home and no runtime folder:
    // both take the user's own lock folder, from the user id alone.
    VaultLock mine(FVaultPath);
    QCOMPARE(mine.Acquire(), VaultLock::Outcome::Held);
    const QString elsewhere = FRoot->filePath(QStringLiteral("elsewhere"));
    OtherProgram other(FVaultPath, QString(),
                       {"env", "HOME=" + elsewhere, "XDG_RUNTIME_DIR=" + elsewhere, "XDG_DATA_HOME=" + elsewhere});
    QCOMPARE(other.Outcome(), QStringLiteral("busy"));
    QVERIFY(!QFileInfo::exists(elsewhere));
}

void tst_VaultLock::oneHolderAtATime() {
    {
        VaultLock mine(FVaultPath, FLockFolder);
        QCOMPARE(mine.Acquire(), VaultLock::Outcome::Held);
        QVERIFY(QFile::exists(FLockPath));
        QVERIFY2(!QFile::exists(FEarlierLockPath), "nothing that a sync tool would carry is left beside the vault");
        OtherProgram other(FVaultPath, FLockFolder);
        QCOMPARE(other.Outcome(), QStringLiteral("busy"));
    }
    QVERIFY2(!QFile::exists(FLockPath), "a lock goes with its holder");

    OtherProgram other(FVaultPath, FLockFolder);
    QCOMPARE(other.Outcome(), QStringLiteral("held"));
    VaultLock mine(FVaultPath, FLockFolder);
    QCOMPARE(mine.Acquire(), VaultLock::Outcome::Busy);
    QCOMPARE(mine.HolderComputer(), QString()); // this computer
    QCOMPARE(mine.LockPath(), FLockPath);
    QVERIFY(other.End());
    QVERIFY(!QFile::exists(FLockPath));
    QCOMPARE(mine.Acquire(), VaultLock::Outcome::Held);
}

void tst_VaultLock::waitOutlastsAHolderThatEnds() {
    // The holder lets go a second after taking the lock, well inside the wait.
    OtherProgram other(FVaultPath, FLockFolder, {}, 1000);
    QCOMPARE(other.Outcome(), QStringLiteral("held"));
    VaultLock mine(FVaultPath, FLockFolder);
    QCOMPARE(mine.Acquire(10s), VaultLock::Outcome::Held);
}

void tst_VaultLock::lockOfAProgramThatDiedIsTakenOver() {
    OtherProgram other(FVaultPath, FLockFolder);
    QCOMPARE(other.Outcome(), QStringLiteral("held"));
    QVERIFY(other.Die());
    QVERIFY2(QFile::exists(FLockPath), "a killed holder leaves its lock behind");

    VaultLock mine(FVaultPath, FLockFolder);
    QCOMPARE(mine.Acquire(), VaultLock::Outcome::Held);
    QVERIFY(ReadAll(FLockPath).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
}

void tst_VaultLock::lockWrittenByAnother_data() {
    QTest::addColumn<bool>("besideVault"); // an earlier version's lock; else one in the lock folder
    QTest::addColumn<QString>("computer"); // empty: this one
    QTest::addColumn<int>("ageDays");
    QTest::addColumn<bool>("running"); // its holder still runs here
    QTest::addColumn<VaultLock::Outcome>("outcome");
    QTest::addColumn<QString>("holderComputer");

    // A sync tool carried it from another computer, where it concerns other programs.
    QTest::newRow("earlier version, another computer")
        << true << "desk-7" << 0 << false << VaultLock::Outcome::Held << QString();
    QTest::newRow("earlier version, another computer, a month ago")
        << true << "desk-7" << 30 << false << VaultLock::Outcome::Held << QString();
    QTest::newRow("earlier version, this computer, holder gone")
        << true << QString() << 0 << false << VaultLock::Outcome::Held << QString();
    QTest::newRow("earlier version, this computer, holder running")
        << true << QString() << 0 << true << VaultLock::Outcome::Busy << QString();
    // A lock folder in a home on a network drive: whether a holder elsewhere still runs
    // cannot be told from here, however old its lock.
    QTest::newRow("another computer") << false << "desk-7" << 0 << false << VaultLock::Outcome::Busy << "desk-7";
    QTest::newRow("another computer, a month ago")
        << false << "desk-7" << 30 << false << VaultLock::Outcome::Busy << "desk-7";
    QTest::newRow("this computer, holder gone")
        << false << QString() << 0 << false << VaultLock::Outcome::Held << QString();
}

void tst_VaultLock::lockWrittenByAnother() {
    QFETCH(bool, besideVault);
    QFETCH(QString, computer);
    QFETCH(int, ageDays);
    QFETCH(bool, running);
    QFETCH(VaultLock::Outcome, outcome);
    QFETCH(QString, holderComputer);
    const QString lockPath = besideVault ? FEarlierLockPath : FLockPath;
    QVERIFY(QDir().mkpath(FLockFolder));
    QVERIFY(QFile::setPermissions(FLockFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcess holder;
    qint64 holderId = EndedProcessId();
    if (running) {
        QVERIFY(HoldSystemLock(holder, lockPath));
        holderId = holder.processId();
    }
    const QString host = computer.isEmpty() ? QSysInfo::machineHostName() : computer;
    QVERIFY(WriteAll(lockPath, QByteArray::number(holderId) + "\nkeyhaven\n" + host.toUtf8() + "\n"));
    QVERIFY(SetAge(lockPath, ageDays * 24 * 3600));
    const QByteArray before = ReadAll(lockPath);

    VaultLock mine(FVaultPath, FLockFolder);
    QCOMPARE(mine.Acquire(), outcome);
    if (outcome == VaultLock::Outcome::Busy) {
        QCOMPARE(mine.HolderComputer(), holderComputer);
        QCOMPARE(mine.LockPath(), lockPath); // the one that stands in the way
        QCOMPARE(ReadAll(lockPath), before);
        QVERIFY2(!QFile::exists(FLockPath) || !besideVault, "a program that did not get the vault holds nothing");
    } else {
        QVERIFY(ReadAll(FLockPath).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
        QVERIFY2(!QFile::exists(FEarlierLockPath), "an earlier version's lock that holds nothing is removed");
    }
    holder.closeWriteChannel();
    holder.waitForFinished();
}

void tst_VaultLock::lockFileNamingNobody_data() {
    QTest::addColumn<bool>("besideVault"); // an earlier version's lock; else one in the lock folder
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("heldBySomeone"); // a running process holds the file's system lock
    QTest::addColumn<VaultLock::Outcome>("outcome");

    // What a program killed between creating the lock file and writing into it leaves.
    QTest::newRow("empty, left a while ago") << false << QByteArray() << 5 << false << VaultLock::Outcome::Held;
    QTest::newRow("unreadable, left a while ago")
        << false << QByteArray("\n\n") << 5 << false << VaultLock::Outcome::Held;
    QTest::newRow("earlier version, empty, left a while ago")
        << true << QByteArray() << 5 << false << VaultLock::Outcome::Held;
    // Its holder may still be about to write its name.
    QTest::newRow("empty, just made") << false << QByteArray() << 0 << false << VaultLock::Outcome::Busy;
    QTest::newRow("empty, held by a running process") << false << QByteArray() << 5 << true << VaultLock::Outcome::Busy;
    QTest::newRow("earlier version, empty, just made")
        << true << QByteArray() << 0 << false << VaultLock::Outcome::Busy;
    QTest::newRow("earlier version, empty, held by a running process")
        << true << QByteArray() << 5 << true << VaultLock::Outcome::Busy;
}

void tst_VaultLock::lockFileNamingNobody() {
    QFETCH(bool, besideVault);
    QFETCH(QByteArray, content);
    QFETCH(int, ageSeconds);
    QFETCH(bool, heldBySomeone);
    QFETCH(VaultLock::Outcome, outcome);
    const QString lockPath = besideVault ? FEarlierLockPath : FLockPath;
    QVERIFY(QDir().mkpath(FLockFolder));
    QVERIFY(QFile::setPermissions(FLockFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(WriteAll(lockPath, content));
    QVERIFY(SetAge(lockPath, ageSeconds));
    QProcess holder;
    if (heldBySomeone)
        QVERIFY(HoldSystemLock(holder, lockPath));

    VaultLock mine(FVaultPath, FLockFolder);
    QCOMPARE(mine.Acquire(), outcome);
    if (outcome == VaultLock::Outcome::Held) {
        QVERIFY(ReadAll(FLockPath).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
        QVERIFY(!QFile::exists(FEarlierLockPath));
    } else {
        QCOMPARE(ReadAll(lockPath), content);
        QCOMPARE(mine.LockPath(), lockPath);
    }
    holder.closeWriteChannel();
    holder.waitForFinished();
}

void tst_VaultLock::readOnlyFolderGoesWithoutLock_data() {
    QTest::addColumn<bool>("lockFolder"); // the lock folder is read-only; else the vault's
    QTest::addColumn<bool>("asOrdinaryUser");
    QTest::addColumn<QString>("outcome");
    // Root could create the lock anyway: the folder's permission bits are what counts.
    QTest::newRow("lock folder without write permission, as root") << true << false << "unavailable";
    // The system refuses to create it.
    QTest::newRow("own lock folder without write permission, as an ordinary user") << true << true << "unavailable";
    // The lock does not live there.
    QTest::newRow("vault folder without write permission, as root") << false << false << "held";
}

void tst_VaultLock::readOnlyFolderGoesWithoutLock() {
    QFETCH(bool, lockFolder);
    QFETCH(bool, asOrdinaryUser);
    QFETCH(QString, outcome);
    if (asOrdinaryUser && geteuid() != 0)
        QSKIP("needs root to run a case as another user");
    const QString folder = FRoot->filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkdir(folder));
    const QString vaultPath = folder + QStringLiteral("/vault.dat");
    QVERIFY(WriteAll(vaultPath, "vault"));
    QVERIFY(QDir().mkdir(FLockFolder));
    const QFile::Permissions readAndEnter =
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // An ordinary user must be able to reach both folders, and must not be able to write
    // into the read-only one.
    QVERIFY(QFile::setPermissions(FRoot->path(), readAndEnter | QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(folder, lockFolder ? readAndEnter | QFile::WriteOwner : readAndEnter));
    QVERIFY(QFile::setPermissions(FLockFolder, QFile::ReadOwner | QFile::ExeOwner |
                                                   (lockFolder ? QFile::Permissions() : QFile::WriteOwner)));
    if (asOrdinaryUser)
        QCOMPARE(chown(QFile::encodeName(FLockFolder).constData(), 65534, 65534), 0);

    OtherProgram other(vaultPath, FLockFolder, asOrdinaryUser ? LockHolderProcess::AsOrdinaryUser() : QStringList());
    QCOMPARE(other.Outcome(), outcome);
    QVERIFY2(!QFile::exists(vaultPath + QStringLiteral(".lock")), "nothing is created beside the vault");
    QVERIFY(QFile::setPermissions(folder, readAndEnter | QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(FLockFolder, readAndEnter | QFile::WriteOwner));
}

void tst_VaultLock::lockNameOfAnotherKindIsRefused_data() {
    QTest::addColumn<bool>("besideVault"); // an earlier version's lock; else one in the lock folder
    QTest::addColumn<QString>("node");     // what has the lock file's name
    QTest::addColumn<QString>("kind");
    // A FIFO without a writer holds open() for ever; /dev/zero's double is read without end;
    // /dev/null's would be taken for an abandoned lock and removed.
    QTest::newRow("FIFO") << false << "fifo"
                          << "a FIFO";
    QTest::newRow("character device 1,5") << false << "device 1,5"
                                          << "a device";
    QTest::newRow("character device 1,3") << false << "device 1,3"
                                          << "a device";
    QTest::newRow("folder") << false << "folder"
                            << "a directory";
    QTest::newRow("link to a FIFO") << false << "link to a FIFO"
                                    << "a symbolic link";
    QTest::newRow("earlier version, FIFO") << true << "fifo"
                                           << "a FIFO";
    QTest::newRow("earlier version, character device 1,5") << true << "device 1,5"
                                                           << "a device";
}

void tst_VaultLock::lockNameOfAnotherKindIsRefused() {
    QFETCH(bool, besideVault);
    QFETCH(QString, node);
    QFETCH(QString, kind);
    const QString lockPath = besideVault ? FEarlierLockPath : FLockPath;
    QCOMPARE(mkdir(QFile::encodeName(FLockFolder).constData(), 0700), 0);
    const QByteArray lock = QFile::encodeName(lockPath);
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
    OtherProgram other(FVaultPath, FLockFolder);
    QCOMPARE(other.Outcome(),
             QStringLiteral("refused Lock file \"%1\" is not a regular file but %2.").arg(lockPath, kind));
    struct stat after {};
    QCOMPARE(lstat(lock.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QVERIFY2(!QFile::exists(FLockPath) || !besideVault, "a program that did not get the vault holds nothing");
}

void tst_VaultLock::sharedFolderAlsoTakesTheLockBesideTheVault_data() {
    QTest::addColumn<QString>("computer"); // of the lock already beside the vault; "none": no lock there
    QTest::addColumn<VaultLock::Outcome>("outcome");
    QTest::newRow("no lock there") << "none" << VaultLock::Outcome::Held;
    QTest::newRow("left by a program that died here") << QString() << VaultLock::Outcome::Held;
    // That computer sees the same file, and may still hold it.
    QTest::newRow("held from another computer") << "desk-7" << VaultLock::Outcome::Busy;
}

void tst_VaultLock::sharedFolderAlsoTakesTheLockBesideTheVault() {
    QFETCH(QString, computer);
    QFETCH(VaultLock::Outcome, outcome);
    if (geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("bindfs")).isEmpty())
        QSKIP("needs root and bindfs (scripts/install-deps.sh --tests) to mount a FUSE file system");
    const QDir root(FRoot->path());
    QVERIFY(root.mkdir(QStringLiteral("drive")));
    QVERIFY(root.mkdir(QStringLiteral("mounted")));
    QVERIFY(WriteAll(root.filePath(QStringLiteral("drive/vault.dat")), "vault"));
    const QString mounted = QFileInfo(root.filePath(QStringLiteral("mounted"))).canonicalFilePath();
    const FuseMount mount(root.filePath(QStringLiteral("drive")), mounted);
    QVERIFY(mount.IsMounted());
    const QString vaultPath = mounted + QStringLiteral("/vault.dat");
    const QString besideVault = vaultPath + QStringLiteral(".lock");
    if (computer != "none") {
        const QString host = computer.isEmpty() ? QSysInfo::machineHostName() : computer;
        QVERIFY(WriteAll(besideVault, QByteArray::number(EndedProcessId()) + "\nkeyhaven\n" + host.toUtf8() + "\n"));
    }
    const QByteArray before = ReadAll(besideVault);

    {
        VaultLock mine(vaultPath, FLockFolder);
        QCOMPARE(mine.Acquire(), outcome);
        if (outcome == VaultLock::Outcome::Held) {
            QVERIFY(ReadAll(besideVault).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
            QVERIFY(QFile::exists(mine.LockPath())); // and the one in the lock folder
            // A program with a lock folder of another, as on another computer, meets it there.
            OtherProgram other(vaultPath, FRoot->filePath(QStringLiteral("locks-elsewhere")));
            QCOMPARE(other.Outcome(), QStringLiteral("busy"));
        } else {
            QCOMPARE(mine.HolderComputer(), computer);
            QCOMPARE(mine.LockPath(), besideVault);
            QCOMPARE(ReadAll(besideVault), before);
        }
    }
    QCOMPARE(QFile::exists(besideVault), outcome == VaultLock::Outcome::Busy);
}

void tst_VaultLock::sharedFileSystemsAreKnownByType_data() {
    QTest::addColumn<qulonglong>("type"); // statfs's f_type
    QTest::addColumn<bool>("shared");
    QTest::newRow("NFS") << 0x6969ULL << true;
    QTest::newRow("CIFS") << 0xFF534D42ULL << true;
    QTest::newRow("SMB2") << 0xFE534D42ULL << true;
    QTest::newRow("9p") << 0x01021997ULL << true;
    QTest::newRow("FUSE (sshfs)") << 0x65735546ULL << true;
    QTest::newRow("Ceph") << 0x00C36400ULL << true;
    QTest::newRow("AFS") << 0x5346414FULL << true;
    QTest::newRow("ext4") << 0xEF53ULL << false;
    QTest::newRow("tmpfs, a neighbour of 9p's number") << 0x01021994ULL << false;
    QTest::newRow("btrfs") << 0x9123683EULL << false;
    QTest::newRow("overlayfs") << 0x794C7630ULL << false;
}

void tst_VaultLock::sharedFileSystemsAreKnownByType() {
    QFETCH(qulonglong, type);
    QFETCH(bool, shared);
    QCOMPARE(IsSharedFileSystemType(type), shared);
    QVERIFY2(!IsOnSharedFileSystem(FRoot->path()), "the tests' own folder is on a local disk");
}

QTEST_GUILESS_MAIN(tst_VaultLock)
#include "tst_VaultLock.moc"
