// Parsing keyhaven-vault's arguments and running the chosen command.
#pragma once

#include "ExitCode.h"

#include <QStringList>

// The arguments without the program name.
[[nodiscard]] ExitCode RunCommandLine(const QStringList &arguments);
