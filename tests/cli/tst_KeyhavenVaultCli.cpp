// keyhaven-vault as a separate process, as a shell and a person at a terminal use it:
// exit statuses, the real standard streams and redirections, file names a shell passes
// as bytes, and the passphrase prompt on a pseudo-terminal.
#include "CliFixtures.h"
#include "ProgramInfo.h"
#include "uVaultStore.h"

#include "TestFiles.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

const QString Program = QStringLiteral(KEYHAVEN_VAULT_EXE);

// The usage of a command as `help COMMAND` prints it; the general usage for none.
QByteArray UsageOf(const QString &command) {
    const QStringList arguments = command.isEmpty() ? QStringList{"--help"} : QStringList{"help", command};
    return RunProcess(Program, arguments, QDir::tempPath(), QByteArray()).out;
}

// The list of commands that follows a mistake that names no command: the general usage's
// first lines, without its options and the rest.
QByteArray CommandList() {
    const QByteArray general = UsageOf(QString());
    return general.left(general.indexOf("Options, anywhere")) +
           "help COMMAND prints the usage of COMMAND; --help prints the whole usage.\n";
}

struct TerminalRun {
    int exitCode = -1;
    int signal = 0;
    // What the terminal showed: prompts, messages and results, never a typed passphrase.
    QByteArray screen;
    bool echoOffAtEveryPrompt = true;
    bool echoOnAtEnd = false;
};

// Runs the program on a new pseudo-terminal and types the answers, each followed by
// Enter, once a prompt (text ending in ": ") shows.
TerminalRun RunOnTerminal(const QStringList &arguments, const QByteArrayList &answers) {
    QByteArrayList argumentBytes{QFile::encodeName(Program)};
    for (const QString &argument : arguments)
        argumentBytes << QFile::encodeName(argument);
    std::vector<char *> argv;
    for (QByteArray &argument : argumentBytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    TerminalRun run;
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0)
        return run;
    if (child == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    qsizetype answered = 0;
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(deadline.remainingTime())) <= 0)
            break;
        char buffer[4096];
        const ssize_t count = read(terminal, buffer, sizeof buffer);
        if (count <= 0)
            break; // the program closed the terminal
        run.screen.append(buffer, count);
        if (answered < answers.size() && run.screen.endsWith(": ")) {
            termios settings{};
            if (tcgetattr(terminal, &settings) != 0 || (settings.c_lflag & ECHO) != 0)
                run.echoOffAtEveryPrompt = false;
            const QByteArray typed = answers[answered++] + '\n';
            if (write(terminal, typed.constData(), static_cast<size_t>(typed.size())) != typed.size())
                break;
        }
    }
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL); // waiting for an answer that never comes
        waitpid(child, &status, 0);
    }
    termios settings{};
    run.echoOnAtEnd = tcgetattr(terminal, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
    close(terminal);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

// The offset of the first character in the bytes that a terminal acts on rather than
// shows (tabs and line breaks aside): a C0 or C1 control, DEL, a bidirectional control
// in UTF-8; -1 when there is none.
qsizetype TerminalControlAt(const QByteArray &bytes) {
    static const QList<QByteArray> bidirectional{"\xE2\x80\x8E", "\xE2\x80\x8F", "\xE2\x80\xAA", "\xE2\x80\xAB",
                                                 "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE", "\xE2\x81\xA6",
                                                 "\xE2\x81\xA7", "\xE2\x81\xA8", "\xE2\x81\xA9"};
    for (qsizetype index = 0; index < bytes.size(); ++index) {
        const auto byte = static_cast<unsigned char>(bytes[index]);
        const bool layout = byte == '\t' || byte == '\n' || byte == '\r';
        const bool c1 =
            byte == 0xC2 && index + 1 < bytes.size() && (static_cast<unsigned char>(bytes[index + 1]) & 0xE0) == 0x80;
        const QByteArrayView rest = QByteArrayView(bytes).sliced(index);
        const bool bidi = std::any_of(bidirectional.begin(), bidirectional.end(),
                                      [&rest](const QByteArray &control) { return rest.startsWith(control); });
        if ((byte < 0x20 && !layout) || byte == 0x7F || c1 || bidi)
            return index;
    }
    return -1;
}

} // namespace

