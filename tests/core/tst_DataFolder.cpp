// The data folder decision as a table over real folders: the option and the variable, a
// writable and a read-only program folder, installed or not, a missing and an uncreatable
// data folder; and the installed marker as the process's sources see it.
// Cases that depend on permissions run the decision as an ordinary user (setpriv), since
// root may create files anywhere.
#include "DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uid and gid that folders meant for the ordinary user are given to; it must match the
// --reuid=65534 and --regid=65534 passed to setpriv in decision, or the user would not own what it
// is meant to write.
constexpr uid_t OrdinaryUser = 65534;
// The user's data folder handed to the probe, relative to the case's folder; it lies under home,
// so whether it can be created depends on who owns home.
const QString UserDataFolder = QStringLiteral("home/.local/share/keyhaven");

// Read and search for everyone, write for no one; callers add WriteOwner where the owner (root, or
// the ordinary user after GiveToOrdinaryUser) should be able to create entries.
QFile::Permissions ReadOnlyFolder() {
    return QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
}

// Makes OrdinaryUser both owner and group of path; chown needs root, so decision calls this only
// after its root check, and any failure returns false.
bool GiveToOrdinaryUser(const QString &path) {
    return ::chown(QFile::encodeName(path).constData(), OrdinaryUser, OrdinaryUser) == 0;
}

// The permission bits of path, following links, including setuid, setgid and sticky through the
// 07777 mask; -1 when stat fails, so a comparison against 0700 then fails instead of passing by
// chance.
int ModeBits(const QString &path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

} // namespace

class tst_DataFolder : public QObject {
    Q_OBJECT
private slots:
    void decision_data();
    void decision();
    void processSourcesTakeRelativePathsFromWorkingFolder();
    void processSourcesIgnoreRelativeDataHome_data();
    void processSourcesIgnoreRelativeDataHome();
    void processSourcesSeeInstalledMarker_data();
    void processSourcesSeeInstalledMarker();
};

// Each row builds a fresh folder tree in decision and names the folder the probe should choose;
// all paths are relative to the case's folder and made absolute there.
void tst_DataFolder::decision_data() {
    QTest::addColumn<QString>("option");   // relative to the case's folder; empty: not given
    QTest::addColumn<QString>("variable"); // likewise
    QTest::addColumn<QString>("program");  // "writable", "read-only", "read-only with vault", each maybe "installed, "
    QTest::addColumn<QString>("userHome"); // "own": the user's; "foreign": root's, read-only
    QTest::addColumn<bool>("asUser");      // decided by an ordinary user, else by root
    QTest::addColumn<QString>("expected"); // the folder, relative; empty when it fails
    QTest::addColumn<QString>("error");

    // An empty string marks a column as absent: no option, no variable, no expected folder, or no
    // error.
    const QString none;
    const QString program = QStringLiteral("program");
    const QString writable = QStringLiteral("writable");
    const QString readOnly = QStringLiteral("read-only");
    const QString withVault = QStringLiteral("read-only with vault");
    const QString own = QStringLiteral("own");
    const QString denied = QStringLiteral("Permission denied");
    // The option's folder lies two levels below home, which exists but holds neither opt nor data,
    // so choosing it also proves its missing parents are created.
    const QString option = QStringLiteral("home/opt/data");
    const QString variable = QStringLiteral("home/var");
    QTest::newRow("option first, created with its parents")
        << option << variable << withVault << own << true << option << none;
    QTest::newRow("variable without option") << none << variable << withVault << own << true << variable << none;
    QTest::newRow("writable program folder") << none << none << writable << own << true << program << none;
    QTest::newRow("read-only program folder holding a vault")
        << none << none << withVault << own << true << program << none;
    QTest::newRow("read-only program folder: user's folder created")
        << none << none << readOnly << own << true << UserDataFolder << none;
    // Run as root (asUser false), the read-only program folder still counts as usable, so root
    // gets the program folder where the ordinary user in the row above gets the user's folder.
    QTest::newRow("root may create files in a read-only folder")
        << none << none << readOnly << own << false << program << none;
    // "foreign" leaves home owned by root, so the ordinary user cannot create
    // home/.local/share/keyhaven and the probe reports the system's reason.
    QTest::newRow("user's folder cannot be created")
        << none << none << readOnly << QStringLiteral("foreign") << true << none << denied;
    // locked is root's and read-only, so the user cannot create locked/data even though the
    // program folder is writable.
    QTest::newRow("option's folder cannot be created")
        << QStringLiteral("locked/data") << none << writable << own << true << none << denied;
    // "file" is a plain file in the case's folder; even root cannot make a folder below it.
    QTest::newRow("option names a file") << QStringLiteral("file") << none << writable << own << false << none
                                         << QStringLiteral("Not a directory");
    // Installed, a new vault never starts beside the programs, whoever may write there.
    QTest::newRow("installed, writable for the user: user's folder")
        << none << none << QStringLiteral("installed, writable") << own << true << UserDataFolder << none;
    // Root could write into the read-only program folder, yet with the installed marker the user's
    // folder is still chosen.
    QTest::newRow("installed, root: user's folder")
        << none << none << QStringLiteral("installed, read-only") << own << false << UserDataFolder << none;
    // An existing vault.dat keeps the program folder even when installed.
    QTest::newRow("installed, holding a vault: the vault stays")
        << none << none << QStringLiteral("installed, read-only with vault") << own << false << program << none;
}

