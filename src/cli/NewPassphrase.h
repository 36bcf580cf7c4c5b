// Asking for a new master passphrase with the window's rules: at least
// VaultMinPassphraseLength characters, counted as the window counts them, and typed a
// second time exactly alike, from a terminal or a pipe: a script that gives it once
// would have its next line (an entry's password) taken for the repetition and refused,
// rather than stored as the passphrase.
#pragma once

#include "PassphraseReader.h"

#include <QString>

// False with the rule's message when the passphrase is too short (checked before the
// repetition is asked for) or the repetition differs.
[[nodiscard]] bool ReadNewPassphrase(PassphraseReader &reader, QString &passphrase, QString &errorText);
