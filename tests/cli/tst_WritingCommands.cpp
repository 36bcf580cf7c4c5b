// import and passwd run in-process: an existing vault is opened with the given
// passphrase before anything is written, a new passphrase follows the window's rules,
// and every refusal leaves the vault byte for byte as it was.
#include "CliFixtures.h"
#include "EntryDocument.h"
#include "MemoryConsole.h"
#include "ReadImportDocument.h"
#include "TEntryTable.h"
#include "VaultCommands.h"
#include "uVaultStore.h"

#include "TestFiles.h"
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <thread>
#include <unistd.h>

namespace {

// A second valid passphrase, 16 characters long. Passwd rows use it as the new passphrase, and
// rows on an existing vault use it as a wrong one.
const QString NewPassphrase = QStringLiteral("new passphrase 1");
// The console reads passphrases line by line, so each typed passphrase is its UTF-8 bytes plus a
// line feed.
const QByteArray NewLine = NewPassphrase.toUtf8() + '\n';
// The whole of standard error when a terminal asks for a new passphrase and then its repetition.
// From a pipe nothing is written.
const QByteArray NewPrompts = "New master passphrase: \nRepeat the new master passphrase: \n";
// Refusal messages are compared byte for byte against all of standard error, so these constants
// include the final line break.
const QByteArray TooShort = "The master passphrase must be at least 10 characters long.\n";
const QByteArray Mismatch = "The passphrases do not match.\n";
const QByteArray WrongPassphrase = "Wrong master password or vault modified.\n";
// The plaintext MakeVault stores. Passwd checks that this exact document survives a change of
// passphrase.
const QByteArray StoredEntries = NumberedDocument(3);

} // namespace

class tst_WritingCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void importStoresTheProgramsForm_data();
    void importStoresTheProgramsForm();
    void importedVaultOpensWithEveryEntry();
    void newVaultTakesPassphraseByTheRules_data();
    void newVaultTakesPassphraseByTheRules();
    void importKeepsExistingPassphrase_data();
    void importKeepsExistingPassphrase();
    void importRefusesBadPassphrase_data();
    void importRefusesBadPassphrase();
    void importRefusesBadDocument_data();
    void importRefusesBadDocument();
    void importReadsDocumentFromPipe();
    void importReplacesHeldEntriesOnlyWhenAsked_data();
    void importReplacesHeldEntriesOnlyWhenAsked();
    void importedLoneSurrogateCanBeNamed();
    void passwdChangesPassphraseByTheRules_data();
    void passwdChangesPassphraseByTheRules();
    void passwdKeepsStoredBytes();

private:
    // An existing vault holding StoredEntries under Passphrase.
    [[nodiscard]] bool MakeVault() const;

    // Recreated by init for every test function and data row, so each row starts in an empty
    // folder. Replacing the unique_ptr destroys the previous QTemporaryDir, which removes its
    // folder by default.
    std::unique_ptr<QTemporaryDir> FFolder;
    // Only a path: whether the vault file exists depends on the test. Import creates it when it is
    // missing.
    QString FVaultPath;
    // The document import reads. Most tests write it themselves. Some point the import at another
    // path instead, such as the folder or /dev/zero.
    QString FDocumentPath;
};

// Runs before each test function and before each of its data rows, so no row sees files left by
// another.
void tst_WritingCommands::init() {
    FFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(FFolder->isValid());
    FVaultPath = FFolder->filePath("vault.dat");
    FDocumentPath = FFolder->filePath("entries.json");
}

// Writes StoredEntries as the vault's plaintext, encrypted under Passphrase. The error text is
// dropped, and callers see only the boolean result.
bool tst_WritingCommands::MakeVault() const {
    QString error;
    return SaveVaultBytes(FVaultPath, Passphrase, StoredEntries, error);
}

