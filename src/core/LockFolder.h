// Where one user's vault locks live: a folder fixed by the user id alone, never by the
// environment, so that every program the user runs (from the desktop, cron, sudo -u)
// meets the same locks.
#pragma once

#include <QString>

#include <sys/types.h>

// runtimeFolder when it is a folder of the user's own with mode 0700 (as the system's
// per-user runtime folder is), else fallbackFolder.
[[nodiscard]] QString ChooseLockFolder(const QString &runtimeFolder, const QString &fallbackFolder, uid_t user);

// For the user this program runs as: /run/user/UID, else ".keyhaven-locks" in the home
// folder the password database gives; empty when it gives none.
[[nodiscard]] QString PerUserLockFolder();

enum class LockFolderState {
    Ready,       // the user's own folder, closed to everybody else
    Unavailable, // missing and cannot be made (no home, a read-only home)
    Refused,     // something else has its name; the refusal text says what
};

// Makes the folder, mode 0700, when it is missing. What is there already is used only
// when it is a folder (not a link to one) that belongs to the user and that nobody else
// may enter; otherwise refusalText says why, and it is left as it is.
[[nodiscard]] LockFolderState PrepareLockFolder(const QString &folder, uid_t user, QString &refusalText);
