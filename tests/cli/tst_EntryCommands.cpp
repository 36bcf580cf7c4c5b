// add, edit and rm run in-process: only the one entry's bytes change in the stored
// document, whatever form the others have; the new or changed entry is written in the
// program's form and stamped now; every refusal leaves the vault as it was.
#include "CliFixtures.h"
#include "CommandLine.h"
#include "EntryDocument.h"
#include "MemoryConsole.h"
#include "TEntryList.h"
#include "UpdatedStamp.h"
#include "uVaultStore.h"

#include "TestFiles.h"
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Written by another tool: spaces and line breaks, members in another order, members
// the program does not know (one holding brackets inside a string), escapes of its own.
const QByteArray Mail =
    "{\"Login\": \"me\", \"Name\": \"mail\", \"Extra\": [1, {\"x\": \"]}\"}], \"Password\": \"p\\u0031\","
    " \"UpdatedAt\": \"then\"}";
// Bank is compact and has an empty Login, and it sits between Mail and Cafe in Foreign, so rows
// that leave it alone expect these exact bytes back.
const QByteArray Bank = "{\"Name\":\"bank\",\"Login\":\"\",\"Password\":\"pb\",\"UpdatedAt\":\"then\"}";
const QByteArray Cafe =
    "{ \"UpdatedAt\" : \"then\" , \"Password\" : \"pc\", \"Login\": \"c\", \"Name\": \"Caf\\u00e9 \\\"q\\\"\" }";
// The separators differ from place to place: " ," after Mail, ",\n  " before Bank and Cafe, and
// "\n]\n" at the end. Each expected document rebuilds these around the changed entry, so any
// reflow of the untouched text fails the comparison.
const QByteArray Foreign = "[ " + Mail + " ,\n  " + Bank + ",\n  " + Cafe + "\n]\n";

// A stamp is four digits, two, two, a space, then three two-digit fields joined by colons. The
// Foreign entries hold "then", which cannot match, so a match in a stored document can only be the
// stamp the command wrote.
const QString StampPattern = QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d");

// Builds an entry in the program's own form: no spaces, members in the order Name, Login,
// Password, UpdatedAt, and STAMP where the test later puts back the real stamp. Values are
// inserted raw, so callers pass them already escaped.
QByteArray Canonical(const QByteArray &name, const QByteArray &login, const QByteArray &password) {
    return "{\"Name\":\"" + name + "\",\"Login\":\"" + login + "\",\"Password\":\"" + password +
           "\",\"UpdatedAt\":\"STAMP\"}";
}

// Replaces every argument that is exactly "VAULT" with the vault path, encoded as a local file
// name, and leaves all other arguments alone. This lets data rows be written before the row's
// temporary folder exists.
QList<QByteArray> WithVault(QList<QByteArray> arguments, const QString &vaultPath) {
    for (QByteArray &argument : arguments) {
        if (argument == "VAULT")
            argument = QFile::encodeName(vaultPath);
    }
    return arguments;
}

} // namespace

// Drives RunCommandLine with a MemoryConsole against a vault in a fresh temporary folder. It
// checks the stored bytes, the step-back file and the folder's contents after each command.
class tst_EntryCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void changesOnlyItsEntrysBytes_data();
    void changesOnlyItsEntrysBytes();
    void editToValuesAlreadyThereWritesNothing_data();
    void editToValuesAlreadyThereWritesNothing();
    void refusalsLeaveVaultAsItWas_data();
    void refusalsLeaveVaultAsItWas();
    void terminalAsksForPasswordTwice_data();
    void terminalAsksForPasswordTwice();
    void generatedPasswordFollowsOptions_data();
    void generatedPasswordFollowsOptions();

private:
    // Replaced in init for every row, which destroys the previous QTemporaryDir together with its
    // folder, so no row sees files left by another.
    std::unique_ptr<QTemporaryDir> FFolder;
    QString FVaultPath;
};

// QTest calls this before every data row of every test function.
void tst_EntryCommands::init() {
    FFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(FFolder->isValid());
    FVaultPath = FFolder->filePath("vault.dat");
}

