// Opening a vault for a command: its passphrase asked for and the vault opened through
// the program's open vault; for the commands that write, with the vault's lock taken
// first and held until the vault goes.
#pragma once

#include "PassphraseReader.h"
#include "TEntryList.h"
#include "TOpenVault.h"

#include <QByteArray>
#include <QString>

// The stored document of an existing vault, exactly as stored. A missing vault is
// refused before the passphrase is asked for. Reading commands take no lock.
[[nodiscard]] bool OpenForReading(const QString &vaultPath, PassphraseReader &reader, QByteArray &document,
                                  QString &errorText);
// The entries of an existing vault, read as the window reads them; false with the
// reader's reason when the vault does not hold an entry document.
[[nodiscard]] bool OpenEntries(const QString &vaultPath, PassphraseReader &reader, TEntryList &entries,
                               QString &errorText);

// Every command that writes starts here, before it reads anything of the vault: the
// vault's lock is taken, and refused while another program holds it. An existing vault
// is then opened with the passphrase asked for now into stored, exactly as stored, and
// exists is set; nothing is written when that fails. The conflict copies beside it that
// open with that passphrase are merged in first (see MergeConflictCopiesFirst), so stored
// holds them too. A missing one is left for the command to create (see TakeNewPassphrase).
[[nodiscard]] bool OpenForWriting(Console &console, TOpenVault &vault, PassphraseReader &reader, QByteArray &stored,
                                  bool &exists, QString &errorText);
// For merge: the vault's lock taken as for any write, then the existing vault opened into
// entries with the passphrase asked for now; nothing is merged in yet.
[[nodiscard]] bool OpenForMerging(TOpenVault &vault, PassphraseReader &reader, TEntryList &entries, QString &errorText);
// Asks for the passphrase of a vault about to be created and hands it to the vault.
[[nodiscard]] bool TakeNewPassphrase(TOpenVault &vault, PassphraseReader &reader, QString &errorText);
