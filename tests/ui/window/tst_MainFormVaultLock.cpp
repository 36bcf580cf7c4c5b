// The window's hold on the vault: a second window or an import while one window has the
// vault open are refused and change nothing, a lock left by a program that died is
// taken over, a holder on another computer is named, and a read-only folder opens
// without a lock.
#include "LockHolderProcess.h"
#include "ModalAnswerer.h"
#include "VaultFolder.h"
#include "uMainForm.h"
#include "uTheme.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using Steps = QList<ModalAnswerer::Step>;
using A = ModalAnswerer;

namespace {

const QByteArray ImportedDocument =
    R"([{"Name":"bank","Login":"bob","Password":"pw2","UpdatedAt":"2026-01-02 03:04:06"}])";
const QByteArray Settings = "[ui]\r\nlanguage=de\r\n";

struct CommandResult {
    int exitCode = -1;
    QString errorOutput;
};

// keyhaven-vault import of ImportedDocument into the folder's vault, replacing its entries.
CommandResult Import(const VaultFolder &folder) {
    const QString document = folder.Path() + QStringLiteral("/document.json");
    if (!folder.WriteFile(QStringLiteral("document.json"), ImportedDocument))
        return {}; // exit code -1: no caller's expectation holds
    QProcess process;
    process.start(QStringLiteral(KEYHAVEN_VAULT_EXE),
                  {QStringLiteral("import"), QStringLiteral("--replace"), folder.VaultPath(), document});
    process.write(Passphrase.toUtf8() + '\n');
    process.closeWriteChannel();
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

// Ends the test program when the scope it guards has not ended within the limit: a
// window that waits on its lock for ever fails the run instead of holding it.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : FThread([this, limit] {
              std::unique_lock<std::mutex> lock(FMutex);
              if (!FEnded.wait_for(lock, limit, [this] { return FDone; }))
                  qFatal("still blocked after %lld seconds", static_cast<long long>(limit.count()));
          }) {}
    ~Watchdog() {
        {
            const std::lock_guard<std::mutex> lock(FMutex);
            FDone = true;
        }
        FEnded.notify_one();
        FThread.join();
    }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    std::mutex FMutex;
    std::condition_variable FEnded;
    bool FDone = false;
    std::thread FThread; // last: it starts once the rest is there
};

} // namespace

class tst_MainFormVaultLock : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterThemeFonts(); }
    void refusedWhileHeld_data();
    void refusedWhileHeld();
    void importRefusedWhileWindowHolds();
    void lockOfAProgramThatDiedIsTakenOver();
    void readOnlyFolderOpensWithoutLock();
    void lockNameOfAnotherKindIsRefused_data();
    void lockNameOfAnotherKindIsRefused();

private:
    ModalAnswerer FAnswerer;
};

void tst_MainFormVaultLock::refusedWhileHeld_data() {
    QTest::addColumn<QString>("holder");
    QTest::addColumn<bool>("firstRun");
    QTest::addColumn<QString>("computerLine"); // the message's line naming the computer, if any

    QTest::newRow("another window") << "window" << false << QString();
    QTest::newRow("another program") << "program" << false << QString();
    QTest::newRow("another program, first run") << "program" << true << QString();
    QTest::newRow("a program on another computer") << "desk-7" << false << "\nvaultInUseComputer desk-7";
}

void tst_MainFormVaultLock::refusedWhileHeld() {
    QFETCH(QString, holder);
    QFETCH(bool, firstRun);
    QFETCH(QString, computerLine);
    VaultFolder folder;
    if (!firstRun)
        QVERIFY(folder.WriteVault(Passphrase, OneEntry));
    QVERIFY(folder.WriteFile(QStringLiteral("settings.ini"), Settings));
    const QString lockPath = QFileInfo(folder.Path()).canonicalFilePath() + QStringLiteral("/vault.dat.lock");

    std::unique_ptr<TMainForm> firstWindow;
    std::unique_ptr<LockHolderProcess> program;
    if (holder == QStringLiteral("window")) {
        FAnswerer.SetSteps({A::Type(Passphrase)});
        firstWindow = std::make_unique<TMainForm>(folder.Path(), folder.Path());
        QVERIFY(firstWindow->StartupOk());
    } else if (holder == QStringLiteral("program")) {
        program = std::make_unique<LockHolderProcess>(QStringLiteral(VAULT_LOCK_CHILD), folder.VaultPath());
        QCOMPARE(program->Outcome(), QStringLiteral("held"));
    } else {
        QVERIFY(folder.WriteFile(QStringLiteral("vault.dat.lock"), "4242\nkeyhaven\n" + holder.toUtf8() + "\n"));
    }
    const QByteArray vaultBefore = folder.VaultBytes();
    const QByteArray lockBefore = ReadAll(lockPath);

    FAnswerer.SetSteps({A::Enter()});
    {
        TMainForm second(folder.Path(), folder.Path());
        QVERIFY(!second.StartupOk());
        QCOMPARE(second.StartupOutcome(), TMainForm::TStartupOutcome::VaultInUse);
    }
    // The one message, and no prompt before or after it.
    QCOMPARE(FAnswerer.Seen(), QStringList{"appTitle: vaultInUse" + computerLine + "\nvaultInUseFile " + lockPath});
    QCOMPARE(folder.VaultBytes(), vaultBefore);
    QCOMPARE(ReadAll(folder.SettingsPath()), Settings);
    QCOMPARE(ReadAll(lockPath), lockBefore);
}