void tst_DataFolder::decision() {
    QFETCH(QString, option);
    QFETCH(QString, variable);
    QFETCH(QString, program);
    QFETCH(QString, userHome);
    QFETCH(bool, asUser);
    QFETCH(QString, expected);
    QFETCH(QString, error);
    // The case needs chown and setpriv, which need root here; without root every row is skipped,
    // not failed.
    if (::geteuid() != 0)
        QSKIP("giving folders to another user and becoming that user needs root");

    // Root owns the case's folder; an ordinary user may pass through but create nothing.
    QTemporaryDir caseDir;
    QVERIFY(caseDir.isValid());
    const QDir root(caseDir.path());
    // The case's folder is writable only by root, so the ordinary user can pass through to
    // program, home and locked but cannot create anything directly beside them.
    QVERIFY(QFile::setPermissions(root.path(), ReadOnlyFolder() | QFile::WriteOwner));
    for (const QString &folder : {QStringLiteral("program"), QStringLiteral("home"), QStringLiteral("locked")})
        QVERIFY(root.mkdir(folder));
    // Created in every case; only the "option names a file" row points at it.
    QVERIFY(QFile(root.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly));
    QVERIFY(QFile::setPermissions(root.filePath(QStringLiteral("locked")), ReadOnlyFolder()));
    // A vault.dat in the program folder is what the "with vault" rows add; it is written before
    // the folder's write bit is taken away below.
    if (program.endsWith(QLatin1String("with vault")))
        QVERIFY(QFile(root.filePath(QStringLiteral("program/vault.dat"))).open(QIODevice::WriteOnly));
    // "writable" and "installed, writable" end in writable; every read-only variant keeps no write
    // bit and stays root's, which stops the ordinary user but not root.
    const bool programWritable = program.endsWith(QLatin1String("writable"));
    QVERIFY(QFile::setPermissions(root.filePath(QStringLiteral("program")),
                                  programWritable ? ReadOnlyFolder() | QFile::WriteOwner : ReadOnlyFolder()));
    if (programWritable)
        QVERIFY(GiveToOrdinaryUser(root.filePath(QStringLiteral("program"))));
    // "own" gives home to the user, so the user can create home/var, home/opt/data and
    // home/.local/share/keyhaven; "foreign" leaves it root's.
    if (userHome == QLatin1String("own"))
        QVERIFY(GiveToOrdinaryUser(root.filePath(QStringLiteral("home"))));

    // The probe is copied into the case's folder: the build tree may be closed to others.
    const QString probe = root.filePath(QStringLiteral("probe"));
    // DATA_FOLDER_PROBE is the probe's path as the build defines it.
    QVERIFY(QFile::copy(QStringLiteral(DATA_FOLDER_PROBE), probe));
    // Empty paths stay empty so an absent option or variable reaches the probe as an empty
    // argument; others are joined and cleaned, e.g. "home/opt/data" becomes <case>/home/opt/data.
    const auto absolute = [&](const QString &relative) {
        return relative.isEmpty() ? relative : QDir::cleanPath(root.filePath(relative));
    };
    // The probe's five arguments, in order: option, variable, program folder, user's data folder,
    // and "installed" or empty.
    const QStringList decideArguments{
        absolute(option), absolute(variable), root.filePath(QStringLiteral("program")), root.filePath(UserDataFolder),
        program.startsWith(QLatin1String("installed")) ? QStringLiteral("installed") : QString()};
    // Taken before the run, so the 0700 check below applies only to folders the probe itself
    // created; the program folder already exists with the mode set above.
    const bool existedBefore = !expected.isEmpty() && QFileInfo::exists(absolute(expected));

    QProcess run;
    // setpriv sets real and effective uid and gid to 65534 and clears supplementary groups before
    // running the probe, so none of root's rights reach the decision.
    if (asUser)
        run.start(QStringLiteral("setpriv"),
                  QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups"), probe} +
                      decideArguments);
    else
        run.start(probe, decideArguments);
    QVERIFY(run.waitForFinished());
    QCOMPARE(run.exitCode(), 0);
    // The output must split into three parts: the chosen folder, the error text, and what follows
    // the last newline.
    const QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(1), error);
    // On a failure the chosen-folder line is not checked.
    if (!error.isEmpty())
        return;
    QCOMPARE(lines.at(0), absolute(expected));
    QVERIFY(QFileInfo(absolute(expected)).isDir());
    // A folder the decision created must be owner-only, 0700, whatever umask the probe ran with.
    if (!existedBefore)
        QCOMPARE(ModeBits(absolute(expected)), 0700);
}

