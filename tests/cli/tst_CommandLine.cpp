// keyhaven-vault's arguments, run in-process: the usage, and file names and sites
// taken as the bytes the system passes.
#include "CliFixtures.h"
#include "CommandLine.h"
#include "MemoryConsole.h"

#include "TestFiles.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The general usage, taken from a --help run in memory; empty if that run fails, which then shows
// up as a mismatch in the tests that compare against it.
QByteArray UsageText() {
    MemoryConsole console;
    return RunCommandLine({"--help"}, console) == ExitSuccess ? console.Output() : QByteArray();
}

} // namespace

class tst_CommandLine : public QObject {
    Q_OBJECT

private slots:
    void init();
    void helpPrintsUsageAsResult_data();
    void helpPrintsUsageAsResult();
    void helpEndsWithWindowsDataFolder_data();
    void helpEndsWithWindowsDataFolder();
    void commandHelpPrintsItsUsage_data();
    void commandHelpPrintsItsUsage();
    void badArgumentsPrintUsage_data();
    void badArgumentsPrintUsage();
    void generatePrintsPassword_data();
    void generatePrintsPassword();
    void generateRefusesBadRules_data();
    void generateRefusesBadRules();
    void namesThatAreNotUtf8AreRefused_data();
    void namesThatAreNotUtf8AreRefused();
    void anyUtf8FileNameWorks_data();
    void anyUtf8FileNameWorks();

private:
    // init() replaces it before every test function. The previous QTemporaryDir is destroyed on
    // replacement and removes its folder, so each test starts in an empty folder.
    std::unique_ptr<QTemporaryDir> FFolder;
};

void tst_CommandLine::init() {
    FFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(FFolder->isValid());
}

void tst_CommandLine::helpPrintsUsageAsResult_data() {
    QTest::addColumn<QByteArray>("option");
    QTest::newRow("--help") << QByteArray("--help");
    QTest::newRow("-h") << QByteArray("-h");
}

void tst_CommandLine::helpPrintsUsageAsResult() {
    QFETCH(QByteArray, option);
    MemoryConsole console;
    QCOMPARE(RunCommandLine({option}, console), ExitSuccess);
    QVERIFY(console.Output().startsWith("usage: keyhaven-vault COMMAND ARGUMENTS\n"));
    // Each command's form must begin an indented line and be followed by a space, so that one form
    // appearing inside another's text does not count.
    for (const char *form :
         {"verify VAULT", "export VAULT", "import VAULT DOCUMENT", "passwd VAULT", "list VAULT", "show VAULT SITE"})
        QVERIFY2(console.Output().contains(QByteArray("\n  ") + form + ' '), form);
    QCOMPARE(console.Error(), QByteArray());
}

void tst_CommandLine::helpEndsWithWindowsDataFolder_data() {
    QTest::addColumn<QByteArray>("variable"); // KEYHAVEN_DATA_DIR; empty: not set
    QTest::addColumn<QString>("folder");      // relative to the working folder
    QTest::addColumn<QByteArray>("shown");    // the usage's last line; empty: the folder's name as it is

    // The tests' folder is writable, as an unpacked copy's is.
    QTest::newRow("program's folder") << QByteArray() << QCoreApplication::applicationDirPath() << QByteArray();
    QTest::newRow("variable") << QByteArray("/srv/vaults/ann") << "/srv/vaults/ann" << QByteArray();
    // A relative value is taken from the working folder and cleaned, so "vaults/../ann" becomes
    // the temporary folder's "ann".
    QTest::newRow("relative variable") << QByteArray("vaults/../ann") << "ann" << QByteArray();
    QTest::newRow("control characters") << QByteArray("/srv/\x1b]0;owned\x07") << "/srv/\x1b]0;owned\x07"
                                        << QByteArray("/srv/\\u001B]0;owned\\u0007");
}

void tst_CommandLine::helpEndsWithWindowsDataFolder() {
    QFETCH(QByteArray, variable);
    QFETCH(QString, folder);
    QFETCH(QByteArray, shown);
    // The working folder and the variable are changed only around the one call and restored right
    // after, so later rows and functions see the original state.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(FFolder->path()));
    if (!variable.isEmpty())
        qputenv("KEYHAVEN_DATA_DIR", variable);
    const QByteArray usage = UsageText();
    qunsetenv("KEYHAVEN_DATA_DIR");
    QVERIFY(QDir::setCurrent(previous));

    const QString expected = QDir::cleanPath(QDir(FFolder->path()).absoluteFilePath(folder));
    const QList<QByteArray> lines = usage.split('\n');
    // The usage ends with a newline, so split leaves an empty last element and the folder sits on
    // the line before it. For example, "a\nb\n" splits into "a", "b" and "".
    QCOMPARE(lines.size() >= 2 ? lines.at(lines.size() - 2) : QByteArray(),
             shown.isEmpty() ? QFile::encodeName(expected) : shown);
    QCOMPARE(lines.last(), QByteArray()); // the folder's line ends the usage
    // Checked only when the variable is set, because the program's folder already exists.
    QVERIFY2(variable.isEmpty() || !QFileInfo::exists(expected), "asking for the folder creates nothing");
}

