// verify, export, list and show run in-process: what each prints for a script, which
// vaults they refuse and with which message, and that they never write.
#include "CliFixtures.h"
#include "EntryDocument.h"
#include "MemoryConsole.h"
#include "VaultCommands.h"
#include "uVaultStore.h"

#include "TestFiles.h"
#include <QTemporaryDir>
#include <QTest>

namespace {

// The commands that take only the vault, by name.
ExitCode RunReading(const QString &command, MemoryConsole &console, const QString &vaultPath) {
    // The name picks which command runs. Any name other than these three runs show for the site
    // "e01".
    if (command == QLatin1String("verify"))
        return RunVerify(console, vaultPath);
    if (command == QLatin1String("export"))
        return RunExport(console, vaultPath);
    if (command == QLatin1String("list"))
        return RunList(console, vaultPath);
    return RunShow(console, vaultPath, QStringLiteral("e01"));
}

// These are the four reading commands that refusedVaultsPrintTheReason and fullOutputFails run one
// by one.
const QStringList ReadingCommands{"verify", "export", "list", "show"};

// 25 entries and one blank one, with the separators of a listing inside cells, sites
// alike but for case or a space, and one without a site.
QByteArray OddDocument() {
    // The C++ literal holds JSON escapes. For example, "tab\\there" is the JSON text tab\there,
    // whose Name holds a real tab. The sixth entry has an empty Name, Login and Password, unlike
    // the eighth, whose Login is "no site".
    QByteArray document =
        "[{\"Name\":\"Mail\",\"Login\":\"me@example.org\",\"Password\":\"p1\",\"UpdatedAt\":\"\"},"
        "{\"Name\":\"tab\\there\",\"Login\":\"line\\nbreak\",\"Password\":\"with\\\\backslash\","
        "\"UpdatedAt\":\"\"},"
        "{\"Name\":\"back\\\\slash\\\\\",\"Login\":\"cr\\r\\nlf\",\"Password\":\"tab\\tpass\","
        "\"UpdatedAt\":\"\"},"
        "{\"Name\":\"mail\",\"Login\":\"second\",\"Password\":\"p4\",\"UpdatedAt\":\"\"},"
        "{\"Name\":\" Mail\",\"Login\":\"\",\"Password\":\"p5\",\"UpdatedAt\":\"\"},"
        "{\"Name\":\"\",\"Login\":\"\",\"Password\":\"\",\"UpdatedAt\":\"2024-05-01 13:05:09\"},"
        "{\"Name\":\"\\u00DCn\\u00EFcode\",\"Login\":\"\\u00FC\",\"Password\":\"\\u00FC \\uD83D\\uDD11\","
        "\"UpdatedAt\":\"\"},"
        "{\"Name\":\"\",\"Login\":\"no site\",\"Password\":\"p7\",\"UpdatedAt\":\"\"},"
        "{\"Name\":\"dup\",\"Login\":\"\",\"Password\":\"first dup\",\"UpdatedAt\":\"\"},"
        "{\"Name\":\"DUP\",\"Login\":\"\",\"Password\":\"second dup\",\"UpdatedAt\":\"\"}";
    // This adds sixteen entries, site10 to site25, for 26 in all. The last is the one show's "last
    // entry" row finds.
    for (int index = 10; index <= 25; ++index) {
        const QByteArray number = QByteArray::number(index);
        document += ",{\"Name\":\"site" + number + "\",\"Login\":\"login" + number + "\",\"Password\":\"pw" + number +
                    "\",\"UpdatedAt\":\"\"}";
    }
    return document + "]";
}

} // namespace

class tst_ReadingCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void verifyPrintsOk();
    void exportPrintsStoredBytes_data();
    void exportPrintsStoredBytes();
    void refusedVaultsPrintTheReason_data();
    void refusedVaultsPrintTheReason();
    void onlyAnEntryDocumentIsRead_data();
    void onlyAnEntryDocumentIsRead();
    void replacementCharacterNoLongerOpensVault();
    void listPrintsEveryEntryOnOneLine();
    void showPrintsFirstMatchingPassword_data();
    void showPrintsFirstMatchingPassword();
    void fullOutputFails_data();
    void fullOutputFails();
    void hostileNamesShowAsEscapes_data();
    void hostileNamesShowAsEscapes();
    void showToTerminalRefusesControlCharacters_data();
    void showToTerminalRefusesControlCharacters();
    void exportToTerminalRefusesControlCharacters_data();
    void exportToTerminalRefusesControlCharacters();

