// The window's hold on the vault: a second window or an import while one window has the
// vault open are refused and change nothing, so is a window while an earlier version
// holds the lock beside the vault; a lock left by a program that died, or carried over
// from another computer, is taken over; and a read-only folder opens.
#include "LockHolderProcess.h"
#include "ModalAnswerer.h"
#include "VaultFolder.h"
#include "VaultLock.h"
#include "uMainForm.h"
#include "uTheme.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTest>

#include <cerrno>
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

// The vault's lock in the user's lock folder, where this version takes it.
QString LockPathOf(const VaultFolder &folder) {
    return VaultLock(folder.VaultPath()).LockPath();
}

// Where earlier versions took the lock: beside the vault.
QString EarlierLockPathOf(const VaultFolder &folder) {
    return QFileInfo(folder.Path()).canonicalFilePath() + QStringLiteral("/vault.dat.lock");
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
    void lockOfAProgramThatDiedIsTakenOver_data();
    void lockOfAProgramThatDiedIsTakenOver();
    void readOnlyFolderOpens();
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
    // Its lock beside the vault, held as every holder of a lock file holds it.
    QTest::newRow("an earlier version of the program") << "earlier" << false << QString();
}

void tst_MainFormVaultLock::refusedWhileHeld() {
    QFETCH(QString, holder);
    QFETCH(bool, firstRun);
    QFETCH(QString, computerLine);
    VaultFolder folder;
    if (!firstRun)
        QVERIFY(folder.WriteVault(Passphrase, OneEntry));
    QVERIFY(folder.WriteFile(QStringLiteral("settings.ini"), Settings));
    const QString lockPath = holder == QStringLiteral("earlier") ? EarlierLockPathOf(folder) : LockPathOf(folder);

    std::unique_ptr<TMainForm> firstWindow;
    std::unique_ptr<LockHolderProcess> program;
    QProcess earlier;
    const auto endEarlier = qScopeGuard([&earlier] {
        earlier.closeWriteChannel();
        earlier.waitForFinished();
    });
    if (holder == QStringLiteral("window")) {
        FAnswerer.SetSteps({A::Type(Passphrase)});
        firstWindow = std::make_unique<TMainForm>(folder.Path(), folder.Path());
        QVERIFY(firstWindow->StartupOk());
    } else if (holder == QStringLiteral("program")) {
        program = std::make_unique<LockHolderProcess>(QStringLiteral(VAULT_LOCK_CHILD), folder.VaultPath());
        QCOMPARE(program->Outcome(), QStringLiteral("held"));
    } else {
        earlier.start(QStringLiteral("flock"), {lockPath, QStringLiteral("-c"), QStringLiteral("echo held; cat")});
        QVERIFY(earlier.waitForReadyRead(10'000));
        QVERIFY(WriteAll(lockPath, QByteArray::number(earlier.processId()) + "\nkeyhaven\n" +
                                       QSysInfo::machineHostName().toUtf8() + "\n"));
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
    const QString lockPath = LockPathOf(folder);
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

void tst_MainFormVaultLock::lockOfAProgramThatDiedIsTakenOver_data() {
    QTest::addColumn<QString>("computer"); // of an earlier version's lock beside the vault; else none
    QTest::newRow("killed here") << QString();
    // A sync tool carried it over: it concerns programs there, not here.
    QTest::newRow("an earlier version on another computer") << "desk-7";
}

void tst_MainFormVaultLock::lockOfAProgramThatDiedIsTakenOver() {
    QFETCH(QString, computer);
    VaultFolder folder;
    QVERIFY(folder.WriteVault(Passphrase, OneEntry));
    const QString lockPath = LockPathOf(folder);
    if (computer.isEmpty()) {
        LockHolderProcess crashed(QStringLiteral(VAULT_LOCK_CHILD), folder.VaultPath());
        QCOMPARE(crashed.Outcome(), QStringLiteral("held"));
        QVERIFY(crashed.Die());
        QVERIFY(QFile::exists(lockPath));
    } else {
        QVERIFY(WriteAll(EarlierLockPathOf(folder), "4242\nkeyhaven\n" + computer.toUtf8() + "\n"));
    }

    FAnswerer.SetSteps({A::Type(Passphrase)});
    TMainForm window(folder.Path(), folder.Path());
    QVERIFY(window.StartupOk());
    QCOMPARE(FAnswerer.Seen(), QStringList{"appTitle: enterCurrentMaster"}); // silently
    QVERIFY(ReadAll(lockPath).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
    QVERIFY(!QFile::exists(EarlierLockPathOf(folder)));
}

void tst_MainFormVaultLock::readOnlyFolderOpens() {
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
        // The lock lives in the user's lock folder, so the window holds it all the same.
        QVERIFY(QFile::exists(LockPathOf(folder)));
        QVERIFY(!QFile::exists(EarlierLockPathOf(folder)));
    }
    QCOMPARE(FAnswerer.Seen().size(), 1);
    QVERIFY(QFile::setPermissions(folder.Path(), readAndEnter | QFile::WriteOwner));
}

void tst_MainFormVaultLock::lockNameOfAnotherKindIsRefused_data() {
    QTest::addColumn<bool>("besideVault"); // where earlier versions took the lock; else the lock folder
    QTest::addColumn<bool>("fifo");        // else a character device that reads as zeros without end
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO beside the vault") << true << true << "a FIFO";
    QTest::newRow("character device 1,5 beside the vault") << true << false << "a device";
    QTest::newRow("FIFO in the lock folder") << false << true << "a FIFO";
    QTest::newRow("character device 1,5 in the lock folder") << false << false << "a device";
}

void tst_MainFormVaultLock::lockNameOfAnotherKindIsRefused() {
    QFETCH(bool, besideVault);
    QFETCH(bool, fifo);
    QFETCH(QString, kind);
    if (!fifo && geteuid() != 0)
        QSKIP("needs root to make a device node");
    VaultFolder folder;
    QVERIFY(folder.WriteVault(Passphrase, OneEntry));
    const QString lockPath = besideVault ? EarlierLockPathOf(folder) : LockPathOf(folder);
    const QByteArray lock = QFile::encodeName(lockPath);
    // The user's lock folder outlives the test: nothing of it stays there.
    const auto removeNode = qScopeGuard([&lock] { unlink(lock.constData()); });
    const QByteArray lockFolder = QFile::encodeName(QFileInfo(lockPath).path());
    QVERIFY(mkdir(lockFolder.constData(), 0700) == 0 || errno == EEXIST);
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