void tst_CommandLine::commandHelpPrintsItsUsage_data() {
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QByteArray>("form"); // the usage's first line

    const QByteArray list = "usage: keyhaven-vault list VAULT\n";
    // The same usage is reached through the help command, a long option after the command, and a
    // short one.
    QTest::newRow("help list") << QList<QByteArray>{"help", "list"} << list;
    QTest::newRow("list --help") << QList<QByteArray>{"list", "--help"} << list;
    QTest::newRow("list -h") << QList<QByteArray>{"list", "-h"} << list;
    // Once help is asked for, the operands need not be complete or right.
    QTest::newRow("show VAULT --help") << QList<QByteArray>{"show", "a.dat", "--help"}
                                       << QByteArray("usage: keyhaven-vault show VAULT SITE\n");
    QTest::newRow("import -h before operands") << QList<QByteArray>{"import", "-h", "a.dat", "b", "c"}
                                               << QByteArray("usage: keyhaven-vault import VAULT DOCUMENT [OPTIONS]\n");
    QTest::newRow("help merge") << QList<QByteArray>{"help", "merge"}
                                << QByteArray("usage: keyhaven-vault merge VAULT [OTHER...] [OPTIONS]\n");
    QTest::newRow("help help") << QList<QByteArray>{"help", "help"}
                               << QByteArray("usage: keyhaven-vault help [COMMAND]\n");
}

void tst_CommandLine::commandHelpPrintsItsUsage() {
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QByteArray, form);
    // A passphrase line is waiting on input, and the count of 0 consumed bytes below shows that
    // asking for help reads none of it.
    MemoryConsole console(PassphraseLine);
    QCOMPARE(RunCommandLine(arguments, console), ExitSuccess);
    QVERIFY2(console.Output().startsWith(form), console.Output().constData());
    QVERIFY(console.Output().contains("\n  -h, --help        print this usage\n"));
    QVERIFY(console.Output().endsWith("arguments followed by the usage).\n"));
    QCOMPARE(console.Error(), QByteArray());
    QCOMPARE(console.InputConsumed(), 0);

    // Help with no command prints exactly what --help prints.
    MemoryConsole general;
    QCOMPARE(RunCommandLine({"help"}, general), ExitSuccess);
    QCOMPARE(general.Output(), UsageText());
}

