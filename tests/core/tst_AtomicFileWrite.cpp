// The one atomic file writer: owner-only new files, kept owner, group and mode, links
// followed to the end, leftovers of interrupted saves removed and nothing else, and
// every failure or kill at a chosen system call leaving the previous file as it was.
#include "AppException.h"
#include "AtomicFileWrite.h"

#include "TestFiles.h"
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Tests the atomic file writer in two ways: by calling it in this process for permissions,
// ownership, chains of links, refusals and the removal of leftovers, and by running a separate
// writing program under strace to inject an error or a kill at a chosen system call. Each test row
// starts in a fresh temporary folder made by init, with FPath naming vault.dat inside it.
// WriteFailure turns the writer's exception into text, and Expected builds the message that text
// must equal. Listing shows every entry of a folder, hidden ones included, so that a left
// temporary file would fail the comparison.
const QByteArray OldContent = "old content";
const QByteArray NewContent = "new content";

// What a write raised, or an empty text when it succeeded.
QString WriteFailure(const QString &path, const QByteArray &content) {
    try {
        WriteFileAtomically(path, content);
        return QString();
    } catch (const AppException &failure) {
        // Only AppException is caught, so any other exception escapes and fails the test instead
        // of turning into text.
        return failure.Message();
    }
}

// For example, a path /t/vault.dat with the reason "the file is read-only." gives: Cannot write
// file "/t/vault.dat": the file is read-only.
QString Expected(const QString &path, const QString &reason) {
    return QStringLiteral("Cannot write file \"%1\": %2").arg(path, reason);
}

// stat follows links, so the mode, owner and inode are those at the end of a chain; qFatal stops
// the whole run rather than failing one row.
struct stat StatOf(const QString &path) {
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        qFatal("cannot stat %s", qPrintable(path));
    return info;
}

} // namespace

class tst_AtomicFileWrite : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newFileIsOwnerOnlyWhateverTheUmask();
    void replacedFileKeepsOwnerGroupAndMode_data();
    void replacedFileKeepsOwnerGroupAndMode();
    void writesThroughAChainOfLinks_data();
    void writesThroughAChainOfLinks();
    void refusesReadOnlyEndOfAChain_data();
    void refusesReadOnlyEndOfAChain();
    void refusesALinkLoop();
    void refusesWhatIsNoRegularFile_data();
    void refusesWhatIsNoRegularFile();
    void removesOnlyLeftoversOfItsOwnSaves();
    void failureAtASystemCallLeavesFileIntact_data();
    void failureAtASystemCallLeavesFileIntact();
    void killBeforeTheRenameLeavesALeftoverTheNextSaveRemoves();

private:
    // The folder is relative to the temporary folder, and empty means that folder itself; entries
    // come sorted by name, with dot files, FIFOs and device nodes listed too.
    [[nodiscard]] QStringList Listing(const QString &folder = QString()) const;
    // Runs the writing child under strace with one injection; false when strace is missing.
    bool RunInjected(QProcess &child, const QString &injection, const QByteArray &content) const;

    // Made anew by init before every row, so no row sees another row's files.
    std::unique_ptr<QTemporaryDir> FDir;
    QString FPath;
};

void tst_AtomicFileWrite::init() {
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    FPath = FDir->filePath(QStringLiteral("vault.dat"));
}

