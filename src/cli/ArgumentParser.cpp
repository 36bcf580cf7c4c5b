// Matching keyhaven-vault's arguments against the table of commands.
#include "ArgumentParser.h"

#include "ArgumentText.h"

namespace {

// Checked both for a first argument that names no command and for one standing after a command.
bool IsHelpOption(const QByteArray &argument) {
    return argument == "-h" || argument == "--help";
}

// What a first argument that names no command is taken for.
QString NoCommandText(const QList<QByteArray> &arguments) {
    // An empty argument list is reported apart from an unknown command.
    if (arguments.isEmpty())
        return QStringLiteral("No command given.");
    // Alone, these are answered before any command is looked for.
    if (IsHelpOption(arguments[0]) || arguments[0] == "--version")
        return QStringLiteral("%1 takes no arguments.").arg(QString::fromLatin1(arguments[0]));
    // Anything else, for example "lst", gives: Unknown command "lst".
    return UnknownCommandText(arguments[0]);
}

QString UnknownOptionText(const CommandForm &command, const QByteArray &name) {
    // The name goes through PrintableBytes, so an option holding any bytes can still be named in
    // the message.
    const QString text = QStringLiteral("Unknown option \"%1\" for %2").arg(PrintableBytes(name), command.Name);
    // A Site such as "-old" is taken for an option: say how to give it.
    if (command.MaxOperands() > 0)
        return text + QStringLiteral("; an operand that begins with - goes after --.");
    // A command that takes no operands gets no hint about "--", as a dashed operand would be
    // refused either way.
    return text + u'.';
}

// One option, its value taken from "--name=value" or from the next argument.
bool TakeOption(const QList<QByteArray> &arguments, qsizetype &index, ParsedArguments &parsed, QString &problem) {
    const QByteArray &argument = arguments[index];
    // Only the first '=' splits, so "--exclude==" gives the name "--exclude" and the value "=".
    const qsizetype equals = argument.indexOf('=');
    const QByteArray name = equals < 0 ? argument : argument.left(equals);
    // FindOption only finds options of this command, so an option of another command is reported
    // as unknown.
    const OptionForm *option = FindOption(*parsed.Form, name);
    if (!option) {
        problem = UnknownOptionText(*parsed.Form, name);
        return false;
    }
    // Options are keyed by name, so "--site a --site=b" is refused as given twice, whichever form
    // each uses.
    if (parsed.Options.contains(name)) {
        problem = QStringLiteral("Option %1 is given twice.").arg(option->Name);
        return false;
    }
    if (!option->Value) {
        if (equals >= 0) {
            problem = QStringLiteral("Option %1 takes no value.").arg(option->Name);
            return false;
        }
        // An empty value marks a flag as present; Has() only checks the key.
        parsed.Options.insert(name, QByteArray());
        return true;
    }
    if (equals >= 0) {
        parsed.Options.insert(name, argument.mid(equals + 1));
        return true;
    }
    // The index moves onto the value, so ParseArguments' loop skips it; "--site -x" takes "-x" as
    // the value even though it begins with a dash.
    if (++index >= arguments.size()) {
        problem = QStringLiteral("Option %1 needs a value.").arg(option->Name);
        return false;
    }
    parsed.Options.insert(name, arguments[index]);
    return true;
}

// Too few or too many operands: the missing ones by name, or the first one too many.
bool CheckOperandCount(const ParsedArguments &parsed, QString &problem) {
    const CommandForm &command = *parsed.Form;
    const qsizetype count = parsed.Operands.size();
    // For "show V S extra", MaxOperands is 2 and the message names Operands[2], "extra".
    if (count > command.MaxOperands()) {
        // A command with an empty operand pattern, such as generate, is said to take none.
        const QString takes = *command.Operands ? QString::fromLatin1(command.Operands) : QStringLiteral("none");
        problem = QStringLiteral("Unexpected operand \"%1\": %2 takes %3.")
                      .arg(PrintableBytes(parsed.Operands[command.MaxOperands()]), command.Name, takes);
        return false;
    }
    if (count < command.MinOperands()) {
        // The missing names are cut from the pattern, which needs required names before bracketed
        // ones, as every row has them: "show V" gives ["VAULT","SITE"].mid(1, 1), so "Missing
        // operand SITE."
        const QList<QByteArray> missing =
            QByteArray(command.Operands).split(' ').mid(count, command.MinOperands() - count);
        problem =
            QStringLiteral("Missing operand%1 %2.")
                .arg(missing.size() > 1 ? QStringLiteral("s") : QString(), QString::fromLatin1(missing.join(' ')));
        return false;
    }
    return true;
}

} // namespace

bool ParseArguments(const QList<QByteArray> &arguments, ParsedArguments &parsed, QString &problem) {
    // Reset first so nothing stays from an earlier call; Form is set before any failure so that
    // the usage can still be found.
    parsed = ParsedArguments();
    // value(0) is empty for an empty list, and an empty name matches no command.
    parsed.Form = FindCommand(arguments.value(0));
    if (!parsed.Form) {
        problem = NoCommandText(arguments);
        return false;
    }
    bool optionsEnded = false;
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QByteArray &argument = arguments[index];
        // A lone "-" and every argument after "--" are operands; "--" itself is not kept.
        if (optionsEnded || argument == "-" || !argument.startsWith('-'))
            parsed.Operands.append(argument);
        else if (argument == "--")
            optionsEnded = true;
        else if (IsHelpOption(argument))
            parsed.Help = true;
        else if (!TakeOption(arguments, index, parsed, problem))
            return false;
    }
    // With Help the operand count is not checked, so "show --help" succeeds without VAULT or SITE.
    return parsed.Help || CheckOperandCount(parsed, problem);
}

QString UnknownCommandText(const QByteArray &name) {
    return QStringLiteral("Unknown command \"%1\".").arg(PrintableBytes(name));
}
