// The table of keyhaven-vault's commands and options.
#include "CommandForms.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// The prompt text shared by every command whose only input read is the master passphrase.
constexpr char MasterPassphrase[] = "the master passphrase";

// Each row holds name, id, operand pattern, summary and what is read as input; the pattern's names
// are separated by single spaces, bracketed names are optional and follow the required ones, and
// "...]" on the last name lets it repeat.
constexpr CommandForm Commands[] = {
    {"verify", Command::Verify, "VAULT", "check the vault and that it holds an entry document; print OK",
     MasterPassphrase},
    {"export", Command::Export, "VAULT", "print the stored entry document, byte for byte", MasterPassphrase},
    {"import", Command::Import, "VAULT DOCUMENT",
     "store the entries of DOCUMENT in a new or empty VAULT; see --replace",
     "the master passphrase; for a missing vault instead the new master passphrase, then the same again"},
    {"passwd", Command::Passwd, "VAULT", "change the master passphrase",
     "the master passphrase, the new master passphrase, then the new one again"},
    {"list", Command::List, "VAULT", "print Site and Login of every entry, separated by a tab", MasterPassphrase},
    {"show", Command::Show, "VAULT SITE", "print the password of the first entry whose Site is SITE", MasterPassphrase},
    {"generate", Command::Generate, "", "print a random password holding each class of characters", ""},
    {"add", Command::Add, "VAULT SITE [LOGIN]", "add an entry; its password from standard input or --generate",
     "the master passphrase (for a missing vault instead the new master passphrase, then the same again), "
     "then the entry's password (asked twice on a terminal) unless --generate"},
    {"edit", Command::Edit, "VAULT SITE", "change the first entry whose Site is SITE",
     "the master passphrase, then with --password the entry's new password (asked twice on a terminal)"},
    {"rm", Command::Remove, "VAULT SITE", "remove the first entry whose Site is SITE", MasterPassphrase},
    {"merge", Command::Merge, "VAULT [OTHER...]",
     "merge each OTHER vault file, or every conflict copy of VAULT, into VAULT",
     "the master passphrase, then the master passphrase of each OTHER that it does not open, in the order given"},
    {"help", Command::Help, "[COMMAND]", "print the usage of COMMAND, or this usage", ""},
};

// Command values serve as bit flags: an option's set is an OR of them and Takes tests it with a
// bitwise and, which holds only while each Command value is a bit of its own.
constexpr unsigned Importing = static_cast<unsigned>(Command::Import);
constexpr unsigned Editing = static_cast<unsigned>(Command::Edit);
constexpr unsigned Writing = Editing | static_cast<unsigned>(Command::Add);
// Generating contains Writing, so --length and the --no- options are taken by generate, add and
// edit.
constexpr unsigned Generating = Writing | static_cast<unsigned>(Command::Generate);
constexpr unsigned Merging = static_cast<unsigned>(Command::Merge);

constexpr std::array Options{
    OptionForm{"--replace", nullptr, Importing, "let the document's entries replace those VAULT holds"},
    OptionForm{"--passphrase-of", "FILE", Merging,
               "keep the master passphrase of FILE, VAULT or an OTHER; VAULT's if not given"},
    OptionForm{"--site", "NEW", Editing, "the entry's new Site"},
    OptionForm{"--login", "NEW", Editing, "the entry's new Login"},
    OptionForm{"--password", nullptr, Editing, "a new password, read as add reads it"},
    OptionForm{"--generate", nullptr, Writing, "a password made as generate makes it, with its options"},
    OptionForm{"--length", "N", Generating, "the length, 4 to 1024; 20 if not given"},
    OptionForm{"--no-upper", nullptr, Generating, "no capital letters A-Z"},
    OptionForm{"--no-lower", nullptr, Generating, "no small letters a-z"},
    OptionForm{"--no-digits", nullptr, Generating, "no digits 0-9"},
    OptionForm{"--no-symbols", nullptr, Generating, "no ASCII punctuation"},
    OptionForm{"--exclude", "CHARS", Generating, "leave these characters out; a class left empty is dropped"},
};

// Ends a repeatable last operand, as in "[OTHER...]"; sizeof counts its terminating zero, hence
// the -1 when chopping it.
constexpr char RepeatMark[] = "...]";

// An empty pattern splits into one empty name, so last() is always valid and the counts skip that
// name.
QList<QByteArray> OperandNames(const CommandForm &form) {
    return QByteArray(form.Operands).split(' ');
}

} // namespace

// Counts the names without brackets: "VAULT SITE [LOGIN]" gives 2, "" gives 0.
qsizetype CommandForm::MinOperands() const {
    const QList<QByteArray> names = OperandNames(*this);
    return std::count_if(names.begin(), names.end(),
                         [](const QByteArray &name) { return !name.isEmpty() && !name.startsWith('['); });
}

// "VAULT [OTHER...]" has no upper bound; "VAULT SITE [LOGIN]" gives 3, counting the optional name
// too.
qsizetype CommandForm::MaxOperands() const {
    const QList<QByteArray> names = OperandNames(*this);
    if (names.last().endsWith(RepeatMark))
        return std::numeric_limits<qsizetype>::max();
    return std::count_if(names.begin(), names.end(), [](const QByteArray &name) { return !name.isEmpty(); });
}

bool CommandForm::Takes(const OptionForm &option) const {
    return (option.Commands & static_cast<unsigned>(Id)) != 0;
}

// Searches the whole option table: generate takes options, list takes none.
bool CommandForm::TakesOptions() const {
    return std::any_of(Options.begin(), Options.end(), [this](const OptionForm &option) { return Takes(option); });
}

std::span<const CommandForm> CommandForms() {
    return Commands;
}

std::span<const OptionForm> OptionForms() {
    return Options;
}

// A linear search comparing whole byte strings, so a prefix or a different case matches no
// command.
const CommandForm *FindCommand(QByteArrayView name) {
    const auto found = std::find_if(std::begin(Commands), std::end(Commands),
                                    [name](const CommandForm &form) { return name == form.Name; });
    return found == std::end(Commands) ? nullptr : found;
}

// The name must belong to an option this command takes: --site given to add is not found, though
// it is in the table.
const OptionForm *FindOption(const CommandForm &command, QByteArrayView name) {
    const auto found = std::find_if(Options.begin(), Options.end(), [&](const OptionForm &option) {
        return command.Takes(option) && name == option.Name;
    });
    return found == Options.end() ? nullptr : found;
}

// An index past the names gives the repeating name when there is one, else an empty one; merge at
// index 3 gives "[OTHER...]", chopped to "[OTHER", then "OTHER"; add at index 2 gives "LOGIN".
QByteArray OperandName(const CommandForm &command, qsizetype index) {
    const QList<QByteArray> names = OperandNames(command);
    QByteArray name = names.value(index, names.last().endsWith(RepeatMark) ? names.last() : QByteArray());
    if (name.endsWith(RepeatMark))
        name.chop(qsizetype(sizeof(RepeatMark)) - 1);
    else if (name.endsWith(']'))
        name.chop(1);
    return name.startsWith('[') ? name.mid(1) : name;
}

// These three operand names stand for files in the table; SITE, LOGIN and COMMAND are plain text.
bool IsPathOperand(QByteArrayView operandName) {
    return operandName == "VAULT" || operandName == "DOCUMENT" || operandName == "OTHER";
}