void tst_AtomicFileWrite::cleanup() {
    // Let the temporary folder remove itself after a read-only case.
    QFile::setPermissions(FDir->filePath(QStringLiteral("real")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QStringList tst_AtomicFileWrite::Listing(const QString &folder) const {
    return QDir(FDir->filePath(folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The child's result depends on the injection alone, because strace -f follows any process it
// starts and -o /dev/null keeps the trace off the child's output. The return value is that of
// waitForFinished with a 30-second limit.
bool tst_AtomicFileWrite::RunInjected(QProcess &child, const QString &injection, const QByteArray &content) const {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        return false;
    child.start(strace, {"-f", "-qq", "-o", "/dev/null", "-e", "inject=" + injection, WRITE_FILE_CHILD, FPath,
                         QString::fromLatin1(content)});
    return child.waitForFinished(30000);
}

// With a umask of 0, a writer that left the mode to the umask would create a file that others
// could read; 0600 proves that the writer sets the mode itself.
void tst_AtomicFileWrite::newFileIsOwnerOnlyWhateverTheUmask() {
    const mode_t previous = umask(0);
    const QString failure = WriteFailure(FPath, NewContent);
    // Restored before any QCOMPARE, since a failing comparison returns at once and would leave the
    // umask at 0 for the later tests.
    umask(previous);
    QCOMPARE(failure, QString());
    // The mask drops the file-type bits and keeps the permission, set-id and sticky bits.
    QCOMPARE(StatOf(FPath).st_mode & 07777, mode_t(0600));
    QCOMPARE(ReadAll(FPath), NewContent);
}

void tst_AtomicFileWrite::replacedFileKeepsOwnerGroupAndMode_data() {
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("group");
    QTest::addColumn<uint>("mode");

    QTest::newRow("own file, 0640") << uint(geteuid()) << uint(getegid()) << 0640u;
    // Saved by root, a vault of another user stays that user's.
    QTest::newRow("nobody's file, 0600") << 65534u << 65534u << 0600u;
    QTest::newRow("nobody's file, 0460") << 65534u << 65534u << 0460u;
    // A change of owner clears the set-id bits: they come back all the same.
    QTest::newRow("nobody's file with set-id bits, 06770") << 65534u << 65534u << 06770u;
}

void tst_AtomicFileWrite::replacedFileKeepsOwnerGroupAndMode() {
    QFETCH(uint, owner);
    QFETCH(uint, group);
    QFETCH(uint, mode);
    // The row for one's own file always runs; the other rows need root to chown.
    if (owner != geteuid() && geteuid() != 0)
        QSKIP("only root can give a file to another user");
    QVERIFY(WriteAll(FPath, OldContent));
    const QByteArray path = QFile::encodeName(FPath);
    // chown comes before chmod because a change of owner can clear the set-id bits; the chmod
    // after it sets the exact mode the save must keep.
    QCOMPARE(chown(path.constData(), owner, group), 0);
    QCOMPARE(chmod(path.constData(), mode), 0);

    QCOMPARE(WriteFailure(FPath, NewContent), QString());
    const struct stat info = StatOf(FPath);
    QCOMPARE(uint(info.st_uid), owner);
    QCOMPARE(uint(info.st_gid), group);
    QCOMPARE(uint(info.st_mode & 07777), mode);
    QCOMPARE(ReadAll(FPath), NewContent);
    // Only vault.dat remains, so the temporary file was renamed into place and not left beside it.
    QCOMPARE(Listing(), QStringList{"vault.dat"});
}

void tst_AtomicFileWrite::writesThroughAChainOfLinks_data() {
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("existing file") << true;
    QTest::newRow("dangling chain: the first save creates the file") << false;
}

// The chain is link2 to link1 to real/vault.dat, with relative targets; the save must replace only
// the file at the end and leave both links as links, and on a dangling chain it must create that
// file with mode 0600.
void tst_AtomicFileWrite::writesThroughAChainOfLinks() {
    QFETCH(bool, targetExists);
    QVERIFY(QDir(FDir->path()).mkdir(QStringLiteral("real")));
    const QString target = FDir->filePath(QStringLiteral("real/vault.dat"));
    if (targetExists)
        QVERIFY(WriteAll(target, OldContent));
    const QString link1 = FDir->filePath(QStringLiteral("link1"));
    const QString link2 = FDir->filePath(QStringLiteral("link2"));
    QCOMPARE(symlink("real/vault.dat", QFile::encodeName(link1).constData()), 0);
    QCOMPARE(symlink("link1", QFile::encodeName(link2).constData()), 0);

    QCOMPARE(WriteFailure(link2, NewContent), QString());
    QCOMPARE(ReadAll(target), NewContent);
    // symLinkTarget gives the absolute path of the immediate target, so link2 must still point at
    // link1 and not straight at the file.
    QCOMPARE(QFile::symLinkTarget(link2), link1);
    QCOMPARE(QFile::symLinkTarget(link1), target);
    QCOMPARE(Listing(), (QStringList{"link1", "link2", "real"}));
    QCOMPARE(Listing(QStringLiteral("real")), QStringList{"vault.dat"});
    if (!targetExists)
        QCOMPARE(StatOf(target).st_mode & 07777, mode_t(0600));
}

void tst_AtomicFileWrite::refusesReadOnlyEndOfAChain_data() {
    QTest::addColumn<QString>("readOnly"); // what loses its write bits
    QTest::addColumn<QString>("reason");
    // Root could write anyway: the permission bits alone decide.
    QTest::newRow("file at the end") << "real/vault.dat"
                                     << "the file is read-only.";
    QTest::newRow("folder at the end") << "real"
                                       << "the folder is read-only.";
}

void tst_AtomicFileWrite::refusesReadOnlyEndOfAChain() {
    QFETCH(QString, readOnly);
    QFETCH(QString, reason);
    QVERIFY(QDir(FDir->path()).mkdir(QStringLiteral("real")));
    QVERIFY(WriteAll(FDir->filePath(QStringLiteral("real/vault.dat")), OldContent));
    const QString link2 = FDir->filePath(QStringLiteral("link2"));
    QCOMPARE(symlink("real/vault.dat", QFile::encodeName(FDir->filePath(QStringLiteral("link1"))).constData()), 0);
    QCOMPARE(symlink("link1", QFile::encodeName(link2).constData()), 0);
    // 0555 takes away only the write bits, so the folder can still be entered and the file can
    // still be read.
    QCOMPARE(chmod(QFile::encodeName(FDir->filePath(readOnly)).constData(), 0555), 0);

    // The error names the path the caller gave (link2), not the file at the end of the chain.
    QCOMPARE(WriteFailure(link2, NewContent), Expected(link2, reason));
    QCOMPARE(ReadAll(FDir->filePath(QStringLiteral("real/vault.dat"))), OldContent);
    QCOMPARE(Listing(QStringLiteral("real")), QStringList{"vault.dat"});
}

// vault.dat and other point at each other, so resolving the chain fails with ELOOP, and the loop
// must stay exactly as it was.
void tst_AtomicFileWrite::refusesALinkLoop() {
    QCOMPARE(symlink("other", QFile::encodeName(FPath).constData()), 0);
    QCOMPARE(symlink("vault.dat", QFile::encodeName(FDir->filePath(QStringLiteral("other"))).constData()), 0);
    QCOMPARE(WriteFailure(FPath, NewContent), Expected(FPath, qt_error_string(ELOOP)));
    QCOMPARE(QFile::symLinkTarget(FPath), FDir->filePath(QStringLiteral("other")));
    QCOMPARE(Listing(), (QStringList{"other", "vault.dat"}));
}

void tst_AtomicFileWrite::refusesWhatIsNoRegularFile_data() {
    QTest::addColumn<QString>("node"); // what vault.dat is, or where it links to
    QTest::addColumn<QString>("reason");
    QTest::newRow("directory") << "directory"
                               << "not a regular file but a directory";
    QTest::newRow("FIFO") << "fifo"
                          << "not a regular file but a FIFO";
    QTest::newRow("private device node") << "device"
                                         << "not a regular file but a device";
    QTest::newRow("link to a FIFO") << "link to fifo"
                                    << "not a regular file but a FIFO";
    QTest::newRow("link to /dev/null") << "link to /dev/null"
                                       << "not a regular file but a device";
}

// For the link rows, stat follows vault.dat to the FIFO or to /dev/null, so the before and after
// comparison covers the node at the end; an unchanged inode shows it was not replaced.
void tst_AtomicFileWrite::refusesWhatIsNoRegularFile() {
    QFETCH(QString, node);
    QFETCH(QString, reason);
    const QByteArray path = QFile::encodeName(FPath);
    const QByteArray fifo = QFile::encodeName(FDir->filePath(QStringLiteral("fifo")));
    if (node == "directory") {
        QCOMPARE(mkdir(path.constData(), 0700), 0);
    } else if (node == "fifo") {
        QCOMPARE(mkfifo(path.constData(), 0600), 0);
    } else if (node == "device") {
        if (geteuid() != 0)
            QSKIP("only root makes device nodes");
        QCOMPARE(mknod(path.constData(), S_IFCHR | 0600, makedev(1, 5)), 0); // as /dev/zero
    } else if (node == "link to fifo") {
        QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
        QCOMPARE(symlink("fifo", path.constData()), 0);
    } else {
        QCOMPARE(symlink("/dev/null", path.constData()), 0);
    }
    struct stat before {};
    QCOMPARE(stat(path.constData(), &before), 0);

    QCOMPARE(WriteFailure(FPath, NewContent), Expected(FPath, reason));
    // Nothing was replaced, and the node kept its kind and mode.
    struct stat after {};
    QCOMPARE(stat(path.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    // Only the row for a link to a FIFO makes a second entry in the folder; /dev/null lies outside
    // it.
    const QStringList expected = node == "link to fifo" ? QStringList{"fifo", "vault.dat"} : QStringList{"vault.dat"};
    QCOMPARE(Listing(), expected);
}

// A leftover is a regular file named with a dot, the saved file's name, ".keyhaven-save-" and
// exactly six characters from mkstemp's alphabet; the user rows each break one part of that rule
// and must survive.
void tst_AtomicFileWrite::removesOnlyLeftoversOfItsOwnSaves() {
    QVERIFY(WriteAll(FPath, OldContent));
    const QStringList leftovers{".vault.dat.keyhaven-save-Ab3xY9", ".vault.dat.keyhaven-save-000000"};
    const QStringList usersFiles{
        "vault.dat.backup",                   // a user's own copy
        "vault.dat.Ab3xY9",                   // a temporary file of another program's making
        ".vault.dat.keyhaven-save-Ab3xY",     // one character short
        ".vault.dat.keyhaven-save-Ab3xY90",   // one character more
        ".vault.dat.keyhaven-save-Ab3-Y9",    // a character mkstemp never draws
        "vault.dat.keyhaven-save-Ab3xY9",     // without the leading dot
        ".settings.ini.keyhaven-save-Ab3xY9", // another file's save
    };
    for (const QString &name : leftovers + usersFiles)
        QVERIFY(WriteAll(FDir->filePath(name), name.toUtf8()));
    // A folder or a link of a leftover's name is not of a save's making.
    QVERIFY(QDir(FDir->path()).mkdir(QStringLiteral(".vault.dat.keyhaven-save-Folder")));
    QCOMPARE(
        symlink("vault.dat.backup", QFile::encodeName(FDir->filePath(".vault.dat.keyhaven-save-Link01")).constData()),
        0);

    // The folder and the link have names that fit the rule and must still be kept, since only
    // regular files are removed.
    QCOMPARE(WriteFailure(FPath, NewContent), QString());
    QStringList expected = usersFiles;
    expected << ".vault.dat.keyhaven-save-Folder"
             << ".vault.dat.keyhaven-save-Link01"
             << "vault.dat";
    expected.sort();
    QCOMPARE(Listing(), expected);
    // The contents are compared too, so a user's file that was rewritten in place would also fail.
    for (const QString &name : usersFiles)
        QCOMPARE(ReadAll(FDir->filePath(name)), name.toUtf8());
}

// The injections use strace's syntax: when=1 hits the first call, when=1..3 the first three, and
// when=2 the second. By the row names, the first fsync is the temporary file's and the second the
// folder's.
void tst_AtomicFileWrite::failureAtASystemCallLeavesFileIntact_data() {
    QTest::addColumn<QString>("injection");
    QTest::addColumn<QString>("reason"); // empty: the save succeeds
    QTest::addColumn<bool>("replaced");

    QTest::newRow("mode of the temporary file refused") << "fchmod:error=EPERM" << qt_error_string(EPERM) << false;
    QTest::newRow("disk full at the first write") << "write:error=ENOSPC:when=1" << qt_error_string(ENOSPC) << false;
    // Each interrupted write is retried, so the save succeeds and replaces the file.
    QTest::newRow("interrupted writes are repeated") << "write:error=EINTR:when=1..3" << QString() << true;
    QTest::newRow("sync of the file fails") << "fsync:error=EIO:when=1" << qt_error_string(EIO) << false;
    QTest::newRow("rename fails") << "rename,renameat,renameat2:error=EXDEV" << qt_error_string(EXDEV) << false;
    // The file is replaced but may not survive a power cut: the save says it failed.
    QTest::newRow("sync of the folder fails") << "fsync:error=EIO:when=2" << qt_error_string(EIO) << true;
}

void tst_AtomicFileWrite::failureAtASystemCallLeavesFileIntact() {
    QFETCH(QString, injection);
    QFETCH(QString, reason);
    QFETCH(bool, replaced);
    QVERIFY(WriteAll(FPath, OldContent));

    QProcess child;
    if (!RunInjected(child, injection, NewContent))
        QSKIP("strace is not installed");
    // A failed save is reported, not crashed: the child prints the message plus a newline on
    // standard error and exits with 1.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(child.readAllStandardError()),
             reason.isEmpty() ? QString() : Expected(FPath, reason) + '\n');
    QCOMPARE(child.exitCode(), reason.isEmpty() ? 0 : 1);
    QCOMPARE(ReadAll(FPath), replaced ? NewContent : OldContent);
    // Even when the save fails, only vault.dat is left, so every failing path removes its
    // temporary file.
    QCOMPARE(Listing(), QStringList{"vault.dat"});
}

// The kill arrives on entry to rename, so the temporary file is complete but never moved into
// place, and the old file stays.
void tst_AtomicFileWrite::killBeforeTheRenameLeavesALeftoverTheNextSaveRemoves() {
    QVERIFY(WriteAll(FPath, OldContent));
    QProcess child;
    if (!RunInjected(child, QStringLiteral("rename,renameat,renameat2:signal=SIGKILL"), NewContent))
        QSKIP("strace is not installed");
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    QCOMPARE(ReadAll(FPath), OldContent);
    const QStringList names = Listing();
    // A dot sorts before "v", so the leftover comes first in the two names.
    QCOMPARE(names.size(), 2);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\.vault\\.dat\\.keyhaven-save-[A-Za-z0-9]{6}$"))
                 .match(names.first())
                 .hasMatch(),
             qPrintable(names.first()));
    QCOMPARE(ReadAll(FDir->filePath(names.first())), NewContent); // complete, only not in place

    // This save runs in the test's own process and must both replace the file and remove the
    // leftover of the killed save.
    QCOMPARE(WriteFailure(FPath, "third"), QString());
    QCOMPARE(ReadAll(FPath), QByteArray("third"));
    QCOMPARE(Listing(), QStringList{"vault.dat"});
}

QTEST_GUILESS_MAIN(tst_AtomicFileWrite)
#include "tst_AtomicFileWrite.moc"