void tst_EntryCommands::changesOnlyItsEntrysBytes_data() {
    QTest::addColumn<QByteArray>("stored"); // empty: no vault yet
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QByteArray>("input");    // after the master passphrase
    QTest::addColumn<QByteArray>("expected"); // STAMP stands for the stamp of now

    // The entry's password line, read after the master passphrase line.
    const QByteArray pw = "pw\n";
    // The new entry is appended after Cafe with a bare ",", while the original separators and the
    // trailing "\n]\n" stay in place.
    QTest::newRow("add after the last entry")
        << Foreign << QList<QByteArray>{"add", "VAULT", "shop", "ann"} << pw
        << "[ " + Mail + " ,\n  " + Bank + ",\n  " + Cafe + "," + Canonical("shop", "ann", "pw") + "\n]\n";
    // The new entry goes straight after "[", and the space before "]" survives.
    QTest::newRow("add without a login, to an empty list")
        << QByteArray("[ ]") << QList<QByteArray>{"add", "VAULT", "shop"} << pw
        << "[" + Canonical("shop", "", "pw") + " ]";
    QTest::newRow("add escapes as the program does")
        << QByteArray("[]") << QList<QByteArray>{"add", "VAULT", "a/b", "\xC3\xA9"} << QByteArray("\"\\\n")
        << "[" + Canonical("a\\/b", "\\u00E9", "\\\"\\\\") + "]";
    // The new passphrase twice, then the entry's password.
    QTest::newRow("add creates a missing vault") << QByteArray() << QList<QByteArray>{"add", "VAULT", "shop", "ann"}
                                                 << PassphraseLine + pw << "[" + Canonical("shop", "ann", "pw") + "]";
    // "BANK" finds "bank" regardless of case. Only Login changes, while Name and Password stay and
    // the stamp is renewed.
    QTest::newRow("edit the login of the middle entry")
        << Foreign << QList<QByteArray>{"edit", "VAULT", "BANK", "--login", "new"} << QByteArray()
        << "[ " + Mail + " ,\n  " + Canonical("bank", "new", "pb") + ",\n  " + Cafe + "\n]\n";
    QTest::newRow("edit the site's case, first entry, unknown members dropped")
        << Foreign << QList<QByteArray>{"edit", "VAULT", "mail", "--site", "Mail"} << QByteArray()
        << "[ " + Canonical("Mail", "me", "p1") + " ,\n  " + Bank + ",\n  " + Cafe + "\n]\n";
    QTest::newRow("edit the password of an escaped site")
        << Foreign << QList<QByteArray>{"edit", "VAULT", "CAF\xC3\xA9 \"q\"", "--password"} << pw
        << "[ " + Mail + " ,\n  " + Bank + ",\n  " + Canonical("Caf\\u00E9 \\\"q\\\"", "c", "pw") + "\n]\n";
    // The " ,\n  " that followed Mail goes with it.
    QTest::newRow("rm the first entry") << Foreign << QList<QByteArray>{"rm", "VAULT", "mail"} << QByteArray()
                                        << "[ " + Bank + ",\n  " + Cafe + "\n]\n";
    // The ",\n  " before Cafe goes with it, while the closing "\n]\n" stays.
    QTest::newRow("rm the last entry") << Foreign << QList<QByteArray>{"rm", "VAULT", "caf\xC3\xA9 \"Q\""}
                                       << QByteArray() << "[ " + Mail + " ,\n  " + Bank + "\n]\n";
    // Both spaces around the removed entry remain, which gives "[  ]".
    QTest::newRow("rm the only entry") << "[ " + Bank + " ]" << QList<QByteArray>{"rm", "VAULT", "bank"} << QByteArray()
                                       << QByteArray("[  ]");
    // "--" ends the options, so "-x" is read as the Site. Both entries match it without regard to
    // case, and only the first is removed.
    QTest::newRow("rm the first of two alike, a site that begins with a dash")
        << "[" + Canonical("-x", "1", "a") + "," + Canonical("-X", "2", "b") + "]"
        << QList<QByteArray>{"rm", "VAULT", "--", "-x"} << QByteArray() << "[" + Canonical("-X", "2", "b") + "]";
    // An empty expected value marks a refusal, checked in the body. The entry whose Site is " "
    // does not count, so rm " " fails even though it is stored.
    QTest::newRow("a blank entry is passed over")
        << "[{\"Name\":\" \",\"Login\":\"\",\"Password\":\"\",\"UpdatedAt\":\"x\"}," + Bank + "]"
        << QList<QByteArray>{"rm", "VAULT", " "} << QByteArray() << QByteArray();
}

