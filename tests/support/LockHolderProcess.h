// Another program on this computer taking the vault's lock: the helper program
// keyhaven-test-vault-lock (tests/core/VaultLockChild.cpp) in a process of its own.
#pragma once

#include <QProcess>
#include <QStringList>

class LockHolderProcess {
public:
    // Starts helperPath on vaultPath, as user 65534 when asOrdinaryUser; it holds a lock it
    // gets until End, or for holdMilliseconds when that is given.
    LockHolderProcess(const QString &helperPath, const QString &vaultPath, bool asOrdinaryUser = false,
                      int holdMilliseconds = 0) {
        QStringList arguments{helperPath, vaultPath};
        if (holdMilliseconds > 0)
            arguments << QString::number(holdMilliseconds);
        if (asOrdinaryUser)
            FProcess.start(QStringLiteral("setpriv"),
                           QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + arguments);
        else
            FProcess.start(arguments.first(), arguments.mid(1));
    }
    ~LockHolderProcess() {
        FProcess.kill();
        FProcess.waitForFinished();
    }
    LockHolderProcess(const LockHolderProcess &) = delete;
    LockHolderProcess &operator=(const LockHolderProcess &) = delete;

    // What came of its attempt: "held", "busy" (optionally followed by the holder's
    // computer) or "unavailable".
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
