// The commands of keyhaven-vault as one table: names, operands, options and one-line
// descriptions. The parser, the general usage and each command's usage all read it,
// so a command is described in one place only.
#pragma once

#include <QByteArrayView>

#include <span>

// Bit values, so that an option names the commands that take it as one mask.
enum class Command : unsigned {
    Verify = 1U << 0,
    Export = 1U << 1,
    Import = 1U << 2,
    Passwd = 1U << 3,
    List = 1U << 4,
    Show = 1U << 5,
    Help = 1U << 6,
    Generate = 1U << 7,
    Add = 1U << 8,
    Edit = 1U << 9,
    Remove = 1U << 10,
    Merge = 1U << 11,
};

struct OptionForm {
    const char *Name;        // "--length"
    const char *Value;       // "N"; nullptr for an option without a value
    unsigned Commands;       // the Command values of the commands that take it
    const char *Description; // what it does, for the usage
};

struct CommandForm {
    const char *Name;
    Command Id;
    // Operand names separated by spaces; a bracketed one ("[LOGIN]") may be left out, and
    // the last one, marked "...", may be given any number of times ("[OTHER...]").
    const char *Operands;
    const char *Description; // for the usage
    // The lines read from standard input, in order; empty for a command that reads none.
    const char *Input;

    [[nodiscard]] qsizetype MinOperands() const;
    [[nodiscard]] qsizetype MaxOperands() const;
    [[nodiscard]] bool Takes(const OptionForm &option) const;
    [[nodiscard]] bool TakesOptions() const;
};

[[nodiscard]] std::span<const CommandForm> CommandForms();
[[nodiscard]] std::span<const OptionForm> OptionForms();
// nullptr when no command has that name (names are exact, lower case).
[[nodiscard]] const CommandForm *FindCommand(QByteArrayView name);
// nullptr when the command takes no option of that name.
[[nodiscard]] const OptionForm *FindOption(const CommandForm &command, QByteArrayView name);
// The name of the operand at index, without brackets or "...": "LOGIN", "OTHER".
[[nodiscard]] QByteArray OperandName(const CommandForm &command, qsizetype index);
// True for the operands that name files (by OperandName), which are taken as bytes.
[[nodiscard]] bool IsPathOperand(QByteArrayView operandName);
