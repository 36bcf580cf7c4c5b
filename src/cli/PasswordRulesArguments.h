// The options of `generate` (also taken by `add` and `edit`) as the generator's rules.
#pragma once

#include "ArgumentParser.h"
#include "PasswordGenerator.h"

#include <QString>

// False with the reason when --length is not a number or the rules cannot make a
// password; the command then ends with ExitUsage.
[[nodiscard]] bool ReadPasswordRules(const ParsedArguments &parsed, PasswordRules &rules, QString &errorText);