void tst_CommandLine::badArgumentsPrintUsage_data() {
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QByteArray>("problem"); // the first line
    QTest::addColumn<QByteArray>("usageOf"); // the command whose usage follows; empty: the list of commands

    // Suffix for commands that take operands. Generate takes none, and its rows end with a plain
    // full stop instead.
    const QByteArray dash = "; an operand that begins with - goes after --.";
    const auto row = [](const char *name, const QList<QByteArray> &arguments, const QByteArray &problem,
                        const QByteArray &usageOf) { QTest::newRow(name) << arguments << problem << usageOf; };
    row("nothing", {}, "No command given.", {});
    row("unknown command", {"decrypt", "vault.dat"}, "Unknown command \"decrypt\".", {});
    row("command in upper case", {"VERIFY", "a.dat"}, "Unknown command \"VERIFY\".", {});
    // A byte that is not UTF-8 appears as a \x escape in the message instead of being written raw.
    row("command not UTF-8", {"l\xFFst"}, "Unknown command \"l\\xFFst\".", {});
    row("verify without vault", {"verify"}, "Missing operand VAULT.", "verify");
    row("show without operands", {"show"}, "Missing operands VAULT SITE.", "show");
    row("verify with two vaults", {"verify", "a.dat", "b.dat"}, "Unexpected operand \"b.dat\": verify takes VAULT.",
        "verify");
    row("export with a document", {"export", "a.dat", "b.json"}, "Unexpected operand \"b.json\": export takes VAULT.",
        "export");
    row("import without document", {"import", "a.dat"}, "Missing operand DOCUMENT.", "import");
    row("import with three operands", {"import", "a.dat", "b.json", "c"},
        "Unexpected operand \"c\": import takes VAULT DOCUMENT.", "import");
    row("passwd with a passphrase", {"passwd", "a.dat", "secret"}, "Unexpected operand \"secret\": passwd takes VAULT.",
        "passwd");
    row("list without vault", {"list"}, "Missing operand VAULT.", "list");
    row("list with two operands", {"list", "a", "b"}, "Unexpected operand \"b\": list takes VAULT.", "list");
    row("show without site", {"show", "a.dat"}, "Missing operand SITE.", "show");
    row("show with two sites", {"show", "a.dat", "mail", "bank"}, "Unexpected operand \"bank\": show takes VAULT SITE.",
        "show");
    // Help and version take no operand, and a following word is not read as a command.
    row("help with an operand", {"--help", "verify"}, "--help takes no arguments.", {});
    row("version with an operand", {"--version", "verify"}, "--version takes no arguments.", {});
    // After a command, --version is just an unknown option of that command.
    row("version after a command", {"list", "a.dat", "--version"}, "Unknown option \"--version\" for list" + dash,
        "list");
    row("help for an unknown command", {"help", "decrypt"}, "Unknown command \"decrypt\".", {});
    row("help for two commands", {"help", "list", "show"}, "Unexpected operand \"show\": help takes [COMMAND].",
        "help");
    row("unknown option", {"list", "a.dat", "--all"}, "Unknown option \"--all\" for list" + dash, "list");
    row("unknown short option", {"verify", "-q", "a.dat"}, "Unknown option \"-q\" for verify" + dash, "verify");
    row("a Site that begins with a dash, without --", {"rm", "vault.dat", "-old"},
        "Unknown option \"-old\" for rm" + dash, "rm");
    row("option not UTF-8", {"list", "a.dat", "--\xFF=1"}, "Unknown option \"--\\xFF\" for list" + dash, "list");
    // After -- every argument is an operand, so --help here is a surplus operand instead of a
    // request for help.
    row("help option after --", {"list", "a.dat", "--", "--help"}, "Unexpected operand \"--help\": list takes VAULT.",
        "list");
    row("generate with an operand", {"generate", "20"}, "Unexpected operand \"20\": generate takes none.", "generate");
    row("unknown option of generate", {"generate", "--bogus"}, "Unknown option \"--bogus\" for generate.", "generate");
    // Errors of generate's own options are followed by generate's usage.
    row("--length without its value", {"generate", "--length"}, "Option --length needs a value.", "generate");
    row("--length twice", {"generate", "--length", "8", "--length", "9"}, "Option --length is given twice.",
        "generate");
    row("value for an option that takes none", {"generate", "--no-upper=1"}, "Option --no-upper takes no value.",
        "generate");
    row("generator option for list", {"list", "a.dat", "--length", "8"}, "Unknown option \"--length\" for list" + dash,
        "list");
    row("merge without vault", {"merge"}, "Missing operand VAULT.", "merge");
    row("--passphrase-of without its value", {"merge", "a.dat", "--passphrase-of"},
        "Option --passphrase-of needs a value.", "merge");
    row("--passphrase-of for passwd", {"passwd", "a.dat", "--passphrase-of", "b.dat"},
        "Unknown option \"--passphrase-of\" for passwd" + dash, "passwd");
    row("--replace for add", {"add", "a.dat", "shop", "--replace"}, "Unknown option \"--replace\" for add" + dash,
        "add");
}

void tst_CommandLine::badArgumentsPrintUsage() {
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QByteArray, problem);
    QFETCH(QByteArray, usageOf);
    // The list of commands: the general usage's first lines, without its options and the rest.
    const QByteArray general = UsageText();
    // Keeps the general usage up to its options section and adds one hint line. This is the text
    // that follows a problem that names no command.
    QByteArray usage = general.left(general.indexOf("Options, anywhere")) +
                       "help COMMAND prints the usage of COMMAND; --help prints the whole usage.\n";
    // When a command is known, its own usage, taken from "help COMMAND", follows the problem
    // instead.
    if (!usageOf.isEmpty()) {
        MemoryConsole help;
        QCOMPARE(RunCommandLine({"help", usageOf}, help), ExitSuccess);
        usage = help.Output();
    }

    MemoryConsole console(PassphraseLine);
    // Exit status, problem line and usage go to standard error. Standard output stays empty and no
    // input is read, so no passphrase is asked for.
    QCOMPARE(RunCommandLine(arguments, console), ExitUsage);
    QCOMPARE(console.Error(), problem + '\n' + usage);
    QCOMPARE(console.Output(), QByteArray());
    QCOMPARE(console.InputConsumed(), 0);
}

