// The user's lock folder: the runtime folder only when it is the user's own and private,
// else a folder in the home that is made private and refused when it is not; and the
// vault's lock refused, naming the folder, where the folder is refused.
#include "LockFolder.h"
#include "TestFiles.h"
#include "VaultLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uid and gid that "another user's" folders are given to; the refusal text in
// lockFolderIsMadeOrRefused expects it as "user 65534".
constexpr uid_t OtherUser = 65534;

// Makes what the case names at path: "missing", "private" (0700), "mode 0755", "mode
// 0710", "another user's", "link to a private folder" or "file".
[[nodiscard]] bool Make(const QString &path, const QString &what) {
    const QByteArray name = QFile::encodeName(path);
    // Nothing is made, so the path stays absent.
    if (what == "missing")
        return true;
    if (what == "file")
        return WriteAll(path, "x");
    // The target is a private folder, so a refusal of this kind can come only from path being a
    // link.
    if (what == "link to a private folder") {
        const QByteArray target = name + "-target";
        return mkdir(target.constData(), 0700) == 0 && symlink(target.constData(), name.constData()) == 0;
    }
    // Every remaining kind starts as a folder; chmod then sets the exact mode, e.g. "mode 0710"
    // takes "0710" read in base 8.
    if (mkdir(name.constData(), 0700) != 0)
        return false;
    if (what.startsWith("mode "))
        return chmod(name.constData(), what.mid(5).toUInt(nullptr, 8)) == 0;
    if (what == "another user's")
        return chown(name.constData(), OtherUser, OtherUser) == 0;
    // An unknown kind returns false, so a misspelt row fails at QVERIFY instead of testing
    // nothing.
    return what == "private";
}

} // namespace

class tst_LockFolder : public QObject {
    Q_OBJECT
private slots:
    void runtimeFolderOnlyWhenPrivate_data();
    void runtimeFolderOnlyWhenPrivate();
    void lockFolderIsMadeOrRefused_data();
    void lockFolderIsMadeOrRefused();
};

void tst_LockFolder::runtimeFolderOnlyWhenPrivate_data() {
    QTest::addColumn<QString>("runtime"); // what the runtime folder is
    QTest::addColumn<bool>("used");
    QTest::newRow("the user's own, mode 0700") << "private" << true;
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("mode 0755") << "mode 0755" << false;
    QTest::newRow("mode 0710") << "mode 0710" << false;
    QTest::newRow("another user's") << "another user's" << false;
    QTest::newRow("a link to a private folder") << "link to a private folder" << false;
    QTest::newRow("a file") << "file" << false;
}

void tst_LockFolder::runtimeFolderOnlyWhenPrivate() {
    QFETCH(QString, runtime);
    QFETCH(bool, used);
    if (runtime == "another user's" && geteuid() != 0)
        QSKIP("needs root to give a folder to another user");
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString runtimeFolder = root.filePath(QStringLiteral("run-user"));
    // The fallback is never created here; ChooseLockFolder only picks one of the two paths,
    // compared as strings.
    const QString fallbackFolder = root.filePath(QStringLiteral("home/.keyhaven-locks"));
    QVERIFY(Make(runtimeFolder, runtime));
    // geteuid is the owner to match, so a "private" folder made by this process counts as the
    // user's own.
    QCOMPARE(ChooseLockFolder(runtimeFolder, fallbackFolder, geteuid()), used ? runtimeFolder : fallbackFolder);
}

void tst_LockFolder::lockFolderIsMadeOrRefused_data() {
    QTest::addColumn<QString>("existing"); // what is there before
    QTest::addColumn<LockFolderState>("state");
    QTest::addColumn<QString>("refusal"); // %1: the folder

    QTest::newRow("missing: made") << "missing" << LockFolderState::Ready << QString();
    QTest::newRow("private") << "private" << LockFolderState::Ready << QString();
    QTest::newRow("mode 0755") << "mode 0755" << LockFolderState::Refused
                               << "Lock folder \"%1\" is open to other users (mode 0755); it must be 0700.";
    QTest::newRow("mode 0701") << "mode 0701" << LockFolderState::Refused
                               << "Lock folder \"%1\" is open to other users (mode 0701); it must be 0700.";
    QTest::newRow("another user's") << "another user's" << LockFolderState::Refused
                                    << "Lock folder \"%1\" belongs to user 65534, not to user %2.";
    QTest::newRow("a link to a private folder")
        << "link to a private folder" << LockFolderState::Refused << "Lock folder \"%1\" is not a folder.";
    QTest::newRow("a file") << "file" << LockFolderState::Refused << "Lock folder \"%1\" is not a folder.";
    QTest::newRow("in a home that does not exist") << "no home" << LockFolderState::Unavailable << QString();
}

void tst_LockFolder::lockFolderIsMadeOrRefused() {
    QFETCH(QString, existing);
    QFETCH(LockFolderState, state);
    QFETCH(QString, refusal);
    if (existing == "another user's" && geteuid() != 0)
        QSKIP("needs root to give a folder to another user");
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString vaultPath = root.filePath(QStringLiteral("vault.dat"));
    QVERIFY(WriteAll(vaultPath, "vault"));
    // "no home" puts the lock folder under a gone parent that is never created, and such a folder
    // must come out Unavailable, not Ready.
    const QString folder = root.filePath(existing == "no home" ? QStringLiteral("gone/.keyhaven-locks")
                                                               : QStringLiteral(".keyhaven-locks"));
    QVERIFY(existing == "no home" || Make(folder, existing));
    struct stat before {};
    // lstat, not stat, so a link is recorded as the link itself; existed decides whether the
    // branch below must prove a refused folder was left as found.
    const bool existed = lstat(QFile::encodeName(folder).constData(), &before) == 0;
    // %1 becomes the folder and %2 the uid; the "another user's" row runs only as root, so it
    // expects "belongs to user 65534, not to user 0".
    const QString expectedRefusal = QString(refusal)
                                        .replace(QStringLiteral("%1"), folder)
                                        .replace(QStringLiteral("%2"), QString::number(geteuid()));

    QString refusalText;
    QCOMPARE(PrepareLockFolder(folder, geteuid(), refusalText), state);
    // Refusal text is filled only on Refused; Ready and Unavailable leave it empty.
    QCOMPARE(refusalText, state == LockFolderState::Refused ? expectedRefusal : QString());
    struct stat after {};
    // Ready leaves the folder at exactly 0700, whether it was made or found.
    if (state == LockFolderState::Ready) {
        QCOMPARE(lstat(QFile::encodeName(folder).constData(), &after), 0);
        QCOMPARE(after.st_mode & 07777, 0700U);
    } else if (existed) {
        QCOMPARE(lstat(QFile::encodeName(folder).constData(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
    }

    // The vault's lock goes the same way, and a refusal names the folder.
    VaultLock lock(vaultPath, folder);
    const VaultLock::Outcome outcome = lock.Acquire();
    QCOMPARE(outcome, state == LockFolderState::Ready     ? VaultLock::Outcome::Held
                      : state == LockFolderState::Refused ? VaultLock::Outcome::Refused
                                                          : VaultLock::Outcome::Unavailable);
    if (outcome == VaultLock::Outcome::Refused) {
        QCOMPARE(lock.RefusalText(), expectedRefusal);
        QCOMPARE(lock.LockPath(), folder);
    }
    QVERIFY2(!QFile::exists(vaultPath + QStringLiteral(".lock")), "nothing is created beside the vault");
}

QTEST_GUILESS_MAIN(tst_LockFolder)
#include "tst_LockFolder.moc"