class tst_KeyhavenVaultCli : public QObject {
    Q_OBJECT

private slots:
    void init();
    void exitStatusesAndStreams_data();
    void exitStatusesAndStreams();
    void slipsLoseNothing_data();
    void slipsLoseNothing();
    void shellFormsFailSafe_data();
    void shellFormsFailSafe();
    void newVaultOnTerminal_data();
    void newVaultOnTerminal();
    void existingVaultOnTerminal_data();
    void existingVaultOnTerminal();
    void addOnTerminal();
    void mergeOnTerminal();
    void hostileTextNeverReachesTerminal_data();
    void hostileTextNeverReachesTerminal();
    void nonRegularVaultIsRefused_data();
    void nonRegularVaultIsRefused();
    void stepBackWithoutHardLinks();

private:
    [[nodiscard]] QStringList FolderEntries() const {
        return QDir(FFolder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    std::unique_ptr<QTemporaryDir> FFolder;
    QString FVaultPath;
    QString FDocumentPath;
};

void tst_KeyhavenVaultCli::init() {
    FFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(FFolder->isValid());
    FVaultPath = FFolder->filePath("vault.dat");
    FDocumentPath = FFolder->filePath("entries.json");
    QVERIFY(WriteAll(FDocumentPath, NumberedDocument(2)));
}

void tst_KeyhavenVaultCli::exitStatusesAndStreams_data() {
    QTest::addColumn<bool>("vaultExists");
    QTest::addColumn<QStringList>("arguments"); // VAULT stands for the vault's path
    QTest::addColumn<QString>("redirect");      // "stdout to /dev/full" or nothing
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out"); // "USAGE" stands for the usage text, "USAGE list" for list's,
    QTest::addColumn<QByteArray>("err"); // "COMMANDS" for the list of commands, %VAULT% for the vault's path

    const QByteArray none;
    QTest::newRow("help") << false << QStringList{"--help"} << QString() << 0 << QByteArray("USAGE") << none;
    QTest::newRow("version") << false << QStringList{"--version"} << QString() << 0
                             << QByteArray("keyhaven-vault ") + ProgramVersion + '\n'
                             << none;
    QTest::newRow("no arguments") << false << QStringList() << QString() << 2 << none
                                  << QByteArray("No command given.\nCOMMANDS");
    QTest::newRow("import into a new vault")
        << false << QStringList{"import", "VAULT", "entries.json"} << QString() << 0 << none << none;
    QTest::newRow("list") << true << QStringList{"list", "VAULT"} << QString() << 0
                          << QByteArray("e01\tlogin01\ne02\tlogin02\n") << none;
    QTest::newRow("show") << true << QStringList{"show", "VAULT", "E02"} << QString() << 0 << QByteArray("pw02\n")
                          << none;
    QTest::newRow("show, no such site") << true << QStringList{"show", "VAULT", "e3"} << QString() << 1 << none
                                        << QByteArray("No entry has the Site \"e3\".\n");
    QTest::newRow("verify a missing vault") << false << QStringList{"verify", "VAULT"} << QString() << 1 << none
                                            << QByteArray("Vault file \"%VAULT%\" does not exist.\n");
    QTest::newRow("export to a full disk") << true << QStringList{"export", "VAULT"} << "stdout to /dev/full" << 1
                                           << none << QByteArray("Cannot write to standard output.\n");
    QTest::newRow("add with a generated password")
        << true << QStringList{"add", "VAULT", "shop", "--generate"} << QString() << 0 << none << none;
    QTest::newRow("edit") << true << QStringList{"edit", "VAULT", "e01", "--login", "ann"} << QString() << 0 << none
                          << none;
    QTest::newRow("rm") << true << QStringList{"rm", "VAULT", "E02"} << QString() << 0 << none << none;
    QTest::newRow("rm, no such site") << true << QStringList{"rm", "VAULT", "e3"} << QString() << 1 << none
                                      << QByteArray("No entry has the Site \"e3\".\n");
    QTest::newRow("generate, refused") << false << QStringList{"generate", "--length", "3"} << QString() << 2 << none
                                       << QByteArray("The password length must be from 4 to 1024.\n");
    QTest::newRow("unknown option")
        << true << QStringList{"list", "VAULT", "--all"} << QString() << 2 << none
        << QByteArray("Unknown option \"--all\" for list; an operand that begins with - goes after --.\nUSAGE list");
    QTest::newRow("import from /dev/zero")
        << true << QStringList{"import", "VAULT", "/dev/zero"} << QString() << 1 << none
        << QByteArray("Cannot read document \"/dev/zero\": the file is larger than 64 MiB\n");
}

void tst_KeyhavenVaultCli::exitStatusesAndStreams() {
    QFETCH(bool, vaultExists);
    QFETCH(QStringList, arguments);
    QFETCH(QString, redirect);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QString error;
    if (vaultExists)
        QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, NumberedDocument(2), error));
    arguments.replaceInStrings(QStringLiteral("VAULT"), FVaultPath);
    for (QByteArray *expected : {&out, &err}) {
        expected->replace("USAGE list", UsageOf(QStringLiteral("list")))
            .replace("USAGE", UsageOf(QString()))
            .replace("COMMANDS", CommandList())
            .replace("%VAULT%", QFile::encodeName(FVaultPath));
    }

