// Parsing keyhaven-vault's arguments and running the chosen command.
#include "CommandLine.h"

#include "ArgumentParser.h"
#include "CommandResult.h"
#include "CommandUsage.h"
#include "PasswordRulesArguments.h"
#include "VaultCommands.h"

#include <QFile>
#include <QStringList>

namespace {

// The bytes with every one outside printable ASCII written as \xHH, so a message can
// name an argument whatever it holds.
QString PrintableBytes(const QByteArray &bytes) {
    QString printable;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x20 && code < 0x7F)
            printable += QLatin1Char(byte);
        else
            printable += QStringLiteral("\\x") + QString::number(code, 16).toUpper().rightJustified(2, u'0');
    }
    return printable;
}

// A file name as the file functions take it. Qt's decoding turns every byte that is not
// UTF-8 into U+FFFD, so two such names would name one file: those are refused.
bool DecodePath(Console &console, const QByteArray &bytes, QString &path) {
    path = QFile::decodeName(bytes);
    if (QFile::encodeName(path) == bytes)
        return true;
    console.PrintError(
        QStringLiteral("Cannot use the file name \"%1\": it is not valid UTF-8.").arg(PrintableBytes(bytes)));
    return false;
}

bool DecodeText(Console &console, const QByteArray &bytes, QString &text) {
    text = QString::fromUtf8(bytes);
    if (text.toUtf8() == bytes)
        return true;
    console.PrintError(QStringLiteral("Cannot use \"%1\": it is not valid UTF-8.").arg(PrintableBytes(bytes)));
    return false;
}

// The operands as text: file names as DecodePath takes them, the others as UTF-8.
bool DecodeOperands(Console &console, const ParsedArguments &parsed, QStringList &operands) {
    const QList<QByteArray> names = QByteArray(parsed.Form->Operands).split(' ');
    for (qsizetype index = 0; index < parsed.Operands.size(); ++index) {
        QString operand;
        const bool decoded = IsPathOperand(names.value(index)) ? DecodePath(console, parsed.Operands[index], operand)
                                                               : DecodeText(console, parsed.Operands[index], operand);
        if (!decoded)
            return false;
        operands.append(operand);
    }
    return true;
}

ExitCode FailUsage(Console &console) {
    console.WriteError(GeneralUsage());
    return ExitUsage;
}

// A refused request ends as a usage error, with its reason rather than the usage.
ExitCode RunGenerateCommand(Console &console, const ParsedArguments &parsed) {
    PasswordRules rules;
    QString errorText;
    if (!ReadPasswordRules(parsed, rules, errorText)) {
        console.PrintError(errorText);
        return ExitUsage;
    }
    return RunGenerate(console, rules);
}

ExitCode RunHelp(Console &console, const ParsedArguments &parsed) {
    if (parsed.Operands.isEmpty())
        return Succeed(console, GeneralUsage());
    const CommandForm *command = FindCommand(parsed.Operands[0]);
    return command ? Succeed(console, CommandUsage(*command)) : FailUsage(console);
}

} // namespace

ExitCode RunCommandLine(const QList<QByteArray> &arguments, Console &console) {
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h"))
        return Succeed(console, GeneralUsage()); // asked for: the usage is the result
    ParsedArguments parsed;
    if (!ParseArguments(arguments, parsed))
        return FailUsage(console);
    if (parsed.Help)
        return Succeed(console, CommandUsage(*parsed.Form));
    if (parsed.Form->Id == Command::Help)
        return RunHelp(console, parsed);
    QStringList operands;
    if (!DecodeOperands(console, parsed, operands))
        return ExitUsage;

    switch (parsed.Form->Id) {
    case Command::Verify:
        return RunVerify(console, operands[0]);
    case Command::Export:
        return RunExport(console, operands[0]);
    case Command::Import:
        return RunImport(console, operands[0], operands[1]);
    case Command::Passwd:
        return RunPasswd(console, operands[0]);
    case Command::List:
        return RunList(console, operands[0]);
    case Command::Show:
        return RunShow(console, operands[0], operands[1]);
    case Command::Generate:
        return RunGenerateCommand(console, parsed);
    case Command::Help:
        break; // answered above, before any operand is decoded
    }
    return ExitUsage;
}