// Each row gives the document bytes to import and the exact plaintext the vault must then hold, in
// the program's own compact form.
void tst_WritingCommands::importStoresTheProgramsForm_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("stored");

    const QByteArray entries = QStringLiteral("[{\"Name\":\"Почта\",\"Login\":\"я\",\"Password\":\"密码 🔑\","
                                              "\"UpdatedAt\":\"\"}]")
                                   .toUtf8();
    // Stored as the program writes it: compact, every character above ASCII escaped.
    const QByteArray canonical = "[{\"Name\":\"\\u041F\\u043E\\u0447\\u0442\\u0430\",\"Login\":\"\\u044F\","
                                 "\"Password\":\"\\u5BC6\\u7801 \\uD83D\\uDD11\",\"UpdatedAt\":\"\"}]";
    // An empty list is a valid document and imports as an empty vault.
    QTest::newRow("empty list") << QByteArray("[]") << QByteArray("[]");
    QTest::newRow("Cyrillic and CJK entries") << entries << canonical;
    QTest::newRow("trailing line break dropped") << entries + '\n' << canonical;
    // A UTF-8 byte-order mark before the array is accepted and not stored.
    QTest::newRow("byte-order mark dropped") << "\xEF\xBB\xBF" + entries << canonical;
    // Members are written in the fixed order Name, Login, Password, UpdatedAt. An unknown member
    // such as Note is dropped, and its non-string value does not cause a refusal.
    QTest::newRow("pretty-printed, members in another order, extra member dropped")
        << QByteArray(
               "[\n  {\"Login\": \"me\", \"Note\": 1, \"UpdatedAt\": \"\", \"Password\": \"p\", \"Name\": \"n\"}\n]\n")
        << QByteArray("[{\"Name\":\"n\",\"Login\":\"me\",\"Password\":\"p\",\"UpdatedAt\":\"\"}]");
    // Lowercase hex escapes are rewritten in uppercase, '/' is written as "\/", and an escaped tab
    // is written as "\t". The stored form depends only on the characters, not on how the document
    // spelled them.
    QTest::newRow("escapes written the program's way")
        << QByteArray("[{\"Name\":\"caf\\u00e9 a/b\",\"Login\":\"\",\"Password\":\"\\u0009\",\"UpdatedAt\":\"\"}]")
        << QByteArray("[{\"Name\":\"caf\\u00E9 a\\/b\",\"Login\":\"\",\"Password\":\"\\t\",\"UpdatedAt\":\"\"}]");
    // The entry whose Name, Login and Password are only whitespace or empty is dropped even though
    // UpdatedAt is set. An entry with a non-blank Name and otherwise empty members is kept.
    QTest::newRow("blank entries dropped")
        << QByteArray("[{\"Name\":\" \",\"Login\":\"\",\"Password\":\"  \",\"UpdatedAt\":\"2024-05-01 13:05:09\"},"
                      "{\"Name\":\"a\",\"Login\":\"\",\"Password\":\"\",\"UpdatedAt\":\"\"}]")
        << QByteArray("[{\"Name\":\"a\",\"Login\":\"\",\"Password\":\"\",\"UpdatedAt\":\"\"}]");
    // NumberedDocument already produces the program's form, so 25 entries round-trip byte for
    // byte.
    QTest::newRow("25 entries kept whole") << NumberedDocument(25) << NumberedDocument(25);
    // Once stored as they were, and listed as "a?b", which no command could name.
    QTest::newRow("lone surrogates stored as U+FFFD")
        << QByteArray("[{\"Name\":\"a\\ud800b\",\"Login\":\"\\udc00\",\"Password\":\"\\ude00\\ud83d\","
                      "\"UpdatedAt\":\"\\ud83d\\ude00\"}]")
        << QByteArray("[{\"Name\":\"a\\uFFFDb\",\"Login\":\"\\uFFFD\",\"Password\":\"\\uFFFD\\uFFFD\","
                      "\"UpdatedAt\":\"\\uD83D\\uDE00\"}]");
    // Control characters written as escapes are accepted and stay escaped; only the hex case is
    // changed. Raw control bytes are refused, as importRefusesBadDocument shows.
    QTest::newRow("escaped control characters kept")
        << QByteArray("[{\"Name\":\"\\u001b[2J\",\"Login\":\"\",\"Password\":\"\\u0000\",\"UpdatedAt\":\"\"}]")
        << QByteArray("[{\"Name\":\"\\u001B[2J\",\"Login\":\"\",\"Password\":\"\\u0000\",\"UpdatedAt\":\"\"}]");
}

// With no vault yet, import reads the new passphrase and its repetition, so the console holds the
// line twice. Success writes nothing to either stream.
void tst_WritingCommands::importStoresTheProgramsForm() {
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, stored);
    QVERIFY(WriteAll(FDocumentPath, document));

    MemoryConsole console(PassphraseLine + PassphraseLine);
    QCOMPARE(RunImport(console, FVaultPath, FDocumentPath, HeldEntries::Refuse), ExitSuccess);
    QCOMPARE(console.Error(), QByteArray());
    QCOMPARE(console.Output(), QByteArray());
    QCOMPARE(StoredDocument(FVaultPath), stored);
}

// Checks that an imported vault loads through the same path the window uses and that nothing is
// lost or reshaped on the way.
void tst_WritingCommands::importedVaultOpensWithEveryEntry() {
    const QByteArray document = NumberedDocument(25);
    QVERIFY(WriteAll(FDocumentPath, document));
    MemoryConsole console(PassphraseLine + PassphraseLine);
    QCOMPARE(RunImport(console, FVaultPath, FDocumentPath, HeldEntries::Refuse), ExitSuccess);

    // The window's own path: decrypt, load into the table, write the document again.
    QByteArray json;
    QString error;
    QVERIFY(LoadVaultBytes(FVaultPath, Passphrase, json, error));
    TEntryList entries;
    QVERIFY(LoadEntriesFromJson(entries, json));
    TEntryTable table;
    table.ReplaceEntries(entries);
    // All 25 imported entries reached the table.
    QCOMPARE(table.PasswordByRow().size(), 25);
    QCOMPARE(table.Cell(TEntryTable::NameColumn, 25), QStringLiteral("e25"));
    // Writing the table's entries back gives the imported bytes exactly, so import and the window
    // agree on the stored form.
    QCOMPARE(EntriesToJson(table.Entries()), document);
}