// A row either succeeds with exactly the expected document or, when expected is empty, fails with
// no change to the vault file.
void tst_EntryCommands::changesOnlyItsEntrysBytes() {
    QFETCH(QByteArray, stored);
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QString error;
    if (!stored.isEmpty())
        QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, stored, error));
    // These are the encrypted bytes before the run; the step-back file must hold them afterwards.
    const QByteArray before = ReadAll(FVaultPath);

    // earliest and latest bracket the run. The stamps are fixed-width with the most significant
    // field first, so comparing them as strings orders them in time.
    const QString earliest = CurrentUpdatedStamp();
    // The master passphrase line always comes first, and the row's input follows it.
    MemoryConsole console(PassphraseLine + input);
    const ExitCode exitCode = RunCommandLine(WithVault(arguments, FVaultPath), console);
    const QString latest = CurrentUpdatedStamp();
    // No row writes to standard output, whether it succeeds or fails.
    QCOMPARE(console.Output(), QByteArray());
    if (expected.isEmpty()) {
        QCOMPARE(exitCode, ExitFailure);
        QCOMPARE(console.Error(), QByteArray("No entry has the Site \" \".\n"));
        QCOMPARE(ReadAll(FVaultPath), before);
        return;
    }
    QCOMPARE(console.Error(), QByteArray());
    QCOMPARE(exitCode, ExitSuccess);

    // A changed entry carries the stamp of now; rm stamps nothing.
    QByteArray document = StoredDocument(FVaultPath);
    // Latin-1 maps each byte to one character, so toLatin1 gives back the stamp's exact bytes for
    // the replace below. rm rows have no match and are compared as they are.
    const QRegularExpressionMatch stamp = QRegularExpression(StampPattern).match(QString::fromLatin1(document));
    if (stamp.hasMatch()) {
        // The stamp must fall within the run, not merely have the right shape.
        QVERIFY(earliest <= stamp.captured() && stamp.captured() <= latest);
        // Replaces every occurrence of the stamp's text with STAMP before the byte comparison.
        document.replace(stamp.captured().toLatin1(), "STAMP");
    }
    QCOMPARE(document, expected);
    // The window reads what was written, and the step back holds the vault before.
    TEntryList entries;
    // The document must also load through the same parser the rest of the program uses.
    QVERIFY(LoadEntriesFromJson(entries, StoredDocument(FVaultPath)));
    // The step-back file holds exactly the vault as it was before this run.
    QCOMPARE(ReadAll(FVaultPath + ".previous"), before);
}

void tst_EntryCommands::editToValuesAlreadyThereWritesNothing_data() {
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QByteArray>("input"); // after the master passphrase

    // Each once stamped the entry, rewrote the vault and used up the step back.
    QTest::newRow("--login as it is, an empty one")
        << QList<QByteArray>{"edit", "VAULT", "bank", "--login", ""} << QByteArray();
    QTest::newRow("Site, Login and a password stored escaped, all as they are")
        << QList<QByteArray>{"edit", "VAULT", "mail", "--site", "mail", "--login", "me", "--password"}
        << QByteArray("p1\n");
    // The entry is found by "MAIL", but --site "mail" equals the stored Site byte for byte, so
    // this is not a rename.
    QTest::newRow("entry found in other case, --site as stored")
        << QList<QByteArray>{"edit", "VAULT", "MAIL", "--site", "mail"} << QByteArray();
    // The Site given in UTF-8 equals the stored escaped Site after unescaping.
    QTest::newRow("an escaped Site as it reads")
        << QList<QByteArray>{"edit", "VAULT", "caf\xC3\xA9 \"q\"", "--site", "Caf\xC3\xA9 \"q\""} << QByteArray();
}