// Relative option and variable values resolve against the working folder, and an absolute
// XDG_DATA_HOME gives the user's data folder below it.
void tst_DataFolder::processSourcesTakeRelativePathsFromWorkingFolder() {
    QTemporaryDir working;
    QVERIFY(working.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(working.path()));
    // The trailing slash must not survive: FVariable is compared without it.
    qputenv("KEYHAVEN_DATA_DIR", "from/variable/");
    qputenv("XDG_DATA_HOME", QFile::encodeName(working.filePath(QStringLiteral("share"))));
    const DataFolderSources sources = ProcessDataFolderSources(QStringLiteral("../from-option"), QStringLiteral("/p"));
    // The variables are undone before any comparison, so a failing QCOMPARE, which returns at
    // once, leaves nothing set for later tests.
    qunsetenv("KEYHAVEN_DATA_DIR");
    // With no option and KEYHAVEN_DATA_DIR unset, both FOption and FVariable come out empty.
    const DataFolderSources withoutVariable = ProcessDataFolderSources(QString(), QStringLiteral("/p"));
    qunsetenv("XDG_DATA_HOME");
    QVERIFY(QDir::setCurrent(previous));

    // "../" is resolved, e.g. a working folder /tmp/abc gives /tmp/from-option.
    QCOMPARE(sources.FOption, QDir::cleanPath(working.path() + QStringLiteral("/../from-option")));
    QCOMPARE(sources.FVariable, working.filePath(QStringLiteral("from/variable")));
    QCOMPARE(sources.FProgramFolder, QStringLiteral("/p"));
    QCOMPARE(sources.FUserDataFolder, working.filePath(QStringLiteral("share/keyhaven")));
    QCOMPARE(withoutVariable.FVariable, QString());
    QCOMPARE(withoutVariable.FOption, QString());
}

void tst_DataFolder::processSourcesIgnoreRelativeDataHome_data() {
    QTest::addColumn<QByteArray>("dataHome"); // XDG_DATA_HOME, "%CASE%" standing for the case's folder
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("expected"); // relative to the case's folder

    const QString homeDefault = QStringLiteral("home/.local/share/keyhaven");
    QTest::newRow("absolute: used") << QByteArray("%CASE%/share") << true << QStringLiteral("share/keyhaven");
    QTest::newRow("absolute, not clean: cleaned")
        << QByteArray("%CASE%/x/../share/") << true << QStringLiteral("share/keyhaven");
    // The XDG rules: a relative value is invalid and ignored, as if the variable were unset.
    QTest::newRow("relative: ignored") << QByteArray("rel/x") << true << homeDefault;
    QTest::newRow("relative to the working folder: ignored") << QByteArray("./share") << true << homeDefault;
    QTest::newRow("empty: ignored") << QByteArray() << true << homeDefault;
    QTest::newRow("unset") << QByteArray() << false << homeDefault;
}

void tst_DataFolder::processSourcesIgnoreRelativeDataHome() {
    QFETCH(QByteArray, dataHome);
    QFETCH(bool, set);
    QFETCH(QString, expected);
    QTemporaryDir caseDir;
    QVERIFY(caseDir.isValid());
    const QByteArray savedHome = qgetenv("HOME");
    const QString previous = QDir::currentPath();
    // Run from the case's folder, so that a relative value taken as a path would land there.
    QVERIFY(QDir::setCurrent(caseDir.path()));
    qputenv("HOME", QFile::encodeName(caseDir.filePath(QStringLiteral("home"))));
    if (set)
        qputenv("XDG_DATA_HOME", dataHome.replace("%CASE%", QFile::encodeName(caseDir.path())));
    else
        qunsetenv("XDG_DATA_HOME");
    const DataFolderSources sources = ProcessDataFolderSources(QString(), QStringLiteral("/p"));
    qunsetenv("XDG_DATA_HOME");
    qputenv("HOME", savedHome);
    QVERIFY(QDir::setCurrent(previous));

    QCOMPARE(sources.FUserDataFolder, caseDir.filePath(expected));
}

void tst_DataFolder::processSourcesSeeInstalledMarker_data() {
    QTest::addColumn<QString>("marker"); // where the marker is, relative to the case's folder; empty: nowhere
    QTest::addColumn<bool>("installed");

    const QString name = QLatin1String(InstalledMarkerFileName);
    QTest::newRow("unpacked copy: no marker") << QString() << false;
    QTest::newRow("marker beside the programs") << QStringLiteral("program/") + name << true;
    QTest::newRow("marker only in the folder above") << name << false;
}

void tst_DataFolder::processSourcesSeeInstalledMarker() {
    QFETCH(QString, marker);
    QFETCH(bool, installed);
    QTemporaryDir caseDir;
    QVERIFY(caseDir.isValid());
    const QDir root(caseDir.path());
    QVERIFY(root.mkdir(QStringLiteral("program")));
    if (!marker.isEmpty())
        QVERIFY(QFile(root.filePath(marker)).open(QIODevice::WriteOnly));

    QCOMPARE(ProcessDataFolderSources(QString(), root.filePath(QStringLiteral("program"))).FInstalled, installed);
}

QTEST_GUILESS_MAIN(tst_DataFolder)
#include "tst_DataFolder.moc"
