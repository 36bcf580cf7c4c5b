// The vault's lock for the commands that write: taken as the window takes it, with a
// short wait, so that a command never writes under a program that has the vault open.
#pragma once

#include "TOpenVault.h"

#include <QString>

#include <chrono>

// How long a writing command waits for another holder to let go.
inline constexpr std::chrono::seconds WriterLockWait{2};

// True when the command may write: it holds the lock, or no lock can be made in the
// vault's folder. False, with the reason in errorText, while another program holds it
// or when something other than a regular file has the lock file's name.
[[nodiscard]] bool TakeWriterLock(TOpenVault &vault, QString &errorText);
