// keyhaven's command line, parsed by QCommandLineParser, which needs no application object.
#include "WindowArguments.h"

#include "ProgramInfo.h"

#include <QCommandLineParser>

namespace {

// No description is given here: the usage text is written out in WindowUsage, not taken from the
// parser.
const QCommandLineOption DataDirOption(QStringLiteral("data-dir"), QString(), QStringLiteral("DIR"));
// Both spellings name the one option, so isSet(HelpOption) answers for -h and for --help alike.
const QCommandLineOption HelpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
const QCommandLineOption VersionOption(QStringLiteral("version"));

} // namespace

// Help and Version are looked at before the result of parse(), so a line the parser refused still
// answers them whenever the parser recorded either option.
WindowArguments ParseWindowArguments(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.addOptions({DataDirOption, HelpOption, VersionOption});
    const bool parsed = parser.parse(arguments);
    if (parser.isSet(HelpOption))
        return {WindowArguments::Request::Help, {}, {}};
    if (parser.isSet(VersionOption))
        return {WindowArguments::Request::Version, {}, {}};
    // Refused carries the parser's own sentence, which main prints after "keyhaven: " and before
    // the usage, with exit status 2.
    if (!parsed)
        return {WindowArguments::Request::Refused, {}, parser.errorText()};
    // value() is empty when --data-dir was not given, which DataDir takes to mean "not given".
    return {WindowArguments::Request::Run, parser.value(DataDirOption), {}};
}

// Fixed text printed by main: to standard output for --help, and to standard error after a refused
// line; its exit statuses are those of main's constants.
QByteArray WindowUsage() {
    return "usage: keyhaven [--data-dir DIR]\n"
           "Opens the vault in a window, after asking for its master passphrase.\n"
           "Options:\n"
           "  --data-dir DIR  keep vault.dat and settings.ini in DIR; without it, in KEYHAVEN_DATA_DIR,\n"
           "                  else in the program's folder when that holds vault.dat or is writable\n"
           "                  and not installed, else in ~/.local/share/keyhaven\n"
           "  -h, --help      print this usage\n"
           "  --version       print the version\n"
           "Exit status: 0 when the window ends (close, Lock, auto-lock); 1 after a wrong passphrase,\n"
           "a vault that cannot be read or a data folder that cannot be used; 2 on bad arguments;\n"
           "3 when the passphrase prompt is cancelled; 4 when another program has the vault open.\n";
}

QByteArray WindowVersion() {
    return QByteArray("keyhaven ") + ProgramVersion + '\n';
}