private:
    std::unique_ptr<QTemporaryDir> FFolder;
    // init sets this path, but no file exists there until a test writes one.
    QString FVaultPath;
};

void tst_ReadingCommands::init() {
    FFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(FFolder->isValid());
    FVaultPath = FFolder->filePath("vault.dat");
}

void tst_ReadingCommands::verifyPrintsOk() {
    QString error;
    // SaveVaultBytes seals whatever bytes it gets, so other tests can store documents that are not
    // entry documents at all.
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, NumberedDocument(25), error));
    MemoryConsole console(PassphraseLine);
    QCOMPARE(RunVerify(console, FVaultPath), ExitSuccess);
    QCOMPARE(console.Output(), QByteArray("OK\n"));
    QCOMPARE(console.Error(), QByteArray());
}

// export prints the decrypted bytes without parsing them. A byte-order mark, a trailing line
// break, invalid UTF-8 and a NUL all come back byte for byte, and so does text that is not an
// entry document.
void tst_ReadingCommands::exportPrintsStoredBytes_data() {
    QTest::addColumn<QByteArray>("stored");

    QTest::newRow("the program's form") << NumberedDocument(3);
    QTest::newRow("empty list") << QByteArray("[]");
    QTest::newRow("byte-order mark and a line break")
        << QByteArray("\xEF\xBB\xBF[{\"Name\":\"a\",\"Login\":\"\",\"Password\":\"\",\"UpdatedAt\":\"\"}]\n");
    QTest::newRow("bytes that are not UTF-8")
        << QByteArray("[{\"Name\":\"\xFF\xC3\x28\",\"Login\":\"\",\"Password\":\"\xED\xA0\x80\",\"UpdatedAt\":\"\"}]");
    QTest::newRow("not an entry document, NUL byte") << QByteArray("plain\0text", 10);
}

void tst_ReadingCommands::exportPrintsStoredBytes() {
    QFETCH(QByteArray, stored);
    QString error;
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, stored, error));
    MemoryConsole console(PassphraseLine);
    QCOMPARE(RunExport(console, FVaultPath), ExitSuccess);
    // Exact equality also proves that export appends no line ending.
    QCOMPARE(console.Output(), stored);
    QCOMPARE(console.Error(), QByteArray());
}

void tst_ReadingCommands::refusedVaultsPrintTheReason_data() {
    QTest::addColumn<QByteArray>("vault"); // empty: a good vault; "missing": none at all
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("message"); // %VAULT% is the vault's path

    // A wrong passphrase, an empty line and one extra space all give the same message as a
    // modified file.
    const QString wrong = QStringLiteral("Wrong master password or vault modified.");
    QTest::newRow("wrong passphrase") << QByteArray() << QByteArray("wrong\n") << wrong;
    QTest::newRow("empty line") << QByteArray() << QByteArray("\n") << wrong;
    // chopped(1) drops the line feed, so the line sent is the passphrase plus a space.
    QTest::newRow("passphrase with a space more") << QByteArray() << PassphraseLine.chopped(1) + " \n" << wrong;
    QTest::newRow("no passphrase on input") << QByteArray() << QByteArray() << "No passphrase given.";
    // This is Limit + 1 bytes with no line ending, refused before any vault is read.
    QTest::newRow("passphrase too long") << QByteArray() << QByteArray(64 * 1024 + 1, 'k') << "Passphrase too long.";
    // 76 bytes are refused as too small. With 77 bytes, the size check passes and the format check
    // refuses the 'x' bytes, so the file-size check rejects 76 and passes 77.
    QTest::newRow("too small") << QByteArray(76, 'x') << PassphraseLine << "Vault file is too small.";
    QTest::newRow("another format") << QByteArray(77, 'x') << PassphraseLine << "Unsupported vault format.";
    // This is 5 + 72 = 77 bytes. It passes the size and format checks, but its fifth byte is a
    // version the reader refuses.
    QTest::newRow("another version") << "KHV2\1" + QByteArray(72, '\0') << PassphraseLine
                                     << "Unsupported vault version.";
    // This is 5 + 73 = 78 bytes, with the version byte the reader accepts. The refusal therefore
    // comes from the length check.
    QTest::newRow("length mismatch") << "KHV2\2" + QByteArray(73, '\0') << PassphraseLine
                                     << "Vault file length mismatch.";
    // The codec reads a missing vault as an empty one: a script must not get "OK" or "[]".
    QTest::newRow("missing vault") << QByteArray("missing") << PassphraseLine
                                   << "Vault file \"%VAULT%\" does not exist.";
}