    // A second line for the commands that read a new passphrase twice; the others leave it.
    const QByteArray input = PassphraseLine + PassphraseLine;
    const ProcessRun run = RunProcess(Program, arguments, FFolder->path(), input, [&](QProcess &process) {
        if (!redirect.isEmpty())
            process.setStandardOutputFile(QStringLiteral("/dev/full"));
    });
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
}

void tst_KeyhavenVaultCli::slipsLoseNothing_data() {
    QTest::addColumn<QByteArray>("stored");     // the vault's document; empty: no vault
    QTest::addColumn<QStringList>("arguments"); // VAULT and DOCUMENT stand for the paths
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("err");     // before any usage; %VAULT% stands for the vault's path
    QTest::addColumn<QString>("usageOf");    // the command whose usage follows, "COMMANDS" for the list
    QTest::addColumn<QByteArray>("written"); // in the document written; empty: the files stay as they were

    const QByteArray p = PassphraseLine;
    const QByteArray none;
    // The document of entries.json, which a successful import stores.
    const QByteArray imported = NumberedDocument(2);
    const QByteArray mail =
        "[ {\"Login\": \"me\", \"Name\": \"mail\", \"Password\": \"p1\", \"UpdatedAt\": \"then\"} ]\n";
    const auto row = [](const char *name, const QByteArray &stored, const QStringList &arguments,
                        const QByteArray &input, int exitCode, const QByteArray &err, const QString &usageOf,
                        const QByteArray &written) {
        QTest::newRow(name) << stored << arguments << input << exitCode << err << usageOf << written;
    };
    // An edit to the values already there: once stamped the entry and used up the step back.
    row("edit: Site, Login and password as they are", mail,
        {"edit", "VAULT", "mail", "--site", "mail", "--login", "me", "--password"}, p + "p1\n", 0, none, {}, none);
    row("edit: --login as it is", mail, {"edit", "VAULT", "MAIL", "--login", "me"}, p, 0, none, {}, none);
    // import into a vault that holds entries: once replaced them all without a word.
    row("import into a vault holding entries", NumberedDocument(3), {"import", "VAULT", "DOCUMENT"}, p, 1,
        "Vault file \"%VAULT%\" holds 3 entries, which import would replace: give --replace to replace them.\n", {},
        none);
    row("import --replace", NumberedDocument(3), {"import", "--replace", "VAULT", "DOCUMENT"}, p, 0, none, {},
        imported);
    row("import into an empty vault", "[]", {"import", "VAULT", "DOCUMENT"}, p, 0, none, {}, imported);
    // A new passphrase is read twice from a pipe too: add once stored the passphrase as
    // the entry's password, and import took the first of two different lines.
    row("add into a missing vault: new passphrase, again, password", none, {"add", "VAULT", "shop", "ann"},
        p + p + "pw\n", 0, none, {}, "\"Name\":\"shop\",\"Login\":\"ann\",\"Password\":\"pw\",");
    row("add into a missing vault, the passphrase once", none, {"add", "VAULT", "shop", "ann"}, p + "pw\n", 1,
        "The passphrases do not match.\n", {}, none);
    row("import into a missing vault, two different lines", none, {"import", "VAULT", "DOCUMENT"},
        p + "correct horse batterY\n", 1, "The passphrases do not match.\n", {}, none);
    row("import into a missing vault, the passphrase twice", none, {"import", "VAULT", "DOCUMENT"}, p + p, 0, none, {},
        imported);
    // Usage errors: the mistake, then the usage of that command only.
    row("generate --bogus", none, {"generate", "--bogus"}, p, 2, "Unknown option \"--bogus\" for generate.\n",
        "generate", none);
    row("generate --length", none, {"generate", "--length"}, p, 2, "Option --length needs a value.\n", "generate",
        none);
    row("list with two operands", imported, {"list", "VAULT", "b"}, p, 2,
        "Unexpected operand \"b\": list takes VAULT.\n", "list", none);
    row("rm a Site that begins with a dash",
        "[{\"Name\":\"-old\",\"Login\":\"\",\"Password\":\"\",\"UpdatedAt\":\"\"}]", {"rm", "VAULT", "-old"}, p, 2,
        "Unknown option \"-old\" for rm; an operand that begins with - goes after --.\n", "rm", none);
    row("help bogus", none, {"help", "bogus"}, p, 2, "Unknown command \"bogus\".\n", "COMMANDS", none);
}

