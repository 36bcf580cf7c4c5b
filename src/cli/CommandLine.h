// Parsing keyhaven-vault's arguments and running the chosen command.
#pragma once

#include "Console.h"
#include "ExitCode.h"

#include <QByteArray>
#include <QList>

// The arguments without the program name, as the bytes the system passed: file names
// are bytes, and only the command line knows which argument is one.
[[nodiscard]] ExitCode RunCommandLine(const QList<QByteArray> &arguments, Console &console);
