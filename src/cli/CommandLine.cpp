// Parsing keyhaven-vault's arguments and running the chosen command.
#include "CommandLine.h"

#include "ArgumentParser.h"
#include "ArgumentText.h"
#include "CommandResult.h"
#include "CommandUsage.h"
#include "EntryArguments.h"
#include "PasswordRulesArguments.h"
#include "VaultCommands.h"

#include "ProgramInfo.h"

#include <QStringList>

namespace {

// The operands as text: file names as DecodePath takes them, the others as UTF-8.
bool DecodeOperands(Console &console, const ParsedArguments &parsed, QStringList &operands) {
    // Each operand is decoded by its position in the command's form, so each index is looked up
    // through OperandName; the first one that fails prints its reason and stops, leaving operands
    // only partly filled.
    for (qsizetype index = 0; index < parsed.Operands.size(); ++index) {
        QString operand;
        QString errorText;
        const bool decoded = IsPathOperand(OperandName(*parsed.Form, index))
                                 ? DecodePath(parsed.Operands[index], operand, errorText)
                                 : DecodeText(parsed.Operands[index], operand, errorText);
        if (!decoded) {
            console.PrintError(errorText);
            return false;
        }
        operands.append(operand);
    }
    return true;
}

// The mistake first, in one line, then the usage it concerns: the command's, or the
// list of commands when no command was recognised.
ExitCode RefuseArguments(Console &console, const QString &problem, const CommandForm *command) {
    console.PrintError(problem);
    // When no command was recognised (command is null), the shorter list of commands follows the
    // problem instead of one command's usage.
    console.WriteError(command ? CommandUsage(*command) : CommandList());
    return ExitUsage;
}

// A refused request ends as a usage error, with its reason rather than the usage.
ExitCode RefuseRequest(Console &console, const QString &reason) {
    console.PrintError(reason);
    return ExitUsage;
}

ExitCode RunGenerateCommand(Console &console, const ParsedArguments &parsed) {
    PasswordRules rules;
    QString errorText;
    // The rules are checked here, so a bad option of generate ends with ExitUsage before
    // RunGenerate runs.
    if (!ReadPasswordRules(parsed, rules, errorText))
        return RefuseRequest(console, errorText);
    return RunGenerate(console, rules);
}

ExitCode RunAddCommand(Console &console, const ParsedArguments &parsed, const QStringList &operands) {
    PasswordSource password;
    QString errorText;
    // operands[0] is the vault and operands[1] the Site; the Site is checked first, and a refusal
    // from either check ends with ExitUsage before the vault is opened.
    if (!CheckSite(operands[1], errorText) || !ReadPasswordSource(parsed, password, errorText))
        return RefuseRequest(console, errorText);
    // ReadPasswordSource gives Keep when neither --password nor --generate is given, so add
    // without them reads the password as --password would.
    if (password.From == PasswordSource::Kind::Keep)
        password.From = PasswordSource::Kind::Read; // a new entry has no password to keep
    // value(2) gives an empty QString when the optional third operand, the login, is left out,
    // instead of reading past the list.
    return RunAdd(console, operands[0], operands[1], operands.value(2), password);
}

ExitCode RunEditCommand(Console &console, const ParsedArguments &parsed, const QStringList &operands) {
    EntryChanges changes;
    QString errorText;
    // ReadEntryChanges also refuses an edit that changes nothing, so such a request ends before
    // the vault is opened.
    if (!ReadEntryChanges(parsed, changes, errorText))
        return RefuseRequest(console, errorText);
    return RunEdit(console, operands[0], operands[1], changes);
}

ExitCode RunMergeCommand(Console &console, const ParsedArguments &parsed, const QStringList &operands) {
    std::optional<QString> passphraseOf;
    if (parsed.Has("--passphrase-of")) {
        QString errorText;
        // emplace() makes the optional hold a value exactly when the option was given; the value
        // is decoded as a file name, like a path operand.
        if (!DecodePath(parsed.Options.value("--passphrase-of"), passphraseOf.emplace(), errorText))
            return RefuseRequest(console, errorText);
    }
    // mid(1) passes every operand after the vault as the others to merge.
    return RunMerge(console, operands[0], operands.mid(1), passphraseOf);
}

ExitCode RunHelp(Console &console, const ParsedArguments &parsed) {
    // help with no operand prints the whole usage as its result, with exit status 0 when it is
    // written.
    if (parsed.Operands.isEmpty())
        return Succeed(console, GeneralUsage());
    // help's operand is looked up as the raw bytes, since help is answered before DecodeOperands
    // runs.
    const CommandForm *command = FindCommand(parsed.Operands[0]);
    if (!command)
        return RefuseArguments(console, UnknownCommandText(parsed.Operands[0]), nullptr);
    return Succeed(console, CommandUsage(*command));
}

} // namespace

ExitCode RunCommandLine(const QList<QByteArray> &arguments, Console &console) {
    // --help, -h and --version are answered here only when they are the sole argument; with
    // anything else they go through ParseArguments.
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h"))
        return Succeed(console, GeneralUsage()); // asked for: the usage is the result
    if (arguments.size() == 1 && arguments[0] == "--version")
        return Succeed(console, QByteArray("keyhaven-vault ") + ProgramVersion + '\n');
    ParsedArguments parsed;
    QString problem;
    // parsed.Form may be set even when parsing fails, and RefuseArguments then shows that
    // command's usage rather than the list.
    if (!ParseArguments(arguments, parsed, problem))
        return RefuseArguments(console, problem, parsed.Form);
    if (parsed.Help)
        return Succeed(console, CommandUsage(*parsed.Form));
    if (parsed.Form->Id == Command::Help)
        return RunHelp(console, parsed);
    QStringList operands;
    // DecodeOperands has already printed its reason, so no usage follows this refusal.
    if (!DecodeOperands(console, parsed, operands))
        return ExitUsage;

    switch (parsed.Form->Id) {
    case Command::Verify:
        return RunVerify(console, operands[0]);
    case Command::Export:
        return RunExport(console, operands[0]);
    case Command::Import:
        // With --replace, entries already held are replaced; without it, HeldEntries::Refuse is
        // passed.
        return RunImport(console, operands[0], operands[1],
                         parsed.Has("--replace") ? HeldEntries::Replace : HeldEntries::Refuse);
    case Command::Passwd:
        return RunPasswd(console, operands[0]);
    case Command::List:
        return RunList(console, operands[0]);
    case Command::Show:
        return RunShow(console, operands[0], operands[1]);
    case Command::Generate:
        return RunGenerateCommand(console, parsed);
    case Command::Add:
        return RunAddCommand(console, parsed, operands);
    case Command::Edit:
        return RunEditCommand(console, parsed, operands);
    case Command::Remove:
        return RunRemove(console, operands[0], operands[1]);
    case Command::Merge:
        return RunMergeCommand(console, parsed, operands);
    case Command::Help:
        break; // answered above, before any operand is decoded
    }
    // Command::Help never reaches this line, having returned above, and any Id the switch does not
    // return for also ends with ExitUsage.
    return ExitUsage;
}