void tst_KeyhavenVaultCli::slipsLoseNothing() {
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, err);
    QFETCH(QString, usageOf);
    QFETCH(QByteArray, written);
    const QString previousPath = FVaultPath + QStringLiteral(".previous");
    QString error;
    if (!stored.isEmpty()) {
        QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, stored, error));
        QVERIFY(SaveVaultBytes(previousPath, Passphrase, NumberedDocument(5), error)); // the step back
    }
    const QByteArray vaultBefore = ReadAll(FVaultPath);
    const QByteArray previousBefore = ReadAll(previousPath);
    const QString vaultIdentity = FileIdentity(FVaultPath);
    const QString previousIdentity = FileIdentity(previousPath);
    arguments.replaceInStrings(QStringLiteral("VAULT"), FVaultPath)
        .replaceInStrings(QStringLiteral("DOCUMENT"), FDocumentPath);
    err.replace("%VAULT%", QFile::encodeName(FVaultPath));
    if (!usageOf.isEmpty())
        err += usageOf == QLatin1String("COMMANDS") ? CommandList() : UsageOf(usageOf);

    const ProcessRun run = RunProcess(Program, arguments, FFolder->path(), input);
    QCOMPARE(run.err, err);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QByteArray());
    if (written.isEmpty()) {
        QCOMPARE(ReadAll(FVaultPath), vaultBefore);
        QCOMPARE(FileIdentity(FVaultPath), vaultIdentity);
        QCOMPARE(ReadAll(previousPath), previousBefore);
        QCOMPARE(FileIdentity(previousPath), previousIdentity);
        return;
    }
    QVERIFY2(StoredDocument(FVaultPath).contains(written), StoredDocument(FVaultPath).constData());
    QCOMPARE(ReadAll(previousPath), vaultBefore); // the step back holds the vault before
}

void tst_KeyhavenVaultCli::shellFormsFailSafe_data() {
    QTest::addColumn<QString>("script"); // $0 is the program, $1 the passphrase
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("files"); // in the folder afterwards

    QTest::newRow("document through process substitution")
        << R"(printf '%s\n%s\n' "$1" "$1" | "$0" import vault.dat <(cat entries.json))" << 0
        << QStringList{"entries.json", "vault.dat"};
    // Once keyed the vault with the document's own first line.
    QTest::newRow("document also on standard input")
        << R"("$0" import vault.dat entries.json < entries.json)" << 1 << QStringList{"entries.json"};
    // Both once wrote one file named with U+FFFD, the second over the first.
    QTest::newRow("two file names that are not UTF-8")
        << R"("$0" import $'vault\xe9.dat' entries.json <<< "$1"; first=$?
              "$0" import $'vault\xe8.dat' entries.json <<< "$1"; exit $((first * 10 + $?)))"
        << 22 << QStringList{"entries.json"};
}

