// The commands of keyhaven-vault, each returning its exit status.
#pragma once

#include "ExitCode.h"

#include <QString>

// Checks layout and MAC; prints "OK".
[[nodiscard]] ExitCode RunVerify(const QString &vaultPath);
// Prints the decrypted entry document exactly as stored.
[[nodiscard]] ExitCode RunExport(const QString &vaultPath);
// Writes the entries of the document file into the vault (created or replaced), in the
// form the program writes; anything but an entry document is refused.
[[nodiscard]] ExitCode RunImport(const QString &vaultPath, const QString &documentPath);