void tst_WritingCommands::newVaultTakesPassphraseByTheRules_data() {
    QTest::addColumn<QString>("passphrase");
    QTest::addColumn<bool>("terminal");

    const QString astral = QStringLiteral("🔑");
    // Read twice from a pipe as on a terminal.
    QTest::newRow("10 characters") << "0123456789" << false;
    // Whitespace is neither trimmed nor refused, so ten spaces meet the minimum.
    QTest::newRow("ten spaces") << QString(10, u' ') << false;
    // Length is counted in UTF-16 units: each key emoji is a surrogate pair, so 5 of them count 5
    // × 2 = 10.
    QTest::newRow("5 astral characters count 10") << astral.repeated(5) << false;
    QTest::newRow("on a terminal, typed twice") << "0123456789" << true;
}

// The same line is given as the new passphrase and as its repetition. The resulting vault must
// open with exactly that passphrase and hold the empty list.
void tst_WritingCommands::newVaultTakesPassphraseByTheRules() {
    QFETCH(QString, passphrase);
    QFETCH(bool, terminal);
    QVERIFY(WriteAll(FDocumentPath, "[]"));
    const QByteArray line = passphrase.toUtf8() + '\n';

    MemoryConsole console(line + line, terminal);
    QCOMPARE(RunImport(console, FVaultPath, FDocumentPath, HeldEntries::Refuse), ExitSuccess);
    // Prompts appear only on a terminal. From a pipe, standard error stays empty on success.
    QCOMPARE(console.Error(), terminal ? NewPrompts : QByteArray());
    QCOMPARE(StoredDocument(FVaultPath, passphrase), QByteArray("[]"));
}

void tst_WritingCommands::importKeepsExistingPassphrase_data() {
    QTest::addColumn<bool>("terminal");
    QTest::newRow("passphrase from standard input") << false;
    QTest::newRow("asked once on a terminal") << true;
}

// For an existing vault, import reads only the current passphrase. The extra NewLine lines stay
// unread, so the vault keeps its passphrase. Replace is needed because the vault already holds
// three entries.
void tst_WritingCommands::importKeepsExistingPassphrase() {
    QFETCH(bool, terminal);
    QVERIFY(MakeVault());
    QVERIFY(WriteAll(FDocumentPath, NumberedDocument(1)));

    // Lines after the passphrase are never taken for a new one.
    MemoryConsole console(PassphraseLine + NewLine + NewLine, terminal);
    QCOMPARE(RunImport(console, FVaultPath, FDocumentPath, HeldEntries::Replace), ExitSuccess);
    QCOMPARE(console.Error(), terminal ? QByteArray("Master passphrase: \n") : QByteArray());
    QCOMPARE(StoredDocument(FVaultPath), NumberedDocument(1));
    // StoredDocument returns an empty array when the passphrase does not open the vault, so this
    // proves NewPassphrase never became the key.
    QCOMPARE(StoredDocument(FVaultPath, NewPassphrase), QByteArray());
}

