// keyhaven-vault: the command-line companion for scripting and backups.
#include "CommandLine.h"
#include "StandardConsole.h"
#include "HardenProcess.h"

#include <QByteArray>
#include <QList>

int main(int argc, char *argv[]) {
    HardenProcess();
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    StandardConsole console;
    return RunCommandLine(arguments, console);
}
