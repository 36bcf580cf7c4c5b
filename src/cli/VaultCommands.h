// The commands of keyhaven-vault, each returning its exit status.
#pragma once

#include "ExitCode.h"

#include <QString>

// Checks layout and MAC; prints "OK".
[[nodiscard]] ExitCode RunVerify(const QString &vaultPath);
// Prints the decrypted entry document exactly as stored.
[[nodiscard]] ExitCode RunExport(const QString &vaultPath);
// Writes the document file's text into the vault (created or replaced).
[[nodiscard]] ExitCode RunImport(const QString &vaultPath, const QString &documentPath);
