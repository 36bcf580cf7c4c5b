// The operands and options of add and edit as what they change. Refusals end the
// command with ExitUsage, before the vault is touched.
#pragma once

#include "ArgumentParser.h"
#include "VaultCommands.h"

#include <QString>

// --password, --generate and the options of generate. False with the reason when both
// are given, the options of generate come without --generate, or the rules are refused.
[[nodiscard]] bool ReadPasswordSource(const ParsedArguments &parsed, PasswordSource &source, QString &errorText);
// False with the reason when a Site is blank, as the window would drop the entry.
[[nodiscard]] bool CheckSite(const QString &site, QString &errorText);
// edit's options; false with the reason when they change nothing or are refused.
[[nodiscard]] bool ReadEntryChanges(const ParsedArguments &parsed, EntryChanges &changes, QString &errorText);