// Each row gives the input lines and all of standard error. importRefusesBadPassphrase expects
// every row to fail with ExitFailure and leave the folder unchanged.
void tst_WritingCommands::importRefusesBadPassphrase_data() {
    QTest::addColumn<bool>("vaultExists");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("error"); // all of standard error

    // One byte more than 64 KiB, filled with 'k', with no line break inside it.
    const QByteArray tooLong(64 * 1024 + 1, 'k');
    const QByteArray astral = QStringLiteral("🔑").repeated(4).toUtf8();
    // Each once became the new passphrase of the vault or a new vault's.
    QTest::newRow("new vault, empty line") << false << false << QByteArray("\n") << TooShort;
    QTest::newRow("new vault, 9 characters") << false << false << QByteArray("123456789\n") << TooShort;
    // Four key emoji are 8 UTF-16 units, plus 'x' makes 9, one short of 10, even though the line
    // is 17 bytes long.
    QTest::newRow("new vault, 4 astral characters and 1 more") << false << false << astral + "x\n" << TooShort;
    QTest::newRow("new vault, no passphrase") << false << false << QByteArray() << QByteArray("No passphrase given.\n");
    QTest::newRow("new vault, passphrase too long") << false << false << tooLong + '\n'
                                                    << QByteArray("Passphrase too long.\n");
    QTest::newRow("new vault, passphrase not UTF-8")
        << false << false << QByteArray("0123456789\xFF\n") << QByteArray("The passphrase is not valid UTF-8.\n");
    // A pipe gets no prompts but must still give the repetition. A difference in the last
    // character alone is enough to refuse.
    QTest::newRow("new vault from a pipe, repetition differs")
        << false << false << QByteArray("abcdefghij\nabcdefghiJ\n") << Mismatch;
    // Once accepted as the passphrase of the new vault.
    QTest::newRow("new vault from a pipe, given once")
        << false << false << QByteArray("abcdefghij\n") << QByteArray("No passphrase given.\n");
    // The length is checked as soon as the first line is read, so the repetition prompt never
    // appears and the second line is not used.
    QTest::newRow("new vault on a terminal, too short, not repeated")
        << false << true << QByteArray("123456789\n123456789\n") << "New master passphrase: \n" + TooShort;
    // Case matters when the two lines are compared.
    QTest::newRow("new vault on a terminal, repetition differs in case")
        << false << true << QByteArray("abcdefghij\nABCDEFGHIJ\n") << NewPrompts + Mismatch;
    QTest::newRow("new vault on a terminal, repetition missing")
        << false << true << QByteArray("abcdefghij\n") << NewPrompts + "No passphrase given.\n";
    // For an existing vault there is no length check. Any passphrase that fails to open it, even
    // an empty one, gets the same message, which does not tell a wrong passphrase from a changed
    // file.
    QTest::newRow("existing vault, passphrase of the document") << true << false << NewLine << WrongPassphrase;
    QTest::newRow("existing vault, empty line") << true << false << QByteArray("\n") << WrongPassphrase;
    // The size limit also applies when reading the current passphrase, even without a line break
    // at the end of the input.
    QTest::newRow("existing vault, passphrase too long")
        << true << false << tooLong << QByteArray("Passphrase too long.\n");
    QTest::newRow("existing vault, no passphrase")
        << true << false << QByteArray() << QByteArray("No passphrase given.\n");
    // On a terminal an existing vault shows a single prompt, then the refusal.
    QTest::newRow("existing vault on a terminal")
        << true << true << NewLine << "Master passphrase: \n" + WrongPassphrase;
}

void tst_WritingCommands::importRefusesBadPassphrase() {
    QFETCH(bool, vaultExists);
    QFETCH(bool, terminal);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, error);
    if (vaultExists)
        QVERIFY(MakeVault());
    // A snapshot of the vault's bytes before the run, so the check after the run is exact.
    const QByteArray vaultBefore = ReadAll(FVaultPath);
    QVERIFY(WriteAll(FDocumentPath, NumberedDocument(1)));

    MemoryConsole console(input, terminal);
    QCOMPARE(RunImport(console, FVaultPath, FDocumentPath, HeldEntries::Replace), ExitFailure);
    QCOMPARE(console.Error(), error);
    QCOMPARE(console.Output(), QByteArray());
    QCOMPARE(QFile::exists(FVaultPath), vaultExists);
    QCOMPARE(ReadAll(FVaultPath), vaultBefore);
    // The folder may hold only the document and, if it existed, the vault. The Hidden flag also
    // catches dot-files, so no temporary or backup file is left behind.
    QCOMPARE(QDir(FFolder->path()).entryList(QDir::Files | QDir::Hidden).size(), vaultExists ? 2 : 1);
}

