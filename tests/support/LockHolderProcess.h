// Another program on this computer taking the vault's lock: the helper program
// keyhaven-test-vault-lock (tests/core/VaultLockChild.cpp) in a process of its own.
#pragma once

#include <QProcess>
#include <QStringList>

class LockHolderProcess {
public:
    // Runs the helper through setpriv as user 65534.
    static QStringList AsOrdinaryUser() { return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}; }

    // Starts helperPath on vaultPath, through launcher (a command that ends by running the
    // arguments after it) when one is given; it holds a lock it gets until End, or for
    // holdMilliseconds when that is given. lockFolder: see VaultLock; empty for the user's.
    LockHolderProcess(const QString &helperPath, const QString &vaultPath, const QStringList &launcher = {},
                      int holdMilliseconds = 0, const QString &lockFolder = QString()) {
        QStringList arguments = launcher + QStringList{helperPath, vaultPath, QString::number(holdMilliseconds)};
        if (!lockFolder.isEmpty())
            arguments << lockFolder;
        FProcess.start(arguments.first(), arguments.mid(1));
    }
    ~LockHolderProcess() {
        FProcess.kill();
        FProcess.waitForFinished();
    }
    LockHolderProcess(const LockHolderProcess &) = delete;
    LockHolderProcess &operator=(const LockHolderProcess &) = delete;

    // What came of its attempt: "held", "busy" (optionally followed by the holder's
    // computer), "unavailable" or "refused" followed by the reason.
    [[nodiscard]] QString Outcome() {
        while (!FProcess.canReadLine() && FProcess.waitForReadyRead(10'000)) {
        }
        return QString::fromLocal8Bit(FProcess.readLine()).trimmed();
    }
    // Lets go of the lock and ends normally.
    [[nodiscard]] bool End() {
        FProcess.closeWriteChannel();
        return FProcess.waitForFinished(10'000) && FProcess.exitCode() == 0;
    }
    // Ends at once, without a chance to clean up, as a crash would.
    [[nodiscard]] bool Die() {
        FProcess.kill();
        return FProcess.waitForFinished(10'000);
    }

private:
    QProcess FProcess;
};
