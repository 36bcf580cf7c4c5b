// Matching keyhaven-vault's arguments against the table of commands: the command, its
// operands in order and its options, wherever they stand after the command's name.
#pragma once

#include "CommandForms.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

struct ParsedArguments {
    const CommandForm *Form = nullptr;
    QList<QByteArray> Operands;
    // By name; an option without a value maps to an empty value.
    QMap<QByteArray, QByteArray> Options;
    // -h or --help was given: the command's usage is asked for, nothing else counts.
    bool Help = false;

    [[nodiscard]] bool Has(const char *option) const { return Options.contains(option); }
};

// False when the arguments fit no command: an unknown command or option, an option
// given twice, without its value or with one it does not take, or too few or too many
// operands. problem then says which, in one sentence; Form stays set when the command
// was known, so that its usage can follow. "--" ends the options, so that an operand
// may begin with a dash; a lone "-" is an operand.
[[nodiscard]] bool ParseArguments(const QList<QByteArray> &arguments, ParsedArguments &parsed, QString &problem);

// "Unknown command "<name>".", for the parser and for `help NAME` alike.
[[nodiscard]] QString UnknownCommandText(const QByteArray &name);