// The error column is the start of standard error. Paths are put in through placeholders because
// the temporary folder is known only at run time.
void tst_WritingCommands::importRefusesBadDocument_data() {
    QTest::addColumn<bool>("vaultExists");
    QTest::addColumn<QString>("document"); // "missing", "folder", "standard input", "over 64 MiB", "/dev/zero"
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error"); // its start; %VAULT%, %DOC% and %FOLDER% stand for the paths

    // Each case in this loop runs both without a vault and with one. The message must be the same,
    // and an existing vault must be left untouched.
    for (bool vaultExists : {false, true}) {
        const QString suffix = vaultExists ? QStringLiteral(", vault kept") : QStringLiteral(", no vault created");
        // Puts the vaultExists column and a suffix on every row, so names stay unique across both
        // passes of the loop. It returns the row so more columns can follow with <<.
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(name + suffix)) << vaultExists;
        };
        row("missing document") << "missing" << QByteArray()
                                << "Cannot read document \"%DOC%\": No such file or directory\n";
        row("document is a folder") << "folder" << QByteArray()
                                    << "Cannot read document \"%FOLDER%\": file to open is a directory\n";
        // The byte 0xC3 followed by '(' is not valid UTF-8, so the whole document is refused.
        row("document is not UTF-8") << "file" << QByteArray("[{\"Name\":\"\xC3\x28\"}]")
                                     << "Document \"%DOC%\" is not UTF-8 text.\n";
        // `import v.dat doc.json < doc.json` once keyed the vault with the document's first line.
        row("document is standard input") << "standard input" << QByteArray("[]\n")
                                          << "Document \"%DOC%\" is standard input, which gives the passphrase: "
                                             "give the document as a file of its own.\n";
        // The limit is checked against the file itself. The test body makes such a file without
        // writing 64 MiB of content.
        row("document over 64 MiB") << "over 64 MiB" << QByteArray()
                                    << "Cannot read document \"%DOC%\": the file is larger than 64 MiB\n";
        row("object") << "file" << QByteArray("{\"Name\":\"a\"}")
                      << "Document \"%DOC%\" is not an entry document: not a JSON array.\n";
        row("entry missing members") << "file" << QByteArray("[{\"Name\":\"new\"}]")
                                     << "Document \"%DOC%\" is not an entry document: entry 1: member \"Login\" "
                                        "is missing.\n";
    }
    // Once read until memory ran out.
    QTest::newRow("document never ends") << true << "/dev/zero" << QByteArray()
                                         << "Cannot read document \"/dev/zero\": the file is larger than 64 MiB\n";
    // Valid JSON text that stops after two of the three bytes of a character is still refused as
    // not UTF-8.
    QTest::newRow("document ends inside a character")
        << true << "file" << QByteArray("[]\xE2\x82") << "Document \"%DOC%\" is not UTF-8 text.\n";
    // Only the start of the message is fixed here; the parser's own details may follow it.
    QTest::newRow("empty file") << false << "file" << QByteArray()
                                << "Document \"%DOC%\" is not an entry document: not valid JSON";
    QTest::newRow("plain text") << true << "file" << QByteArray("site: secret\n")
                                << "Document \"%DOC%\" is not an entry document: not valid JSON";
    // Replacing "}]" with "},7]" adds a number as a third element, and entries are counted from 1.
    QTest::newRow("number element") << true << "file" << NumberedDocument(2).replace("}]", "},7]")
                                    << "Document \"%DOC%\" is not an entry document: entry 3 is not an object.\n";
    QTest::newRow("number member") << true << "file"
                                   << QByteArray("[{\"Name\":\"a\",\"Login\":\"\",\"Password\":42,\"UpdatedAt\":\"\"}]")
                                   << "Document \"%DOC%\" is not an entry document: entry 1: member \"Password\" "
                                      "is not a string.\n";
    // JSON requires control characters in a string to be escaped. Each was once stored as
    // a six-byte escape: 1 MiB of them became 6 MiB, beyond what the document limit allows.
    const auto withPassword = [](const QByteArray &password) {
        return "[{\"Name\":\"a\",\"Login\":\"\",\"Password\":\"" + password + "\",\"UpdatedAt\":\"\"}]";
    };
    const QString notEscaped = QStringLiteral("Document \"%DOC%\" is not an entry document: not valid JSON (control "
                                              "character U+%1 not escaped in a string at offset %2).\n");
    QTest::newRow("raw screen clearing in a password")
        << false << "file" << withPassword("p\x1b[2J") << notEscaped.arg("001B").arg(37);
    // The refusal comes at the first raw byte, offset 36, before the 1 MiB password is stored or
    // expanded.
    QTest::newRow("1 MiB of raw 0x01") << true << "file" << withPassword(QByteArray(1024 * 1024, '\x01'))
                                       << notEscaped.arg("0001").arg(36);
    QTest::newRow("raw NUL") << true << "file" << withPassword(QByteArray("a\0b", 3)) << notEscaped.arg("0000").arg(37);
    // Offsets count bytes from 0. Here "[", the line break, the space and {"Name": "two take
    // offsets 0 to 15, so the raw line feed is at 16.
    QTest::newRow("raw line feed in a laid-out document")
        << true << "file" << QByteArray("[\n {\"Name\": \"two\nlines\"}\n]\n") << notEscaped.arg("000A").arg(16);
    // The document is valid, and the failure comes only when the vault is written.
    QTest::newRow("read-only vault") << true << "read-only vault" << QByteArray("[]")
                                     << "Cannot write file \"%VAULT%\": the file is read-only.\n";
}