// The step-back file is filled with a different document beforehand, so any rotation would show in
// its bytes.
void tst_EntryCommands::editToValuesAlreadyThereWritesNothing() {
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QByteArray, input);
    const QString previousPath = FVaultPath + ".previous";
    QString error;
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, Foreign, error));
    QVERIFY(SaveVaultBytes(previousPath, Passphrase, NumberedDocument(1), error)); // the step back
    const QByteArray vaultBefore = ReadAll(FVaultPath);
    const QByteArray previousBefore = ReadAll(previousPath);
    // File identities are recorded next to the bytes and compared after the run.
    const QString vaultIdentity = FileIdentity(FVaultPath);
    const QString previousIdentity = FileIdentity(previousPath);

    MemoryConsole console(PassphraseLine + input);
    QCOMPARE(RunCommandLine(WithVault(arguments, FVaultPath), console), ExitSuccess);
    QCOMPARE(console.Error(), QByteArray());
    QCOMPARE(ReadAll(FVaultPath), vaultBefore);
    QCOMPARE(FileIdentity(FVaultPath), vaultIdentity);
    QCOMPARE(ReadAll(previousPath), previousBefore);
    QCOMPARE(FileIdentity(previousPath), previousIdentity);
    // QDir::Hidden includes dot-files, so no temporary or extra file may be left in the folder.
    QCOMPARE(QDir(FFolder->path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"vault.dat", "vault.dat.previous"}));
}

