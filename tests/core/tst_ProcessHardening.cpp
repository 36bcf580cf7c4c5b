// What both programs set first thing: an owner-only umask, no core dumps, no debugger
// attachment and no death by a file-size limit, in this process and in the real
// programs looked at through /proc.
#include "HardenProcess.h"

#include "TestFiles.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

#ifdef KEYHAVEN_ALLOW_CORE_DUMPS
constexpr bool CoreDumpsOff = false;
#else
constexpr bool CoreDumpsOff = true;
#endif

// What a process has set, as /proc shows it: "Umask", the core file size limit and the
// mask of ignored signals.
struct ProcessSettings {
    QByteArray umask;
    QByteArray coreLimit;
    QByteArray ignoredSignals;
};

bool IgnoresSignal(const QByteArray &hexMask, int signal) {
    return (hexMask.toULongLong(nullptr, 16) >> (signal - 1)) & 1;
}

QByteArray FieldOf(const QByteArray &text, const QByteArray &name) {
    for (const QByteArray &line : text.split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).simplified();
    return QByteArray();
}

ProcessSettings ReadSettings(qint64 pid) {
    const QString folder = QStringLiteral("/proc/%1/").arg(pid);
    QFile status(folder + "status");
    QFile limits(folder + "limits");
    if (!status.open(QIODevice::ReadOnly) || !limits.open(QIODevice::ReadOnly))
        return {};
    const QByteArray statusText = status.readAll();
    return {FieldOf(statusText, "Umask:"), FieldOf(limits.readAll(), "Max core file size"),
            FieldOf(statusText, "SigIgn:")};
}

} // namespace

class tst_ProcessHardening : public QObject {
    Q_OBJECT

private slots:
    void hardensTheCallingProcess();
    void programsStartHardened_data();
    void programsStartHardened();
};

void tst_ProcessHardening::hardensTheCallingProcess() {
    // In a child, so that this test process keeps its own settings.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        umask(022);
        std::signal(SIGXFSZ, SIG_DFL);
        HardenProcess();
        rlimit core{};
        getrlimit(RLIMIT_CORE, &core);
        const bool umaskSet = umask(0) == 077;
        const bool coreOff = core.rlim_cur == 0 && core.rlim_max == 0;
        const bool notDumpable = prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0;
        // A write past the file-size limit fails instead of ending the process.
        const rlimit fileSize{1, 1};
        setrlimit(RLIMIT_FSIZE, &fileSize);
        char path[] = "/tmp/keyhaven-fsize-XXXXXX";
        const int fd = mkstemp(path);
        const bool writeFailed = fd >= 0 && write(fd, "ab", 2) == 1 && write(fd, "b", 1) < 0 && errno == EFBIG;
        unlink(path);
        _exit((umaskSet ? 0 : 1) | (coreOff == CoreDumpsOff ? 0 : 2) | (notDumpable == CoreDumpsOff ? 0 : 4) |
              (writeFailed ? 0 : 8));
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status) & 1, 0); // umask 077
    QCOMPARE(WEXITSTATUS(status) & 2, 0); // core dumps
    QCOMPARE(WEXITSTATUS(status) & 4, 0); // dumpable flag
    QCOMPARE(WEXITSTATUS(status) & 8, 0); // EFBIG, not SIGXFSZ
}

void tst_ProcessHardening::programsStartHardened_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    // Each waits for the passphrase of a new vault, which never comes: keyhaven-vault on
    // its input, the window at its first-run prompt.
    QTest::newRow("keyhaven-vault") << QStringLiteral(KEYHAVEN_VAULT_EXE)
                                    << QStringList{"import", "vault.dat", "entries.json"};
    QTest::newRow("keyhaven") << QStringLiteral(KEYHAVEN_EXE) << QStringList();
}

void tst_ProcessHardening::programsStartHardened() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    // A copy of the program in a folder of its own, so that the window finds no vault
    // and nothing of the build folder is touched.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString copy = folder.filePath(QFileInfo(program).fileName());
    QVERIFY(QFile::copy(program, copy));
    QVERIFY(QFile::copy(QFileInfo(program).dir().filePath(QStringLiteral("languages.json")),
                        folder.filePath(QStringLiteral("languages.json"))));
    QVERIFY(WriteAll(folder.filePath(QStringLiteral("entries.json")), "[]"));

    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KEYHAVEN_DATA_DIR"), folder.path());
    process.setProcessEnvironment(environment);
    // The programs must ignore the signal themselves, whatever they inherit.
    process.setChildProcessModifier([] { std::signal(SIGXFSZ, SIG_DFL); });
    const mode_t previous = umask(022);
    process.start(copy, arguments);
    umask(previous);
    QVERIFY(process.waitForStarted());

    // The settings apply a moment after the start; the program then waits for ever.
    ProcessSettings settings;
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && (settings = ReadSettings(process.processId())).umask != "0077")
        QTest::qWait(20);
    process.kill();
    process.waitForFinished();
    QCOMPARE(settings.umask, QByteArray("0077"));
    QCOMPARE(settings.coreLimit == "0 0 bytes", CoreDumpsOff);
    QVERIFY2(IgnoresSignal(settings.ignoredSignals, SIGXFSZ), settings.ignoredSignals.constData());
}

QTEST_GUILESS_MAIN(tst_ProcessHardening)
#include "tst_ProcessHardening.moc"