// Sets up one kind of bad document per row, runs import with Replace, and checks that the failure
// is one line, that stdout is empty and that the vault is unchanged.
void tst_WritingCommands::importRefusesBadDocument() {
    QFETCH(bool, vaultExists);
    QFETCH(QString, document);
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    if (vaultExists)
        QVERIFY(MakeVault());
    const QByteArray vaultBefore = ReadAll(FVaultPath);

    // Only one passphrase line is supplied, which is enough for the existing-vault rows, the only
    // ones in which a passphrase is read.
    MemoryConsole console(PassphraseLine);
    QString documentArgument = FDocumentPath;
    if (document == QLatin1String("folder"))
        documentArgument = FFolder->path();
    else if (document == QLatin1String("/dev/zero"))
        documentArgument = document;
    else if (document == QLatin1String("over 64 MiB"))
        QVERIFY(WriteAll(FDocumentPath, QByteArray()) && QFile(FDocumentPath).resize(MaxImportDocumentBytes + 1));
    else if (document != QLatin1String("missing"))
        QVERIFY(WriteAll(FDocumentPath, content));
    if (document == QLatin1String("standard input"))
        console.SetInputPath(FDocumentPath);
    if (document == QLatin1String("read-only vault"))
        QVERIFY(QFile::setPermissions(FVaultPath, QFileDevice::ReadOwner));
    // The placeholders are replaced only now, because the paths come from this run's temporary
    // folder.
    error.replace("%VAULT%", FVaultPath).replace("%DOC%", FDocumentPath).replace("%FOLDER%", FFolder->path());

    QCOMPARE(RunImport(console, FVaultPath, documentArgument, HeldEntries::Replace), ExitFailure);
    const QString message = QString::fromUtf8(console.Error());
    // One line: exact where the row gives the line break, else from its start.
    QVERIFY2(message.startsWith(error) && message.indexOf('\n') == message.size() - 1, qPrintable(message));
    QCOMPARE(console.Output(), QByteArray());
    // The document is refused before a passphrase is asked for.
    if (document != QLatin1String("read-only vault"))
        QCOMPARE(console.InputConsumed(), 0);
    QCOMPARE(QFile::exists(FVaultPath), vaultExists);
    QCOMPARE(ReadAll(FVaultPath), vaultBefore);
}

void tst_WritingCommands::importReadsDocumentFromPipe() {
    // A pipe, as process substitution gives one, delivering more than its buffer holds.
    int ends[2];
    QCOMPARE(pipe(ends), 0);
    // Two entries followed by 300 KiB of line feeds, which JSON accepts as trailing whitespace. No
    // file size is available, so the document must be read to the end of the pipe.
    const QByteArray document = NumberedDocument(2) + QByteArray(300 * 1024, '\n');
    // The write blocks once the pipe buffer is full and continues only as RunImport reads. Writing
    // on this thread before the call would never finish.
    std::thread writer([&] {
        for (qsizetype written = 0; written < document.size();) {
            const ssize_t count = write(ends[1], document.constData() + written, document.size() - written);
            // An error or zero-byte write ends the loop, so the thread cannot spin forever.
            if (count <= 0)
                break;
            written += count;
        }
        // Closing the write end is what lets the reader see end of file.
        close(ends[1]);
    });
    MemoryConsole console(PassphraseLine + PassphraseLine);
    const ExitCode exitCode =
        RunImport(console, FVaultPath, QStringLiteral("/dev/fd/%1").arg(ends[0]), HeldEntries::Refuse);
    writer.join();
    close(ends[0]);
    QCOMPARE(console.Error(), QByteArray());
    QCOMPARE(exitCode, ExitSuccess);
    QCOMPARE(StoredDocument(FVaultPath), NumberedDocument(2));
}

void tst_WritingCommands::importReplacesHeldEntriesOnlyWhenAsked_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("error"); // empty: imported; %VAULT% stands for the vault's path

    // An entry whose only non-blank member is UpdatedAt counts as empty and does not need
    // --replace.
    const QByteArray blank = "[{\"Name\":\" \",\"Login\":\"\",\"Password\":\"\",\"UpdatedAt\":\"x\"}]";
    // The common tail of the refusal. The 1-entry row shows the singular form, "entry" and "it",
    // in place of "entries" and "them".
    const QByteArray replaceThem = ", which import would replace: give --replace to replace them.\n";
    // Each once replaced what the vault held, whatever it was.
    QTest::newRow("3 entries") << StoredEntries << false << PassphraseLine
                               << "Vault file \"%VAULT%\" holds 3 entries" + replaceThem;
    QTest::newRow("1 entry") << NumberedDocument(1) << false << PassphraseLine
                             << QByteArray("Vault file \"%VAULT%\" holds 1 entry, which import would replace: give "
                                           "--replace to replace it.\n");
    // A vault whose plaintext is not an entry document is also treated as held content and needs
    // --replace.
    QTest::newRow("not an entry document")
        << QByteArray("{}") << false << PassphraseLine
        << QByteArray("Vault file \"%VAULT%\" does not hold an entry document (not a JSON array), which import "
                      "would replace: give --replace to replace it.\n");
    // The vault is opened first: a wrong passphrase learns nothing of what it holds.
    QTest::newRow("3 entries, wrong passphrase") << StoredEntries << false << NewLine << WrongPassphrase;
    // An empty list, even with a space inside, holds nothing, so import goes ahead without
    // --replace.
    QTest::newRow("empty list") << QByteArray("[ ]") << false << PassphraseLine << QByteArray();
    QTest::newRow("only a blank entry, which the window drops") << blank << false << PassphraseLine << QByteArray();
    QTest::newRow("3 entries, --replace") << StoredEntries << true << PassphraseLine << QByteArray();
    QTest::newRow("not an entry document, --replace") << QByteArray("{}") << true << PassphraseLine << QByteArray();
}

