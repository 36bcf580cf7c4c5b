// How a command ends.
#include "CommandResult.h"

ExitCode Fail(Console &console, const QString &reason) {
    console.PrintError(reason);
    return ExitFailure;
}

ExitCode Succeed(Console &console, QByteArrayView result) {
    // A result that cannot be written turns into ExitFailure with a message on standard error, so
    // the lost output is not reported as done.
    if (!console.WriteOutput(result))
        return Fail(console, QStringLiteral("Cannot write to standard output."));
    return ExitSuccess;
}
