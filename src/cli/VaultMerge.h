// The conflict copies of sync tools for keyhaven-vault: merged in before every write, so
// that a computer's changes kept only in a copy are never written over, and named by the
// commands that only read.
#pragma once

#include "Console.h"
#include "TOpenVault.h"

#include <QByteArray>
#include <QString>

// For a writing command, with the vault open and its stored document in stored: the
// conflict copies beside the vault that open with its passphrase are merged in and the
// vault written (see MergeConflictCopies), and stored then holds the merged document;
// what happened is told on standard error. Copies that do not open are named there and
// left alone. False, with nothing removed, when the vault cannot be written.
[[nodiscard]] bool MergeConflictCopiesFirst(Console &console, TOpenVault &vault, QByteArray &stored,
                                            QString &errorText);

// For the reading commands: names on standard error the conflict copies beside the vault.
void NameConflictCopies(Console &console, const QString &vaultPath);