void tst_ReadingCommands::refusedVaultsPrintTheReason() {
    QFETCH(QByteArray, vault);
    QFETCH(QByteArray, input);
    QFETCH(QString, message);
    QString error;
    // An empty vault column means a good vault holding "[]". A column of "missing" leaves no file
    // at all.
    if (vault.isEmpty())
        QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, "[]", error));
    else if (vault != "missing")
        QVERIFY(WriteAll(FVaultPath, vault));
    // The vault's bytes are taken before any command runs and compared after all four, proving
    // that none of them writes. The last check also shows that none of them creates a missing
    // vault.
    const QByteArray vaultBefore = ReadAll(FVaultPath);
    message.replace("%VAULT%", FVaultPath);

    for (const QString &command : ReadingCommands) {
        MemoryConsole console(input);
        QCOMPARE(RunReading(command, console, FVaultPath), ExitFailure);
        // Standard error must be exactly the message and one line feed, with %VAULT% already
        // replaced by the path.
        QCOMPARE(QString::fromUtf8(console.Error()), message + '\n');
        QCOMPARE(console.Output(), QByteArray());
    }
    QCOMPARE(ReadAll(FVaultPath), vaultBefore);
    QCOMPARE(QFile::exists(FVaultPath), vault != "missing");
}

void tst_ReadingCommands::onlyAnEntryDocumentIsRead_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("reason"); // the start of the reader's reason

    // Each reason is the start of the reader's text, and entries are counted from 1.
    QTest::newRow("plain text") << QByteArray("site: secret") << "not valid JSON";
    QTest::newRow("empty") << QByteArray() << "not valid JSON";
    QTest::newRow("object") << QByteArray("{\"Name\":\"a\"}") << "not a JSON array";
    QTest::newRow("number element") << QByteArray("[7]") << "entry 1 is not an object";
    QTest::newRow("member missing") << QByteArray("[{\"Name\":\"a\"}]") << "entry 1: member \"Login\" is missing";
    QTest::newRow("number member") << QByteArray("[{\"Name\":\"a\",\"Login\":\"\",\"Password\":42,\"UpdatedAt\":\"\"}]")
                                   << "entry 1: member \"Password\" is not a string";
}

void tst_ReadingCommands::onlyAnEntryDocumentIsRead() {
    // A valid MAC over text the window refuses to open once passed as "OK".
    QFETCH(QByteArray, stored);
    QFETCH(QString, reason);
    QString error;
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, stored, error));

    // export is left out because it prints the stored bytes unparsed, as exportPrintsStoredBytes
    // shows.
    for (const QString &command : QStringList{"verify", "list", "show"}) {
        MemoryConsole console(PassphraseLine);
        QCOMPARE(RunReading(command, console, FVaultPath), ExitFailure);
        const QString message = QString::fromUtf8(console.Error());
        const QString start =
            QStringLiteral("Vault file \"%1\" does not hold an entry document: %2").arg(FVaultPath, reason);
        // The reader's detail after the reason is not compared. Only the start and the final full
        // stop are.
        QVERIFY2(message.startsWith(start) && message.endsWith(".\n"), qPrintable(message));
        QCOMPARE(console.Output(), QByteArray());
    }
}

