// How a command ends: its result on standard output, or its reason on standard error.
#pragma once

#include "Console.h"
#include "ExitCode.h"

#include <QByteArrayView>
#include <QString>

[[nodiscard]] ExitCode Fail(Console &console, const QString &reason);
// ExitFailure, with a message, when standard output cannot take the result.
[[nodiscard]] ExitCode Succeed(Console &console, QByteArrayView result);
