// Matching keyhaven-vault's arguments against the table of commands.
#include "ArgumentParser.h"

namespace {

bool IsHelpOption(const QByteArray &argument) {
    return argument == "-h" || argument == "--help";
}

// One option, its value taken from "--name=value" or from the next argument.
bool TakeOption(const QList<QByteArray> &arguments, qsizetype &index, ParsedArguments &parsed) {
    const QByteArray &argument = arguments[index];
    const qsizetype equals = argument.indexOf('=');
    const QByteArray name = equals < 0 ? argument : argument.left(equals);
    const OptionForm *option = FindOption(*parsed.Form, name);
    if (!option || parsed.Options.contains(name))
        return false;
    if (!option->Value) {
        parsed.Options.insert(name, QByteArray());
        return equals < 0;
    }
    if (equals >= 0) {
        parsed.Options.insert(name, argument.mid(equals + 1));
        return true;
    }
    if (++index >= arguments.size())
        return false;
    parsed.Options.insert(name, arguments[index]);
    return true;
}

} // namespace

bool ParseArguments(const QList<QByteArray> &arguments, ParsedArguments &parsed) {
    parsed = ParsedArguments();
    parsed.Form = FindCommand(arguments.value(0));
    if (!parsed.Form)
        return false;
    bool optionsEnded = false;
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QByteArray &argument = arguments[index];
        if (optionsEnded || argument == "-" || !argument.startsWith('-'))
            parsed.Operands.append(argument);
        else if (argument == "--")
            optionsEnded = true;
        else if (IsHelpOption(argument))
            parsed.Help = true;
        else if (!TakeOption(arguments, index, parsed))
            return false;
    }
    return parsed.Help || (parsed.Operands.size() >= parsed.Form->MinOperands() &&
                           parsed.Operands.size() <= parsed.Form->MaxOperands());
}
