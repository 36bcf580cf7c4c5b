// The usage texts of keyhaven-vault, made from the table of commands.
#include "CommandUsage.h"

#include "DataFolder.h"

#include <QFile>

namespace {

constexpr qsizetype FormWidth = 24;   // "  verify VAULT" padded to this, then the description
constexpr qsizetype OptionWidth = 20; // "  --length N" padded to this, then the description
constexpr qsizetype LineWidth = 80;   // for the text that is wrapped

const QByteArray UsageHead = "usage: keyhaven-vault COMMAND ARGUMENTS\n";
const QByteArray ExitStatusText = "Exit status: 0 done; 1 the vault operation failed, the reason on standard error;\n"
                                  "2 bad arguments or a refused request, what is wrong on standard error (for bad\n"
                                  "arguments followed by the usage).\n";

// The words of text in lines of less than LineWidth characters.
QByteArray Wrapped(const QByteArray &text) {
    QByteArray wrapped;
    qsizetype lineLength = 0;
    for (const QByteArray &word : text.split(' ')) {
        // A word starts a new line when it would bring the line to LineWidth; e.g. at 75
        // characters, a 4-letter word gives 75 + 1 + 4 = 80 >= 80, so it goes on the next line,
        // and a line holds at most 79 characters unless a single word is longer.
        if (lineLength > 0 && lineLength + 1 + word.size() >= LineWidth) {
            wrapped += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            wrapped += ' ';
            ++lineLength;
        }
        wrapped += word;
        lineLength += word.size();
    }
    // The last line gets its line break here, once, after the final word.
    return wrapped + '\n';
}

QByteArray Padded(const QByteArray &text, qsizetype width) {
    // Shorter text is padded with spaces up to width; text of width or more gets one space, so the
    // description never touches it; e.g. with width 24, "verify VAULT" (12) gets 12 spaces.
    return text.size() < width ? text.leftJustified(width) : text + ' ';
}

// The general usage leaves [OPTIONS] out: its list of options names their commands.
QByteArray Form(const CommandForm &command, bool withOptions) {
    QByteArrayList parts{command.Name};
    // An empty Operands string adds no part, so a command without operands gets no trailing space
    // from join.
    if (*command.Operands)
        parts << command.Operands;
    if (withOptions && command.TakesOptions())
        parts << "[OPTIONS]";
    return parts.join(' ');
}

QByteArray OptionName(const OptionForm &option) {
    // For {"--length", "N"} this gives "--length N"; an option whose Value is nullptr shows its
    // name alone.
    return option.Value ? QByteArray(option.Name) + ' ' + option.Value : QByteArray(option.Name);
}

// The names of the commands that take the option, as "generate, add, edit: ".
QByteArray TakenBy(const OptionForm &option) {
    QByteArrayList names;
    for (const CommandForm &command : CommandForms()) {
        if (command.Takes(option))
            names << command.Name;
    }
    // The names are joined in table order; an option that no command takes yields just ": ".
    return names.join(", ") + ": ";
}

QByteArray CommandLines() {
    QByteArray lines;
    for (const CommandForm &command : CommandForms())
        lines += "  " + Padded(Form(command, false), FormWidth) + command.Description + '\n';
    return lines;
}

} // namespace

QByteArray GeneralUsage() {
    QByteArray usage = UsageHead + CommandLines();
    usage += "Options, anywhere after the command; -- ends them, for an operand that begins with -:\n";
    for (const OptionForm &option : OptionForms())
        usage += "  " + Padded(OptionName(option), OptionWidth - 2) + TakenBy(option) + option.Description + '\n';
    usage += "  -h, --help after any command prints its usage; --version alone prints the version.\n";
    usage += ExitStatusText;
    // QFile::encodeName gives the folder as the bytes of a local file name, so the line holds the
    // path a script can pass back.
    const QString dataFolder = ChooseDataFolder(ProcessDataFolderSources(QString(), ExecutableFolder()));
    usage += "Passphrases are asked for on the terminal, or read one line each from standard input;\n"
             "a new one is given twice. help COMMAND names the lines that COMMAND reads.\n"
             "The window (keyhaven) keeps vault.dat in this folder unless --data-dir DIR or\n"
             "KEYHAVEN_DATA_DIR names another:\n" +
             QFile::encodeName(dataFolder) + '\n';
    return usage;
}

QByteArray CommandUsage(const CommandForm &command) {
    QByteArray usage = "usage: keyhaven-vault " + Form(command, true) + '\n';
    usage += QByteArray(command.Description) + '\n';
    // A command whose Input is empty gets no line about standard input.
    if (*command.Input)
        usage += Wrapped(QByteArray("Lines read from standard input, in order: ") + command.Input + '.');
    usage += "Options:\n";
    for (const OptionForm &option : OptionForms()) {
        if (command.Takes(option))
            usage += "  " + Padded(OptionName(option), OptionWidth - 2) + option.Description + '\n';
    }
    // -h, --help is listed for every command here, whatever the option table says.
    usage += "  " + Padded("-h, --help", OptionWidth - 2) + "print this usage\n";
    return usage + ExitStatusText;
}

QByteArray CommandList() {
    // This reuses CommandLines, so the list matches the general usage's list, but without the
    // options, the exit statuses or the data folder lookup.
    return UsageHead + CommandLines() + "help COMMAND prints the usage of COMMAND; --help prints the whole usage.\n";
}