void tst_EntryCommands::refusalsLeaveVaultAsItWas_data() {
    QTest::addColumn<QByteArray>("stored"); // empty: no vault
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("error"); // %VAULT% stands for the vault's path

    // The rows rely on this document holding entries that "e01" and "E02" find, and none that "e0"
    // or "e1" find.
    const QByteArray doc = NumberedDocument(2);
    const QByteArray input = PassphraseLine + "pw\n";
    const QByteArray noVault = "Vault file \"%VAULT%\" does not exist.\n";
    // Keeps each refusal on a single call. Rows use exit code 2 where the arguments alone are
    // refused, and 1 where the vault or the input decides.
    const auto refuse = [&](const char *name, const QByteArray &stored, const QList<QByteArray> &arguments,
                            const QByteArray &given, int exitCode, const QByteArray &error) {
        QTest::newRow(name) << stored << arguments << given << exitCode << error;
    };
    refuse("add a site taken, in other case", doc, {"add", "VAULT", "E01"}, input, 1,
           "An entry already has the Site \"E01\".\n");
    refuse("add a blank site", doc, {"add", "VAULT", " \t"}, input, 2, "The Site must not be blank.\n");
    // The first line is not the master passphrase, so the vault does not open.
    refuse("add, wrong passphrase", doc, {"add", "VAULT", "new"}, "wrong passphrase\npw\n", 1,
           "Wrong master password or vault modified.\n");
    // The input ends right after the passphrase, with no password line.
    refuse("add without a password line", doc, {"add", "VAULT", "new"}, PassphraseLine, 1, "No password given.\n");
    // An empty line (a script a line short) was once stored as the entry's password.
    const QByteArray empty = "The password must not be empty.\n";
    refuse("add, empty password line", doc, {"add", "VAULT", "new"}, PassphraseLine + "\npw\n", 1, empty);
    refuse("add, empty line with a carriage return", doc, {"add", "VAULT", "new"}, PassphraseLine + "\r\n", 1, empty);
    // Here the new passphrase is given twice, then an empty line.
    refuse("add to a new vault, empty password line", QByteArray(), {"add", "VAULT", "new"},
           PassphraseLine + PassphraseLine + "\n", 1, empty);
    refuse("edit --password, empty line", doc, {"edit", "VAULT", "e01", "--password"}, PassphraseLine + "\n", 1, empty);
    refuse("add, password not UTF-8", doc, {"add", "VAULT", "new"}, PassphraseLine + "\xFF\n", 1,
           "The password is not valid UTF-8.\n");
    refuse("add, generator option alone", doc, {"add", "VAULT", "new", "--length", "8"}, input, 2,
           "The options of generate need --generate.\n");
    refuse("add, refused generator", doc, {"add", "VAULT", "new", "--generate", "--length", "3"}, input, 2,
           "The password length must be from 4 to 1024.\n");
    // "short" has fewer than ten characters.
    refuse("add to a new vault, passphrase too short", QByteArray(), {"add", "VAULT", "new"}, "short\npw\n", 1,
           "The master passphrase must be at least 10 characters long.\n");
    // Once stored the passphrase and took the repetition for the entry's password.
    refuse("add to a new vault, the passphrase given once", QByteArray(), {"add", "VAULT", "new"}, input, 1,
           "The passphrases do not match.\n");
    refuse("add to a new vault, the password missing", QByteArray(), {"add", "VAULT", "new"},
           PassphraseLine + PassphraseLine, 1, "No password given.\n");
    // "{}" decrypts, but it is not a JSON array.
    refuse("add to a vault without an entry document", "{}", {"add", "VAULT", "new"}, input, 1,
           "Vault file \"%VAULT%\" does not hold an entry document: not a JSON array.\n");
    // "e0" is a prefix of "e01", yet nothing is found, so only a whole Site matches.
    refuse("edit, no such site", doc, {"edit", "VAULT", "e0", "--login", "x"}, input, 1,
           "No entry has the Site \"e0\".\n");
    refuse("edit, nothing to change", doc, {"edit", "VAULT", "e01"}, input, 2,
           "Nothing to change: give --site, --login, --password or --generate.\n");
    refuse("edit, --password and --generate", doc, {"edit", "VAULT", "e01", "--password", "--generate"}, input, 2,
           "Give --password or --generate, not both.\n");
    refuse("edit to another entry's site", doc, {"edit", "VAULT", "e01", "--site", "E02"}, input, 1,
           "An entry already has the Site \"E02\".\n");
    refuse("edit to a blank site", doc, {"edit", "VAULT", "e01", "--site", ""}, input, 2,
           "The Site must not be blank.\n");
    // The error shows the bad byte as \xFF.
    refuse("edit, login not UTF-8", doc, {"edit", "VAULT", "e01", "--login", "a\xFF"}, input, 2,
           "Cannot use \"a\\xFF\": it is not valid UTF-8.\n");
    refuse("edit a missing vault", QByteArray(), {"edit", "VAULT", "e01", "--login", "x"}, input, 1, noVault);
    refuse("rm, no such site", doc, {"rm", "VAULT", "e1"}, input, 1, "No entry has the Site \"e1\".\n");
    refuse("rm from a missing vault", QByteArray(), {"rm", "VAULT", "e01"}, input, 1, noVault);
}

void tst_EntryCommands::refusalsLeaveVaultAsItWas() {
    QFETCH(QByteArray, stored);
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, error);
    QString saveError;
    if (!stored.isEmpty())
        QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, stored, saveError));
    const QByteArray before = ReadAll(FVaultPath);

    // The input is used exactly as given; unlike the other tests, no passphrase line is added in
    // front.
    MemoryConsole console(input);
    QCOMPARE(int(RunCommandLine(WithVault(arguments, FVaultPath), console)), exitCode);
    // The expected error is edited in place, with the vault path put in for %VAULT%.
    QCOMPARE(console.Error(), error.replace("%VAULT%", QFile::encodeName(FVaultPath)));
    QCOMPARE(console.Output(), QByteArray());
    QCOMPARE(ReadAll(FVaultPath), before);
    // A refusal leaves no step-back or temporary file behind, and a missing vault is not created.
    const QStringList expectedFiles = stored.isEmpty() ? QStringList() : QStringList{"vault.dat"};
    QCOMPARE(QDir(FFolder->path()).entryList(QDir::Files | QDir::Hidden), expectedFiles);
}