void tst_KeyhavenVaultCli::shellFormsFailSafe() {
    QFETCH(QString, script);
    QFETCH(int, exitCode);
    QFETCH(QStringList, files);
    const ProcessRun run =
        RunProcess(QStringLiteral("bash"), {"-c", script, Program, Passphrase}, FFolder->path(), QByteArray());
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.err.isEmpty(), exitCode == 0);
    QCOMPARE(FolderEntries(), files);
    if (exitCode == 0)
        QCOMPARE(StoredDocument(FVaultPath), NumberedDocument(2));
}

void tst_KeyhavenVaultCli::newVaultOnTerminal_data() {
    QTest::addColumn<QByteArrayList>("answers");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("screen");

    const QByteArray newPrompt = "New master passphrase: \r\n";
    const QByteArray repeatPrompt = "Repeat the new master passphrase: \r\n";
    QTest::newRow("typed twice") << QByteArrayList{Passphrase.toUtf8(), Passphrase.toUtf8()} << 0
                                 << newPrompt + repeatPrompt;
    QTest::newRow("repetition differs") << QByteArrayList{Passphrase.toUtf8(), "correct horse batterY"} << 1
                                        << newPrompt + repeatPrompt + "The passphrases do not match.\r\n";
    QTest::newRow("too short, not repeated")
        << QByteArrayList{"123456789"} << 1
        << newPrompt + "The master passphrase must be at least 10 characters long.\r\n";
}

void tst_KeyhavenVaultCli::newVaultOnTerminal() {
    QFETCH(QByteArrayList, answers);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, screen);
    const TerminalRun run = RunOnTerminal({"import", FVaultPath, FDocumentPath}, answers);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.screen, screen);
    QVERIFY(run.echoOffAtEveryPrompt);
    QVERIFY(run.echoOnAtEnd);
    QCOMPARE(QFile::exists(FVaultPath), exitCode == 0);
    if (exitCode == 0)
        QCOMPARE(StoredDocument(FVaultPath), NumberedDocument(2));
}

void tst_KeyhavenVaultCli::existingVaultOnTerminal_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QByteArray>("screen");

    QTest::newRow("right passphrase") << Passphrase.toUtf8() << 0 << 0 << QByteArray("Master passphrase: \r\npw01\r\n");
    QTest::newRow("wrong passphrase") << QByteArray("wrong") << 1 << 0
                                      << QByteArray(
                                             "Master passphrase: \r\nWrong master password or vault modified.\r\n");
    // Interrupted at the prompt: the terminal gets its echo back all the same.
    QTest::newRow("Ctrl+C at the prompt")
        << QByteArray("\x03") << -1 << int(SIGINT) << QByteArray("Master passphrase: ");
}

void tst_KeyhavenVaultCli::existingVaultOnTerminal() {
    QFETCH(QByteArray, answer);
    QFETCH(int, exitCode);
    QFETCH(int, signal);
    QFETCH(QByteArray, screen);
    QString error;
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, NumberedDocument(2), error));
    const TerminalRun run = RunOnTerminal({"show", FVaultPath, "e01"}, {answer});
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.signal, signal);
    QVERIFY2(run.screen.startsWith(screen), run.screen.constData());
    QVERIFY(run.echoOffAtEveryPrompt);
    QVERIFY(run.echoOnAtEnd);
}

