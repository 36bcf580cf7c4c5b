// The window's hold on the vault: taken before the first prompt and kept until the
// program ends, so that no other program writes the vault meanwhile.
#include "uMainForm.h"

#include "uAppDialog.h"
#include "uLocale.h"

#include <QDir>

namespace {

// Names the lock file, and the computer of its holder when that is another one, so the
// user can remove a lock that no program holds any more.
QString VaultInUseText(const VaultLock &lock) {
    QString text = Translate(QStringLiteral("vaultInUse"));
    const QString computer = lock.HolderComputer();
    if (!computer.isEmpty())
        text += u'\n' + Translate(QStringLiteral("vaultInUseComputer")) + u' ' + computer;
    return text + u'\n' + Translate(QStringLiteral("vaultInUseFile")) + u' ' +
           QDir::toNativeSeparators(lock.LockPath());
}

} // namespace

bool TMainForm::TakeVaultLock() {
    const VaultLock::Outcome outcome = FVault->TakeLock();
    if (outcome == VaultLock::Outcome::Refused) {
        FVaultRefused = true;
        ShowMessageDialog(Translate(QStringLiteral("appTitle")), FVault->Lock().RefusalText());
        return false;
    }
    // Without a lock (a read-only folder) the vault still opens: no save can succeed there.
    if (outcome != VaultLock::Outcome::Busy)
        return true;
    FVaultRefused = true;
    FStartupOutcome = TStartupOutcome::VaultInUse;
    ShowMessageDialog(Translate(QStringLiteral("appTitle")), VaultInUseText(FVault->Lock()));
    return false;
}