void tst_ReadingCommands::replacementCharacterNoLongerOpensVault() {
    // What the companion once made of "horse\xFE" and "horse\xFF" alike.
    const QString keyedWithReplacement = QStringLiteral("correct horse\uFFFD");
    QString error;
    QVERIFY(SaveVaultBytes(FVaultPath, keyedWithReplacement, "[]", error));
    // Both inputs are refused with the UTF-8 message before any decryption, so neither opens the
    // vault keyed with U+FFFD.
    for (const QByteArray &input : {QByteArray("correct horse\xFE\n"), QByteArray("correct horse\xFF\n")}) {
        MemoryConsole console(input);
        QCOMPARE(RunExport(console, FVaultPath), ExitFailure);
        QCOMPARE(console.Error(), QByteArray("The passphrase is not valid UTF-8.\n"));
        QCOMPARE(console.Output(), QByteArray());
    }
    // The UTF-8 form of that passphrase, without a line ending, still opens the vault.
    MemoryConsole console(keyedWithReplacement.toUtf8());
    QCOMPARE(RunExport(console, FVaultPath), ExitSuccess);
}

void tst_ReadingCommands::listPrintsEveryEntryOnOneLine() {
    QString error;
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, OddDocument(), error));
    // Each entry gets one line in stored order: a tab, line feed and carriage return inside a cell
    // show as \t, \n and \r, and a backslash is doubled. The entry with an empty Name, Login and
    // Password gets no line, while "\tno site" does. An empty Login leaves nothing after the tab.
    QByteArray expected = "Mail\tme@example.org\n"
                          "tab\\there\tline\\nbreak\n"
                          "back\\\\slash\\\\\tcr\\r\\nlf\n"
                          "mail\tsecond\n"
                          " Mail\t\n"
                          "Ünïcode\tü\n"
                          "\tno site\n"
                          "dup\t\n"
                          "DUP\t\n";
    for (int index = 10; index <= 25; ++index)
        expected += "site" + QByteArray::number(index) + "\tlogin" + QByteArray::number(index) + "\n";

    MemoryConsole console(PassphraseLine);
    QCOMPARE(RunList(console, FVaultPath), ExitSuccess);
    QCOMPARE(console.Output(), expected);
    QCOMPARE(console.Error(), QByteArray());
}

void tst_ReadingCommands::showPrintsFirstMatchingPassword_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QByteArray>("password"); // empty: no entry matches

    // Only ASCII letters fold case, and the first match in stored order wins. "MAIL" finds "Mail"
    // (first, p1) before "mail" (fourth), and " mail" finds " Mail" (p5). No space is trimmed, and
    // the site is compared decoded, not in list's escaped form.
    QTest::newRow("exact") << "Mail" << QByteArray("p1\n");
    QTest::newRow("ASCII case ignored, first in stored order") << "MAIL" << QByteArray("p1\n");
    QTest::newRow("stored order, not sort order") << "dUp" << QByteArray("first dup\n");
    QTest::newRow("leading space is part of the site") << " mail" << QByteArray("p5\n");
    QTest::newRow("trailing space is not trimmed") << "Mail " << QByteArray();
    QTest::newRow("tab inside the site") << "TAB\there" << QByteArray("with\\backslash\n");
    QTest::newRow("backslashes, password with a tab") << "back\\slash\\" << QByteArray("tab\tpass\n");
    QTest::newRow("escaped form is not the site") << "tab\\there" << QByteArray();
    // The stored site is "Ünïcode". N, C, O, D and E fold, and Ü and ï match as written, so
    // "ÜNïCODE" matches but "üNïCODE" does not.
    QTest::newRow("non-ASCII letters keep their case") << "ÜNïCODE" << QByteArray("ü 🔑\n");
    QTest::newRow("non-ASCII letter in another case") << "üNïCODE" << QByteArray();
    // The blank sixth entry is passed over, so the empty site finds "no site" and prints p7.
    QTest::newRow("empty site") << "" << QByteArray("p7\n");
    QTest::newRow("last entry") << "SITE25" << QByteArray("pw25\n");
    QTest::newRow("no such site") << "nothing" << QByteArray();
}

void tst_ReadingCommands::showPrintsFirstMatchingPassword() {
    QFETCH(QString, site);
    QFETCH(QByteArray, password);
    QString error;
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, OddDocument(), error));

    MemoryConsole console(PassphraseLine);
    const ExitCode exitCode = RunShow(console, FVaultPath, site);
    QCOMPARE(console.Output(), password);
    if (password.isEmpty()) {
        QCOMPARE(exitCode, ExitFailure);
        // The message shows the Site as list does: a backslash doubled.
        const QString shown = QString(site).replace(u'\\', QStringLiteral("\\\\"));
        QCOMPARE(QString::fromUtf8(console.Error()), QStringLiteral("No entry has the Site \"%1\".\n").arg(shown));
    } else {
        QCOMPARE(exitCode, ExitSuccess);
        QCOMPARE(console.Error(), QByteArray());
    }
}