// A file the vault's passphrase does not open is asked for by name, without echo.
void tst_KeyhavenVaultCli::mergeOnTerminal() {
    const QString otherPath = FFolder->filePath("other.dat");
    const QString otherPassphrase = QStringLiteral("the other computer's passphrase");
    QString error;
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, NumberedDocument(2), error));
    QVERIFY(SaveVaultBytes(otherPath, otherPassphrase, NumberedDocument(3), error));
    const TerminalRun run =
        RunOnTerminal({"merge", FVaultPath, otherPath}, {Passphrase.toUtf8(), otherPassphrase.toUtf8()});
    QCOMPARE(run.exitCode, 0);
    const QByteArray path = QFile::encodeName(otherPath);
    QCOMPARE(run.screen, "Master passphrase: \r\nMaster passphrase of \"" + path + "\": \r\nmerged\t" + path +
                             "\r\ntaken\te03\tlogin03\r\n");
    QVERIFY(run.echoOffAtEveryPrompt);
    QVERIFY(run.echoOnAtEnd);
}

void tst_KeyhavenVaultCli::addOnTerminal() {
    QString error;
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, NumberedDocument(2), error));
    const TerminalRun run = RunOnTerminal({"add", FVaultPath, "shop", "ann"}, {Passphrase.toUtf8(), "pw", "pw"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.screen, QByteArray("Master passphrase: \r\nPassword for the entry: \r\n"
                                    "Repeat the password for the entry: \r\n"));
    QVERIFY(run.echoOffAtEveryPrompt);
    QVERIFY(run.echoOnAtEnd);
    const QByteArray stored = StoredDocument(FVaultPath);
    QVERIFY(stored.startsWith(NumberedDocument(2).chopped(1) +
                              ",{\"Name\":\"shop\",\"Login\":\"ann\",\"Password\":\"pw\","));
}

// A vault whose names and password were made to attack a terminal (a document imported
// from elsewhere can hold such names): whatever a command prints to a terminal shows them
// as escapes; through a pipe, show and export give the bytes as stored.
void tst_KeyhavenVaultCli::hostileTextNeverReachesTerminal_data() {
    QTest::addColumn<QStringList>("arguments"); // VAULT stands for the vault's path, FOLDER for its folder
    QTest::addColumn<bool>("onTerminal");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("shown"); // on the terminal (line feeds as \r\n), or all of standard output

    const QString title = QStringLiteral("\x1b]0;owned\x07");
    const QByteArray refusal = "holds a control character, which a terminal would act on rather than show: to "
                               "print it as stored, send it through a pipe";
    QTest::newRow("list") << QStringList{"list", "VAULT"} << true << 0
                          << QByteArray("\\u001B]0;owned\\u0007\tevil\\u202Emoc\r\n\\u001B[31mred\t\r\n");
    QTest::newRow("show a password with control characters")
        << QStringList{"show", "VAULT", title} << true << 1 << "The password " + refusal;
    QTest::newRow("show it through a pipe")
        << QStringList{"show", "VAULT", title} << false << 0 << QByteArray("p\x1b[2J\n");
    QTest::newRow("show a Site that is not there") << QStringList{"show", "VAULT", "\x1b[2J\u202E"} << true << 1
                                                   << QByteArray("No entry has the Site \"\\u001B[2J\\u202E\".");
    QTest::newRow("verify a file name with control characters")
        << QStringList{"verify", "FOLDER/" + title + ".dat"} << true << 1
        << QByteArray("/\\u001B]0;owned\\u0007.dat\" does not exist.");
    QTest::newRow("export a document holding a raw escape")
        << QStringList{"export", "VAULT"} << true << 1 << "The document " + refusal;
    QTest::newRow("export it through a pipe")
        << QStringList{"export", "VAULT"} << false << 0 << QByteArray("[{\"Name\":\"\\u001b]0;owned\\u0007\"");
}

