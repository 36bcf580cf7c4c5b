// keyhaven-vault: the command-line companion for scripting and backups.
#include "CommandLine.h"
#include "HardenProcess.h"

#include <QStringList>

int main(int argc, char *argv[]) {
    HardenProcess();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return RunCommandLine(arguments);
}
