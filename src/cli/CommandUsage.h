// The usage texts of keyhaven-vault, made from the table of commands.
#pragma once

#include "CommandForms.h"

#include <QByteArray>

// Every command with its operands and options, ending with the window's data folder on
// a line of its own, so that a script finds the window's vault. Nothing is created to
// find it.
[[nodiscard]] QByteArray GeneralUsage();
// One command: its form, what it does, the lines it reads, its options and the exit
// statuses.
[[nodiscard]] QByteArray CommandUsage(const CommandForm &command);
// The commands with their operands, as the general usage lists them, and how to ask for
// more: what follows a mistake that names no command.
[[nodiscard]] QByteArray CommandList();
