// The commands of keyhaven-vault, each returning its exit status. Passphrases come from
// the console's input; results go to its output, reasons for a failure to its errors.
#pragma once

#include "Console.h"
#include "ExitCode.h"
#include "PasswordGenerator.h"

#include <QString>
#include <QStringList>

#include <optional>

// --- Reading commands ---

// Checks layout, MAC and that the vault holds an entry document; prints "OK".
[[nodiscard]] ExitCode RunVerify(Console &console, const QString &vaultPath);
// Prints the decrypted entry document byte for byte as stored; to a terminal only when
// it holds no control character but tabs and line breaks (ExitFailure otherwise).
[[nodiscard]] ExitCode RunExport(Console &console, const QString &vaultPath);
// Prints Site and Login of each entry (see ListEntries).
[[nodiscard]] ExitCode RunList(Console &console, const QString &vaultPath);
// Prints the password of the first entry whose Site matches site, then a line feed; to a
// terminal only when it holds no control character (ExitFailure otherwise, with a
// message that names the pipe to use).
[[nodiscard]] ExitCode RunShow(Console &console, const QString &vaultPath, const QString &site);

// --- Writing commands ---

// What import does with a vault that already holds entries.
enum class HeldEntries {
    Refuse, // leave them, and the vault, as they are
    Replace // let the document's entries take their place
};

// Writes the entries of the document file into the vault, in the form the program
// writes; anything but an entry document is refused. An existing vault keeps its
// passphrase, which must open it first; a new one gets a new passphrase, read twice.
[[nodiscard]] ExitCode RunImport(Console &console, const QString &vaultPath, const QString &documentPath,
                                 HeldEntries heldEntries);
// Rewrites an existing vault's stored document under a new passphrase.
[[nodiscard]] ExitCode RunPasswd(Console &console, const QString &vaultPath);

// Merges the entries of each other file, or with none of the conflict copies beside the
// vault, into the vault, two-way: nothing either side wrote is lost, and an entry both
// changed is kept twice. A file that the vault's passphrase does not open takes the next
// passphrase line; one that still does not open is skipped and named (ExitFailure, the
// others merged all the same). The vault keeps its passphrase, or that of passphraseOf.
// Merged conflict copies are removed once the vault is written. Prints each file merged
// and what came from them.
[[nodiscard]] ExitCode RunMerge(Console &console, const QString &vaultPath, const QStringList &others,
                                const std::optional<QString> &passphraseOf);

// --- Making a password ---

// Prints a password made by the rules, then a line feed. The rules are checked before.
[[nodiscard]] ExitCode RunGenerate(Console &console, const PasswordRules &rules);

// --- Changing entries ---

// Where a new password for an entry comes from.
struct PasswordSource {
    enum class Kind { Keep, Read, Generate };
    Kind From = Kind::Keep;
    PasswordRules Rules; // for Generate, already checked
};

// What `edit` changes; what is not given stays.
struct EntryChanges {
    std::optional<QString> Site;
    std::optional<QString> Login;
    PasswordSource Password;
};

// Each of these writes the stored document back with only the one entry's bytes
// changed, stamped with the current time; the other entries keep their bytes.
// Adds an entry after the last one; its password is read (typed twice on a terminal;
// an empty one is refused, or asked for again on a terminal) or generated. A Site that an entry already has is refused.
// A missing vault is created, with a new passphrase as import takes it.
[[nodiscard]] ExitCode RunAdd(Console &console, const QString &vaultPath, const QString &site, const QString &login,
                              const PasswordSource &password);
// Changes the first entry whose Site matches site, as show finds it.
[[nodiscard]] ExitCode RunEdit(Console &console, const QString &vaultPath, const QString &site,
                               const EntryChanges &changes);
// Removes the first entry whose Site matches site.
[[nodiscard]] ExitCode RunRemove(Console &console, const QString &vaultPath, const QString &site);
