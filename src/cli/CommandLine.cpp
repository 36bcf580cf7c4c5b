// Parsing keyhaven-vault's arguments and running the chosen command.
#include "CommandLine.h"

#include "ConsoleOutput.h"
#include "VaultCommands.h"

namespace {

const char *const UsageLine = "usage: keyhaven-vault verify VAULT | export VAULT | import VAULT DOCUMENT";

} // namespace

ExitCode RunCommandLine(const QStringList &arguments) {
    const QString command = arguments.value(0);
    const qsizetype operands = arguments.size() - 1;
    if (command == QLatin1String("verify") && operands == 1)
        return RunVerify(arguments[1]);
    if (command == QLatin1String("export") && operands == 1)
        return RunExport(arguments[1]);
    if (command == QLatin1String("import") && operands == 2)
        return RunImport(arguments[1], arguments[2]);
    if ((command == QLatin1String("--help") || command == QLatin1String("-h")) && operands == 0) {
        // Asked for: the usage line is the result.
        return WriteResult(QByteArray(UsageLine) + '\n') ? ExitSuccess : ExitFailure;
    }
    PrintError(QString::fromLatin1(UsageLine));
    return ExitUsage;
}