void tst_WritingCommands::importReplacesHeldEntriesOnlyWhenAsked() {
    QFETCH(QByteArray, stored);
    QFETCH(bool, replace);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, error);
    QString saveError;
    // SaveVaultBytes stores raw bytes, so rows can put in contents import would never write, such
    // as "{}" or "[ ]".
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, stored, saveError));
    const QByteArray before = ReadAll(FVaultPath);
    QVERIFY(WriteAll(FDocumentPath, NumberedDocument(2)));

    MemoryConsole console(input);
    const ExitCode exitCode =
        RunImport(console, FVaultPath, FDocumentPath, replace ? HeldEntries::Replace : HeldEntries::Refuse);
    // The fetched copy of error is changed in place before the comparison.
    QCOMPARE(console.Error(), error.replace("%VAULT%", FVaultPath.toUtf8()));
    QCOMPARE(console.Output(), QByteArray());
    if (!error.isEmpty()) {
        QCOMPARE(exitCode, ExitFailure);
        QCOMPARE(ReadAll(FVaultPath), before);
        // A refusal leaves exactly two files and no ".previous" copy.
        QCOMPARE(QDir(FFolder->path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"entries.json", "vault.dat"}));
        return;
    }
    QCOMPARE(exitCode, ExitSuccess);
    QCOMPARE(StoredDocument(FVaultPath), NumberedDocument(2));
    // A successful import keeps the vault's earlier bytes in a file named after the vault with
    // ".previous" appended.
    QCOMPARE(ReadAll(FVaultPath + ".previous"), before);
}

// A lone surrogate escape once became a Site that list showed as "a?b" and that show,
// edit and rm could not name; as U+FFFD it is typed as any other character.
void tst_WritingCommands::importedLoneSurrogateCanBeNamed() {
    // The Name holds a lone low surrogate escape, which import stores as U+FFFD, as the row "lone
    // surrogates stored as U+FFFD" shows.
    QVERIFY(
        WriteAll(FDocumentPath, "[{\"Name\":\"a\\udfffb\",\"Login\":\"\",\"Password\":\"pw\",\"UpdatedAt\":\"\"}]"));
    MemoryConsole importing(PassphraseLine + PassphraseLine);
    QCOMPARE(RunImport(importing, FVaultPath, FDocumentPath, HeldEntries::Refuse), ExitSuccess);

    const QString site = QStringLiteral("a\uFFFDb");
    MemoryConsole listing(PassphraseLine);
    QCOMPARE(RunList(listing, FVaultPath), ExitSuccess);
    // List prints the name in UTF-8 with U+FFFD as is, then a tab and a line break.
    QCOMPARE(listing.Output(), site.toUtf8() + "\t\n");
    MemoryConsole showing(PassphraseLine);
    QCOMPARE(RunShow(showing, FVaultPath, site), ExitSuccess);
    QCOMPARE(showing.Output(), QByteArray("pw\n"));
    MemoryConsole editing(PassphraseLine);
    // Edit finds the entry by the same name and succeeds.
    QCOMPARE(RunEdit(editing, FVaultPath, site, EntryChanges{std::nullopt, QStringLiteral("ann"), {}}), ExitSuccess);
    MemoryConsole removing(PassphraseLine);
    QCOMPARE(RunRemove(removing, FVaultPath, site), ExitSuccess);
    // Removing the only entry leaves the empty list in the vault.
    QCOMPARE(StoredDocument(FVaultPath), QByteArray("[]"));
}