void tst_EntryCommands::terminalAsksForPasswordTwice_data() {
    QTest::addColumn<bool>("vaultExists");
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("prompts"); // and messages, on standard error
    QTest::addColumn<int>("exitCode");

    const QByteArray master = "Master passphrase: \n";
    const QByteArray newMaster = "New master passphrase: \nRepeat the new master passphrase: \n";
    const QByteArray password = "Password for the entry: \nRepeat the password for the entry: \n";
    // The master passphrase once, then the password and its repetition.
    QTest::newRow("existing vault") << true << PassphraseLine + "pw\npw\n" << master + password << 0;
    QTest::newRow("new vault") << false << PassphraseLine + PassphraseLine + "pw\npw\n" << newMaster + password << 0;
    // A repetition that differs refuses the entry with exit code 1.
    QTest::newRow("repetition differs") << true << PassphraseLine + "pw\nPw\n"
                                        << master + password + "The passwords do not match.\n"
                                        << 1;
    const QByteArray first = "Password for the entry: \n";
    // Each empty line brings a message and the first prompt again. The repetition is only asked
    // for after a non-empty password.
    QTest::newRow("empty password, asked for again")
        << true << PassphraseLine + "\n\npw\npw\n"
        << master + first + "The password must not be empty.\n" + first + "The password must not be empty.\n" + password
        << 0;
    // The input ends at the second first prompt, so the command reports that no password was
    // given.
    QTest::newRow("empty password, then the input ends")
        << true << PassphraseLine + "\n"
        << master + first + "The password must not be empty.\n" + first + "No password given.\n"
        << 1;
}

void tst_EntryCommands::terminalAsksForPasswordTwice() {
    QFETCH(bool, vaultExists);
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, prompts);
    QFETCH(int, exitCode);
    QString error;
    if (vaultExists)
        QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, "[]", error));

    MemoryConsole console(typed, true);
    QCOMPARE(int(RunCommandLine(WithVault({"add", "VAULT", "shop"}, FVaultPath), console)), exitCode);
    QCOMPARE(console.Error(), prompts);
    // Each read from the console must be made with echo off.
    QCOMPARE(console.EchoedReads(), 0);
    // Echo is back on after the run, and this holds for the failing rows too.
    QVERIFY(!console.EchoIsOff());
    // The password is stored only when the run succeeds.
    QCOMPARE(StoredDocument(FVaultPath).contains("\"Password\":\"pw\""), exitCode == 0);
}

void tst_EntryCommands::generatedPasswordFollowsOptions_data() {
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QString>("pattern"); // of the entry's password

    // Twenty printable ASCII characters, from '!' to '~'.
    QTest::newRow("add, default rules") << QList<QByteArray>{"add", "VAULT", "shop", "--generate"} << "[!-~]{20}";
    QTest::newRow("add, options of generate")
        << QList<QByteArray>{"add", "VAULT", "shop", "ann", "--generate", "--length=30", "--no-symbols"}
        << "[A-Za-z0-9]{30}";
    QTest::newRow("edit, digits only") << QList<QByteArray>{"edit",         "VAULT",      "e01",
                                                            "--generate",   "--no-upper", "--no-lower",
                                                            "--no-symbols", "--length",   "6"}
                                       << "[0-9]{6}";
}

void tst_EntryCommands::generatedPasswordFollowsOptions() {
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QString, pattern);
    QString error;
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, NumberedDocument(1), error));

    // If the command tried to read a password line it would find none and fail.
    MemoryConsole console(PassphraseLine); // nothing more: the password is not read
    QCOMPARE(RunCommandLine(WithVault(arguments, FVaultPath), console), ExitSuccess);
    QCOMPARE(console.Error(), QByteArray());
    TEntryList entries;
    QVERIFY(LoadEntriesFromJson(entries, StoredDocument(FVaultPath)));
    // add appends after the single entry of NumberedDocument(1), so the new entry is at index 1,
    // and edit changes the entry at index 0. QList::value returns an empty entry when the index is
    // out of range, so the pattern check fails instead of crashing.
    const qsizetype index = arguments[0] == "add" ? 1 : 0;
    const QString password = entries.value(index).Password;
    // anchoredPattern demands that the whole password match, and the password is printed if it
    // does not.
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(password).hasMatch(),
             qPrintable(password));
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(tst_EntryCommands)
#include "tst_EntryCommands.moc"