void tst_KeyhavenVaultCli::hostileTextNeverReachesTerminal() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, onTerminal);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, shown);
    // Written by another tool: escapes in the first entry, raw bytes in the second.
    const QByteArray stored =
        "[{\"Name\":\"\\u001b]0;owned\\u0007\",\"Login\":\"evil\\u202emoc\",\"Password\":\"p\\u001b[2J\","
        "\"UpdatedAt\":\"\"},{\"Name\":\"\x1b[31mred\",\"Login\":\"\",\"Password\":\"\",\"UpdatedAt\":\"\"}]";
    QString error;
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, stored, error));
    arguments.replaceInStrings(QStringLiteral("VAULT"), FVaultPath)
        .replaceInStrings(QStringLiteral("FOLDER"), FFolder->path());

    if (!onTerminal) {
        const ProcessRun run = RunProcess(Program, arguments, FFolder->path(), PassphraseLine);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.out.startsWith(shown), run.out.constData());
        QCOMPARE(run.err, QByteArray());
        return;
    }
    const TerminalRun run = RunOnTerminal(arguments, {Passphrase.toUtf8()});
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.screen.contains(shown), run.screen.constData());
    QCOMPARE(TerminalControlAt(run.screen), -1);
}

void tst_KeyhavenVaultCli::nonRegularVaultIsRefused_data() {
    QTest::addColumn<QString>("node");
    QTest::addColumn<QStringList>("arguments"); // VAULT stands for the vault's path
    QTest::addColumn<QString>("kind");
    const QStringList verify{"verify", "VAULT"};
    const QStringList import{"import", "VAULT", "entries.json"};
    const QStringList passwd{"passwd", "VAULT"};
    QTest::newRow("verify a directory") << "directory" << verify << "a directory";
    QTest::newRow("import into a FIFO") << "fifo" << import << "a FIFO";
    QTest::newRow("import through a link to a private device") << "device" << import << "a device";
    QTest::newRow("passwd of a link to a private device") << "device" << passwd << "a device";
}

void tst_KeyhavenVaultCli::nonRegularVaultIsRefused() {
    QFETCH(QString, node);
    QFETCH(QStringList, arguments);
    QFETCH(QString, kind);
    const QByteArray path = QFile::encodeName(FVaultPath);
    QString target = FVaultPath;
    if (node == "directory") {
        QCOMPARE(mkdir(path.constData(), 0700), 0);
    } else if (node == "fifo") {
        QCOMPARE(mkfifo(path.constData(), 0600), 0);
    } else {
        if (geteuid() != 0)
            QSKIP("only root makes device nodes");
        // A node of the null device that only its owner may use, linked as the vault.
        target = FFolder->filePath(QStringLiteral("private-null"));
        QCOMPARE(mknod(QFile::encodeName(target).constData(), S_IFCHR | 0600, makedev(1, 3)), 0);
        QCOMPARE(symlink("private-null", path.constData()), 0);
    }
    struct stat before {};
    QCOMPARE(stat(QFile::encodeName(target).constData(), &before), 0);
    arguments.replaceInStrings(QStringLiteral("VAULT"), FVaultPath);

    const ProcessRun run = RunProcess(Program, arguments, FFolder->path(), PassphraseLine + PassphraseLine);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("Vault file \"%1\" is not a regular file but %2.\n").arg(FVaultPath, kind));
    // Nothing was created, replaced or given another mode.
    struct stat after {};
    QCOMPARE(stat(QFile::encodeName(target).constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QVERIFY2(!FolderEntries().join(u' ').contains(QStringLiteral("keyhaven-save")),
             qPrintable(FolderEntries().join(u' ')));
}

void tst_KeyhavenVaultCli::stepBackWithoutHardLinks() {
    // Where the file system refuses hard links (FAT, some shares), the step back is a copy.
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QSKIP("needs strace to refuse the hard link");
    QString error;
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, NumberedDocument(1), error));
    const QByteArray before = ReadAll(FVaultPath);
    const ProcessRun run = RunProcess(strace,
                                      {"-f", "-qq", "-o", "/dev/null", "-e", "inject=link,linkat:error=EXDEV", Program,
                                       "import", "--replace", FVaultPath, FDocumentPath},
                                      FFolder->path(), PassphraseLine);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(ReadAll(FVaultPath + QStringLiteral(".previous")), before);
    QCOMPARE(FolderEntries(), (QStringList{"entries.json", "vault.dat", "vault.dat.previous"}));
}

QTEST_GUILESS_MAIN(tst_KeyhavenVaultCli)
#include "tst_KeyhavenVaultCli.moc"