void tst_ReadingCommands::fullOutputFails_data() {
    QTest::addColumn<QString>("command");
    // There is one row per reading command, each named after its command.
    for (const QString &command : ReadingCommands)
        QTest::newRow(qPrintable(command)) << command;
}

void tst_ReadingCommands::fullOutputFails() {
    QFETCH(QString, command);
    QString error;
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, NumberedDocument(1), error));
    MemoryConsole console(PassphraseLine);
    // Writes to standard output fail from here on. Each command must report the failure on
    // standard error and exit with failure.
    console.SetOutputFull();
    QCOMPARE(RunReading(command, console, FVaultPath), ExitFailure);
    QCOMPARE(console.Error(), QByteArray("Cannot write to standard output.\n"));
}

// A Site or Login (from a document made to attack its reader) and a file name that hold
// what a terminal acts on show as escapes: in list's cells, in the message that names a
// Site, in the message that names a file.
void tst_ReadingCommands::hostileNamesShowAsEscapes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("shown");

    QTest::newRow("window title") << "\x1b]0;owned\x07" << QByteArray("\\u001B]0;owned\\u0007");
    QTest::newRow("screen cleared") << "\x1b[2J\x1b[H" << QByteArray("\\u001B[2J\\u001B[H");
    QTest::newRow("colours") << "\x1b[31mred\x1b[0m" << QByteArray("\\u001B[31mred\\u001B[0m");
    QTest::newRow("right-to-left override") << "evil\u202Emoc.elpmaxe" << QByteArray("evil\\u202Emoc.elpmaxe");
    // QChar is used because the C escape \x9B would run on into the hex digit 2.
    QTest::newRow("C1 control sequence introducer") << QChar(0x9B) + QStringLiteral("2J") << QByteArray("\\u009B2J");
    QTest::newRow("backspaces over a name") << "bank\b\b\b\bevil" << QByteArray("bank\\u0008\\u0008\\u0008\\u0008evil");
}

void tst_ReadingCommands::hostileNamesShowAsEscapes() {
    QFETCH(QString, name);
    QFETCH(QByteArray, shown);
    QString error;
    // The name is both the Site and the Login, so list shows it twice on one line.
    const QByteArray document = "[" + EntryToJson({name, name, QStringLiteral("pw"), QString()}) + "]";
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, document, error));

    MemoryConsole listing(PassphraseLine);
    QCOMPARE(RunList(listing, FVaultPath), ExitSuccess);
    QCOMPARE(listing.Output(), shown + '\t' + shown + '\n');

    MemoryConsole showing(PassphraseLine);
    // The extra "x" means nothing matches, so the message has to name the hostile site.
    QCOMPARE(RunShow(showing, FVaultPath, name + 'x'), ExitFailure);
    QCOMPARE(showing.Error(), "No entry has the Site \"" + shown + "x\".\n");

    const QString folder = FFolder->path();
    MemoryConsole verifying(PassphraseLine);
    // The file name is built from the hostile name and does not exist. verify fails, and the path
    // in its message is escaped the same way.
    QCOMPARE(RunVerify(verifying, folder + '/' + name + ".dat"), ExitFailure);
    QCOMPARE(verifying.Error(), "Vault file \"" + folder.toUtf8() + '/' + shown + ".dat\" does not exist.\n");
}

