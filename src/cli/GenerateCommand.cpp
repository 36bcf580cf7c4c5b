// The command that only makes a password: generate.
#include "CommandResult.h"
#include "ScopedWipe.h"
#include "VaultCommands.h"

ExitCode RunGenerate(Console &console, const PasswordRules &rules) {
    QByteArray password;
    ScopedWipe wipePassword(password);
    QString errorText;
    if (!GeneratePassword(rules, password, errorText))
        return Fail(console, errorText);
    ResizeSecret(password, password.size() + 1); // appending could leave a copy behind
    password.back() = '\n';
    return Succeed(console, password);
}
