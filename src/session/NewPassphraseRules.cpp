// The rules for a new master passphrase; see NewPassphraseRules.h.
#include "NewPassphraseRules.h"

#include "uVaultStore.h"

TNewPassphraseVerdict JudgeNewPassphrase(const QString &passphrase) {
    // A passphrase exactly VaultMinPassphraseLength units long is accepted; one unit fewer is
    // TooShort.
    return passphrase.size() < VaultMinPassphraseLength ? TNewPassphraseVerdict::TooShort
                                                        : TNewPassphraseVerdict::Accepted;
}

TNewPassphraseVerdict JudgeNewPassphrase(const QString &passphrase, const QString &repeated) {
    // Length goes first, so a short passphrase reports TooShort even when the repetition differs
    // too.
    const TNewPassphraseVerdict length = JudgeNewPassphrase(passphrase);
    if (length != TNewPassphraseVerdict::Accepted)
        return length;
    // Compared exactly, so a trailing space in one field gives Mismatch.
    return repeated == passphrase ? TNewPassphraseVerdict::Accepted : TNewPassphraseVerdict::Mismatch;
}
