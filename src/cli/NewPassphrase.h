// Asking for a new master passphrase with the window's rules: at least
// VaultMinPassphraseLength characters, counted as the window counts them, and, where
// asked for, typed a second time exactly alike.
#pragma once

#include "PassphraseReader.h"

#include <QString>

// False with the rule's message when the passphrase is too short (checked before the
// repetition is asked for) or the repetition differs.
[[nodiscard]] bool ReadNewPassphrase(PassphraseReader &reader, bool askTwice, QString &passphrase, QString &errorText);