void tst_CommandLine::generatePrintsPassword_data() {
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QString>("pattern"); // the whole password

    // [!-~] covers printable ASCII without the space.
    QTest::newRow("default: 20 of all four classes") << QList<QByteArray>{"generate"} << "[!-~]{20}";
    QTest::newRow("--length 4, digits only")
        << QList<QByteArray>{"generate", "--no-upper", "--no-lower", "--no-symbols", "--length", "4"} << "[0-9]{4}";
    QTest::newRow("--length=1024") << QList<QByteArray>{"generate", "--length=1024"} << "[!-~]{1024}";
    // Excluding 0 to 8 with only digits left leaves just 9, so all twenty characters are nines.
    QTest::newRow("--exclude leaves one digit")
        << QList<QByteArray>{"generate", "--exclude", "012345678", "--no-symbols", "--no-upper", "--no-lower"}
        << "9{20}";
    QTest::newRow("letters without look-alikes")
        << QList<QByteArray>{"generate", "--no-digits", "--no-symbols", "--exclude=lIO"} << "[A-HJ-NP-Za-km-z]{20}";
}

void tst_CommandLine::generatePrintsPassword() {
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QString, pattern);
    MemoryConsole console;
    QCOMPARE(RunCommandLine(arguments, console), ExitSuccess);
    QCOMPARE(console.Error(), QByteArray());
    QVERIFY(console.Output().endsWith('\n'));
    // Drops the final newline; Latin-1 keeps each byte as one character for the pattern match.
    const QString password = QString::fromLatin1(console.Output().chopped(1));
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(password).hasMatch(),
             qPrintable(password));
}

void tst_CommandLine::generateRefusesBadRules_data() {
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QByteArray>("error");

    // The same message covers a length out of range, one that is not a number, and an empty one.
    const QByteArray length = "The password length must be from 4 to 1024.\n";
    QTest::newRow("--length 3") << QList<QByteArray>{"generate", "--length", "3"} << length;
    QTest::newRow("--length 1025") << QList<QByteArray>{"generate", "--length=1025"} << length;
    QTest::newRow("--length not a number") << QList<QByteArray>{"generate", "--length", "20x"} << length;
    QTest::newRow("--length empty") << QList<QByteArray>{"generate", "--length="} << length;
    QTest::newRow("every class off") << QList<QByteArray>{"generate", "--no-upper", "--no-lower", "--no-digits",
                                                          "--no-symbols"}
                                     << QByteArray("No characters are left to make a password from.\n");
    // Exclusion can empty the last class left, which is refused like turning every class off.
    QTest::newRow("every digit excluded, digits only")
        << QList<QByteArray>{"generate", "--no-upper", "--no-lower", "--no-symbols", "--exclude", "0123456789"}
        << QByteArray("No characters are left to make a password from.\n");
}

void tst_CommandLine::generateRefusesBadRules() {
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QByteArray, error);
    MemoryConsole console;
    QCOMPARE(RunCommandLine(arguments, console), ExitUsage);
    QCOMPARE(console.Error(), error);
    QCOMPARE(console.Output(), QByteArray());
}

