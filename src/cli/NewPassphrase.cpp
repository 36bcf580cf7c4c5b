// Asking for a new master passphrase with the window's rules.
#include "NewPassphrase.h"

#include "WipeText.h"
#include "uVaultStore.h"

bool ReadNewPassphrase(PassphraseReader &reader, QString &passphrase, QString &errorText) {
    QString first;
    if (!reader.Read(QStringLiteral("New master passphrase: "), first, errorText))
        return false;
    // QString::size counts UTF-16 code units, so a character outside the Basic Multilingual Plane
    // counts as two.
    if (first.size() < VaultMinPassphraseLength) {
        WipeText(first);
        errorText =
            QStringLiteral("The master passphrase must be at least %1 characters long.").arg(VaultMinPassphraseLength);
        return false;
    }
    QString repeated;
    const bool answered = reader.Read(QStringLiteral("Repeat the new master passphrase: "), repeated, errorText);
    // The comparison is made before repeated is wiped. When the reader failed, its own errorText
    // is kept rather than replaced by the mismatch message.
    const bool same = repeated == first;
    WipeText(repeated);
    if (!answered || !same) {
        WipeText(first);
        if (answered)
            errorText = QStringLiteral("The passphrases do not match.");
        return false;
    }
    passphrase = std::move(first);
    return true;
}