// show prints the password as stored (scripts rely on it), but not to a terminal, which
// would act on a control character in it.
void tst_ReadingCommands::showToTerminalRefusesControlCharacters_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<bool>("printed");

    // There are eight hostile passwords. The loop adds a terminal row and a pipe row for each.
    const QList<std::pair<const char *, QString>> hostile{{"window title", "p\x1b]0;owned\x07"},
                                                          {"screen cleared", "\x1b[2J"},
                                                          {"colours", "\x1b[31mred\x1b[0m"},
                                                          {"right-to-left override", "abc\u202Efed"},
                                                          {"C1 control", QChar(0x9B) + QStringLiteral("2J")},
                                                          {"tab", "tab\tpass"},
                                                          {"line feed", "two\nlines"},
                                                          {"DEL", "del\x7f"}};
    for (const auto &[name, password] : hostile) {
        QTest::addRow("%s to a terminal", name) << password << true << false;
        QTest::addRow("%s through a pipe", name) << password << false << true;
    }
    // Letters, an astral character and spaces are printed to a terminal. So are backslashes,
    // unescaped, because show prints the password as stored.
    QTest::newRow("letters, an astral character and spaces to a terminal") << " ü 🔑 " << true << true;
    QTest::newRow("backslashes to a terminal") << "\\u001B\\" << true << true;
}

void tst_ReadingCommands::showToTerminalRefusesControlCharacters() {
    QFETCH(QString, password);
    QFETCH(bool, terminal);
    QFETCH(bool, printed);
    QString error;
    const QByteArray document = "[" + EntryToJson({QStringLiteral("site"), QString(), password, QString()}) + "]";
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, document, error));

    MemoryConsole console(PassphraseLine);
    // Without this call, output counts as a pipe.
    if (terminal)
        console.SetOutputTerminal();
    const ExitCode exitCode = RunShow(console, FVaultPath, QStringLiteral("site"));
    if (printed) {
        QCOMPARE(exitCode, ExitSuccess);
        // The password is printed as stored, followed by a single line feed.
        QCOMPARE(console.Output(), password.toUtf8() + '\n');
        QCOMPARE(console.Error(), QByteArray());
        return;
    }
    QCOMPARE(exitCode, ExitFailure);
    QCOMPARE(console.Output(), QByteArray());
    QCOMPARE(console.Error(), QByteArray("The password holds a control character, which a terminal would act on rather "
                                         "than show: to print it as stored, send it through a pipe (keyhaven-vault "
                                         "show ... | cat).\n"));
}

// A document another tool wrote may hold raw control characters; on a terminal only its
// layout (tabs, line breaks) may.
void tst_ReadingCommands::exportToTerminalRefusesControlCharacters_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("printed");

    const auto withName = [](const QByteArray &name) {
        return "[{\"Name\":\"" + name + "\",\"Login\":\"\",\"Password\":\"\",\"UpdatedAt\":\"\"}]";
    };
    QTest::newRow("the program's form") << NumberedDocument(3) << true;
    // A carriage return, tab or line feed between the JSON tokens is layout and is printed to a
    // terminal.
    QTest::newRow("laid out with tabs and line breaks")
        << QByteArray("[\r\n\t{\"Name\": \"a\", \"Login\": \"\", \"Password\": \"\", \"UpdatedAt\": \"\"}\n]\n")
        << true;
    QTest::newRow("escape in a string") << withName("\x1b[2J") << false;
    QTest::newRow("bell in a string") << withName("\x07") << false;
    QTest::newRow("right-to-left override as UTF-8") << withName("evil\xE2\x80\xAEmoc") << false;
    // The literal is split because "\x9B2J" would read the 2 as part of the hex escape.
    QTest::newRow("C1 control as UTF-8") << withName("\xC2\x9B"
                                                     "2J")
                                         << false;
}

void tst_ReadingCommands::exportToTerminalRefusesControlCharacters() {
    QFETCH(QByteArray, stored);
    QFETCH(bool, printed);
    QString error;
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, stored, error));

    MemoryConsole console(PassphraseLine);
    console.SetOutputTerminal();
    QCOMPARE(RunExport(console, FVaultPath), printed ? ExitSuccess : ExitFailure);
    // When printed, the output is exactly the stored bytes, and no line ending is added.
    QCOMPARE(console.Output(), printed ? stored : QByteArray());
    QCOMPARE(console.Error(), printed ? QByteArray()
                                      : QByteArray("The document holds a control character, which a terminal would act "
                                                   "on rather than show: to print it as stored, send it through a "
                                                   "pipe (keyhaven-vault export ... | cat).\n"));
}

QTEST_GUILESS_MAIN(tst_ReadingCommands)
#include "tst_ReadingCommands.moc"