// Each row describes the vault, the input lines and all of standard error. An empty opensWith
// marks a row that must fail.
void tst_WritingCommands::passwdChangesPassphraseByTheRules_data() {
    QTest::addColumn<QString>("vault"); // "good", "missing", "damaged" or "read-only"
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<QString>("opensWith"); // after success; on failure the vault is unchanged

    const QByteArray current = PassphraseLine;
    QTest::newRow("changed") << "good" << false << current + NewLine + NewLine << QByteArray() << NewPassphrase;
    QTest::newRow("changed on a terminal")
        << "good" << true << current + NewLine + NewLine << "Master passphrase: \n" + NewPrompts << NewPassphrase;
    // Giving the current passphrase again as the new one is accepted, and the vault is still
    // written again.
    QTest::newRow("same passphrase again, rewritten")
        << "good" << false << current + current + current << QByteArray() << Passphrase;
    QTest::newRow("new of exactly 10 characters") << "good" << false << current + "0123456789\n0123456789\n"
                                                  << QByteArray() << "0123456789";
    // A wrong current passphrase stops the run after the first prompt, and the other lines stay
    // unread.
    QTest::newRow("wrong current, nothing more asked")
        << "good" << true << NewLine + NewLine + NewLine << "Master passphrase: \n" + WrongPassphrase << QString();
    // A new passphrase that is too short is refused before its repetition is asked for.
    QTest::newRow("new too short, not repeated")
        << "good" << true << current + "123456789\n123456789\n"
        << "Master passphrase: \nNew master passphrase: \n" + TooShort << QString();
    // toUpper changes only the letters of NewLine, yet that is enough for a mismatch.
    QTest::newRow("repetition differs in case")
        << "good" << false << current + NewLine + NewLine.toUpper() << Mismatch << QString();
    QTest::newRow("repetition missing") << "good" << false << current + NewLine << QByteArray("No passphrase given.\n")
                                        << QString();
    QTest::newRow("new not UTF-8") << "good" << false << current + "new passphrase\xFF\n"
                                   << QByteArray("The passphrase is not valid UTF-8.\n") << QString();
    // A missing vault is refused before any input is read, as the test body checks with
    // InputConsumed.
    QTest::newRow("missing vault, nothing asked")
        << "missing" << true << current + NewLine + NewLine << QByteArray("Vault file \"%VAULT%\" does not exist.\n")
        << QString();
    // 76 bytes of 'x' are refused as too small, with a message that names no path.
    QTest::newRow("damaged vault") << "damaged" << false << current + NewLine + NewLine
                                   << QByteArray("Vault file is too small.\n") << QString();
    // All three lines are valid; the failure comes only when the vault is written.
    QTest::newRow("read-only vault") << "read-only" << false << current + NewLine + NewLine
                                     << QByteArray("Cannot write file \"%VAULT%\": the file is read-only.\n")
                                     << QString();
}

void tst_WritingCommands::passwdChangesPassphraseByTheRules() {
    QFETCH(QString, vault);
    QFETCH(bool, terminal);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, error);
    QFETCH(QString, opensWith);
    // A damaged vault is plain filler bytes written in place of a vault. Read-only starts from a
    // good vault whose permissions are then reduced to owner read.
    if (vault == QLatin1String("damaged"))
        QVERIFY(WriteAll(FVaultPath, QByteArray(76, 'x')));
    else if (vault != QLatin1String("missing"))
        QVERIFY(MakeVault());
    if (vault == QLatin1String("read-only"))
        QVERIFY(QFile::setPermissions(FVaultPath, QFileDevice::ReadOwner));
    const QByteArray vaultBefore = ReadAll(FVaultPath);

    MemoryConsole console(input, terminal);
    const ExitCode exitCode = RunPasswd(console, FVaultPath);
    QCOMPARE(console.Error(), error.replace("%VAULT%", FVaultPath.toUtf8()));
    QCOMPARE(console.Output(), QByteArray());
    // On failure the vault must be byte-identical and still exist or not as before. A missing
    // vault must also have consumed no input.
    if (opensWith.isEmpty()) {
        QCOMPARE(exitCode, ExitFailure);
        QCOMPARE(ReadAll(FVaultPath), vaultBefore);
        QCOMPARE(QFile::exists(FVaultPath), vault != QLatin1String("missing"));
        if (vault == QLatin1String("missing"))
            QCOMPARE(console.InputConsumed(), 0);
        return;
    }
    QCOMPARE(exitCode, ExitSuccess);
    QVERIFY(ReadAll(FVaultPath) != vaultBefore); // a new salt and IV, whatever the passphrase
    // The vault opens with the expected passphrase and holds exactly the entries it held before.
    QCOMPARE(StoredDocument(FVaultPath, opensWith), StoredEntries);
    // When the passphrase changed, the old one must no longer open the vault.
    if (opensWith != Passphrase)
        QCOMPARE(StoredDocument(FVaultPath, Passphrase), QByteArray());
}

// Passwd encrypts the stored plaintext again as it is, without parsing or reformatting it. The
// byte-order mark, the invalid 0xFF byte and the final line break must all survive.
void tst_WritingCommands::passwdKeepsStoredBytes() {
    // Not what the window writes, but what is stored stays exactly as it was.
    const QByteArray stored = "\xEF\xBB\xBF[{\"Name\":\"\xFF\",\"Login\":\"\",\"Password\":\"\",\"UpdatedAt\":\"\"}]\n";
    QString error;
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, stored, error));
    MemoryConsole console(PassphraseLine + NewLine + NewLine);
    QCOMPARE(RunPasswd(console, FVaultPath), ExitSuccess);
    QCOMPARE(StoredDocument(FVaultPath, NewPassphrase), stored);
}

QTEST_GUILESS_MAIN(tst_WritingCommands)
#include "tst_WritingCommands.moc"
