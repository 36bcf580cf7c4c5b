// The writing commands' side of the vault's lock.
#include "WriterLock.h"

// Waits up to WriterLockWait for another holder. Refused gives the lock's own reason, and Busy
// gives a message with the lock file's path.
bool TakeWriterLock(TOpenVault &vault, QString &errorText) {
    const VaultLock::Outcome outcome = vault.TakeLock(WriterLockWait);
    const VaultLock &lock = vault.Lock();
    if (outcome == VaultLock::Outcome::Refused) {
        errorText = lock.RefusalText();
        return false;
    }
    // Any other outcome allows the write.
    if (outcome != VaultLock::Outcome::Busy)
        return true;
    // An empty computer name leaves the holder's computer out of the message.
    const QString computer = lock.HolderComputer();
    errorText = computer.isEmpty()
                    ? QStringLiteral("The vault is in use by another program (lock file \"%1\").").arg(lock.LockPath())
                    : QStringLiteral("The vault is in use by a program on computer \"%1\" (lock file \"%2\").")
                          .arg(computer, lock.LockPath());
    return false;
}