void tst_MainFormVaultLock::importRefusedWhileWindowHolds() {
    VaultFolder folder;
    QVERIFY(folder.WriteVault(Passphrase, OneEntry));
    const QString lockPath = QFileInfo(folder.Path()).canonicalFilePath() + QStringLiteral("/vault.dat.lock");
    FAnswerer.SetSteps({A::Type(Passphrase)});
    auto window = std::make_unique<TMainForm>(folder.Path(), folder.Path());
    QVERIFY(window->StartupOk());
    const QByteArray before = folder.VaultBytes();

    const CommandResult refused = Import(folder);
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.errorOutput,
             QStringLiteral("The vault is in use by another program (lock file \"%1\").\n").arg(lockPath));
    QCOMPARE(folder.VaultBytes(), before);

    // Once the window has gone, the same import goes through.
    window.reset();
    QVERIFY2(!QFile::exists(lockPath), "the window lets go of the vault when it goes");
    const CommandResult imported = Import(folder);
    QCOMPARE(imported.exitCode, 0);
    QCOMPARE(folder.ReadVault(Passphrase), QString::fromUtf8(ImportedDocument));
}

void tst_MainFormVaultLock::lockOfAProgramThatDiedIsTakenOver() {
    VaultFolder folder;
    QVERIFY(folder.WriteVault(Passphrase, OneEntry));
    const QString lockPath = QFileInfo(folder.Path()).canonicalFilePath() + QStringLiteral("/vault.dat.lock");
    {
        LockHolderProcess crashed(QStringLiteral(VAULT_LOCK_CHILD), folder.VaultPath());
        QCOMPARE(crashed.Outcome(), QStringLiteral("held"));
        QVERIFY(crashed.Die());
    }
    QVERIFY(QFile::exists(lockPath));

    FAnswerer.SetSteps({A::Type(Passphrase)});
    TMainForm window(folder.Path(), folder.Path());
    QVERIFY(window.StartupOk());
    QCOMPARE(FAnswerer.Seen(), QStringList{"appTitle: enterCurrentMaster"}); // silently
    QVERIFY(ReadAll(lockPath).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
}

void tst_MainFormVaultLock::readOnlyFolderOpensWithoutLock() {
    VaultFolder folder;
    QVERIFY(folder.WriteVault(Passphrase, OneEntry));
    const QFile::Permissions readAndEnter = QFile::ReadOwner | QFile::ExeOwner;
    QVERIFY(QFile::setPermissions(folder.Path(), readAndEnter));

    // The settings cannot be written at the end either; that is reported, on standard error
    // for a window that never showed.
    FAnswerer.SetSteps({A::Type(Passphrase)});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^keyhaven: .*settings\\.ini")));
    {
        TMainForm window(folder.Path(), folder.Path());
        QVERIFY(window.StartupOk());
        QCOMPARE(window.Entries().Cell(0, 1), QStringLiteral("mail"));
        QVERIFY(!QFile::exists(folder.Path() + QStringLiteral("/vault.dat.lock")));
    }
    QCOMPARE(FAnswerer.Seen().size(), 1);
    QVERIFY(QFile::setPermissions(folder.Path(), readAndEnter | QFile::WriteOwner));
}

void tst_MainFormVaultLock::lockNameOfAnotherKindIsRefused_data() {
    QTest::addColumn<bool>("fifo"); // else a character device that reads as zeros without end
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << true << "a FIFO";
    QTest::newRow("character device 1,5") << false << "a device";
}

void tst_MainFormVaultLock::lockNameOfAnotherKindIsRefused() {
    QFETCH(bool, fifo);
    QFETCH(QString, kind);
    if (!fifo && geteuid() != 0)
        QSKIP("needs root to make a device node");
    VaultFolder folder;
    QVERIFY(folder.WriteVault(Passphrase, OneEntry));
    const QString lockPath = QFileInfo(folder.Path()).canonicalFilePath() + QStringLiteral("/vault.dat.lock");
    const QByteArray lock = QFile::encodeName(lockPath);
    QCOMPARE(fifo ? mkfifo(lock.constData(), 0600) : mknod(lock.constData(), S_IFCHR | 0600, makedev(1, 5)), 0);
    const QByteArray before = folder.VaultBytes();
    const QString refusal = QStringLiteral("Lock file \"%1\" is not a regular file but %2.").arg(lockPath, kind);

    FAnswerer.SetSteps({A::Enter()});
    {
        const Watchdog watchdog(std::chrono::seconds(30));
        TMainForm window(folder.Path(), folder.Path());
        QVERIFY(!window.StartupOk());
    }
    // Before any prompt, as for a vault that is no regular file, and without settings.ini.
    QCOMPARE(FAnswerer.Seen(), QStringList{"appTitle: " + refusal});
    QVERIFY(!QFile::exists(folder.SettingsPath()));
    // The companion's import, which waits a minute at most here.
    const CommandResult refused = Import(folder);
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.errorOutput, refusal + u'\n');
    QCOMPARE(folder.VaultBytes(), before);
    struct stat node {};
    QCOMPARE(lstat(lock.constData(), &node), 0);
    QVERIFY2(fifo ? S_ISFIFO(node.st_mode) : S_ISCHR(node.st_mode), "what had the lock's name is left as it was");
}

QTEST_MAIN(tst_MainFormVaultLock)
#include "tst_MainFormVaultLock.moc"
