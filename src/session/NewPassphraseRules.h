// The rules for a new master passphrase, alike in the window and in keyhaven-vault: at
// least VaultMinPassphraseLength characters, counted as UTF-16 code units (a character
// outside the Basic Multilingual Plane counts twice), and typed a second time exactly.
#pragma once

#include <QString>

enum class TNewPassphraseVerdict { Accepted, TooShort, Mismatch };

// The length alone: judged before the repetition is asked for.
[[nodiscard]] TNewPassphraseVerdict JudgeNewPassphrase(const QString &passphrase);
// The length, then the repetition.
[[nodiscard]] TNewPassphraseVerdict JudgeNewPassphrase(const QString &passphrase, const QString &repeated);