void tst_CommandLine::namesThatAreNotUtf8AreRefused_data() {
    QTest::addColumn<QList<QByteArray>>("arguments"); // VAULT and DOC stand for names in the folder
    QTest::addColumn<QByteArray>("error");

    // %FOLDER% is replaced with the temporary folder's bytes when the test runs; the message shows
    // the bad byte as a \x escape.
    const QByteArray vaultE9 = "Cannot use the file name \"%FOLDER%/vault\\xE9.dat\": it is not valid UTF-8.\n";
    // Both once wrote one file named with U+FFFD, the second over the first.
    QTest::newRow("import into vault\\xE9") << QList<QByteArray>{"import", "%FOLDER%/vault\xE9.dat", "DOC"} << vaultE9;
    QTest::newRow("import into vault\\xE8")
        << QList<QByteArray>{"import", "%FOLDER%/vault\xE8.dat", "DOC"}
        << QByteArray("Cannot use the file name \"%FOLDER%/vault\\xE8.dat\": it is not valid UTF-8.\n");
    QTest::newRow("import from doc\\xFF")
        << QList<QByteArray>{"import", "VAULT", "%FOLDER%/doc\xFF"}
        << QByteArray("Cannot use the file name \"%FOLDER%/doc\\xFF\": it is not valid UTF-8.\n");
    // 0xC3 starts a two-byte sequence, but 0x28 is not a continuation byte, so the name is invalid
    // UTF-8. The 0x28 byte prints as "(".
    QTest::newRow("folder not UTF-8")
        << QList<QByteArray>{"verify", "%FOLDER%/\xC3\x28/vault.dat"}
        << QByteArray("Cannot use the file name \"%FOLDER%/\\xC3(/vault.dat\": it is not valid UTF-8.\n");
    QTest::newRow("export") << QList<QByteArray>{"export", "%FOLDER%/vault\xE9.dat"} << vaultE9;
    QTest::newRow("passwd") << QList<QByteArray>{"passwd", "%FOLDER%/vault\xE9.dat"} << vaultE9;
    QTest::newRow("list") << QList<QByteArray>{"list", "%FOLDER%/vault\xE9.dat"} << vaultE9;
    // Every file merge is given is a file name, however many there are.
    QTest::newRow("merge, first other") << QList<QByteArray>{"merge", "VAULT", "%FOLDER%/vault\xE9.dat"} << vaultE9;
    QTest::newRow("merge, third other") << QList<QByteArray>{"merge", "VAULT", "DOC", "DOC", "%FOLDER%/vault\xE9.dat"}
                                        << vaultE9;
    QTest::newRow("merge, --passphrase-of")
        << QList<QByteArray>{"merge", "VAULT", "--passphrase-of", "%FOLDER%/vault\xE9.dat"} << vaultE9;
    // A site name gets its own message, without the words "file name".
    QTest::newRow("show, site not UTF-8") << QList<QByteArray>{"show", "VAULT", "mail\xFF"}
                                          << QByteArray("Cannot use \"mail\\xFF\": it is not valid UTF-8.\n");
}

void tst_CommandLine::namesThatAreNotUtf8AreRefused() {
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QByteArray, error);
    const QByteArray folder = QFile::encodeName(FFolder->path());
    const QByteArray vault = folder + "/vault.dat";
    const QByteArray document = folder + "/entries.json";
    // A valid document, so rows that use DOC fail only on the other name.
    QVERIFY(WriteAll(QFile::decodeName(document), "[]"));
    for (QByteArray &argument : arguments) {
        // VAULT and DOC become whole paths in the folder; VAULT names a file that does not exist.
        if (argument == "VAULT" || argument == "DOC")
            argument = argument == "VAULT" ? vault : document;
        argument.replace("%FOLDER%", folder);
    }

    // Three passphrase lines wait on input, and the count of 0 consumed bytes below shows that the
    // name was refused before any was read.
    MemoryConsole console(PassphraseLine + PassphraseLine + PassphraseLine);
    QCOMPARE(RunCommandLine(arguments, console), ExitUsage);
    QCOMPARE(console.Error(), error.replace("%FOLDER%", folder));
    QCOMPARE(console.Output(), QByteArray());
    QCOMPARE(console.InputConsumed(), 0);
    // Only the document written above remains, so no file was created under the refused name or
    // under any changed form of it.
    QCOMPARE(QDir(FFolder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"entries.json"});
}

void tst_CommandLine::anyUtf8FileNameWorks_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("line break and tab") << QByteArray("va\nu\tlt");
    // Each name is given with the folder in front, so one that starts with a dash or looks like
    // --help is not taken for an option.
    QTest::newRow("leading dash") << QByteArray("-v");
    QTest::newRow("looks like the help option") << QByteArray("--help");
    QTest::newRow("quotes, spaces and a backslash") << QByteArray(" \"v\" \\ '");
    QTest::newRow("Cyrillic and astral") << QByteArray("сейф 🔑.dat");
}

void tst_CommandLine::anyUtf8FileNameWorks() {
    QFETCH(QByteArray, name);
    const QByteArray vault = QFile::encodeName(FFolder->path()) + '/' + name;
    const QByteArray document = QFile::encodeName(FFolder->path()) + '/' + name + ".json";
    QVERIFY(WriteAll(QFile::decodeName(document), NumberedDocument(2)));

    MemoryConsole importConsole(PassphraseLine + PassphraseLine);
    // The input holds the passphrase twice, which import reads to create the vault under the
    // unusual name.
    QCOMPARE(RunCommandLine({"import", vault, document}, importConsole), ExitSuccess);
    QCOMPARE(importConsole.Error(), QByteArray());
    QVERIFY(QFile::exists(QFile::decodeName(vault)));
    MemoryConsole exportConsole(PassphraseLine);
    QCOMPARE(RunCommandLine({"export", vault}, exportConsole), ExitSuccess);
    // Export gives back the imported document byte for byte, because NumberedDocument already has
    // the program's own form.
    QCOMPARE(exportConsole.Output(), NumberedDocument(2));
}

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
