// keyhaven-vault as a script sees it: exit statuses, what goes to standard output
// and standard error, the passphrase from standard input, and files left untouched
// when a command fails.
#include "EntryDocument.h"
#include "TEntryTable.h"
#include "TestFiles.h"
#include "uVaultStore.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray UsageLine = "usage: keyhaven-vault verify VAULT | export VAULT | import VAULT DOCUMENT\n";
const QString Passphrase = QStringLiteral("correct horse battery");
const QByteArray PassphraseLine = Passphrase.toUtf8() + '\n';

struct CliRun {
    int FExitCode = -1;
    QByteArray FOut;
    QByteArray FErr;
};

// Runs the built program with the given bytes on standard input, then closes it.
CliRun RunCli(const QStringList &arguments, const QByteArray &input) {
    QProcess process;
    process.start(QStringLiteral(KEYHAVEN_VAULT_EXE), arguments);
    CliRun run;
    if (!process.waitForStarted())
        return run;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.FExitCode = process.exitCode();
    run.FOut = process.readAllStandardOutput();
    run.FErr = process.readAllStandardError();
    return run;
}

// An entry document of count entries "e01", "e02", ... in the form the program writes.
QByteArray NumberedDocument(int count) {
    QByteArrayList entries;
    for (int index = 1; index <= count; ++index) {
        const QByteArray number = QByteArray::number(index).rightJustified(2, '0');
        entries << "{\"Name\":\"e" + number + "\",\"Login\":\"login" + number + "\",\"Password\":\"pw" + number +
                       "\",\"UpdatedAt\":\"2024-05-01 13:05:09\"}";
    }
    return "[" + entries.join(',') + "]";
}

// The document operand of an import: a path where nothing is, a folder, or a file.
enum class DocumentArgument { Missing, Folder, File };

} // namespace

class tst_KeyhavenVaultCli : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void badArgumentsPrintUsage_data();
    void badArgumentsPrintUsage();
    void helpPrintsUsageAsResult();
    void importVerifyExportRoundTrip_data();
    void importVerifyExportRoundTrip();
    void passphraseIsFirstLineOfInput_data();
    void passphraseIsFirstLineOfInput();
    void importReplacesVaultUnderNewPassphrase();
    void vaultFailuresPrintCodecText_data();
    void vaultFailuresPrintCodecText();
    void missingVaultIsNotAFirstRun_data();
    void missingVaultIsNotAFirstRun();
    void failedImportWritesNothing_data();
    void failedImportWritesNothing();
    void importRefusesWhatIsNotAnEntryDocument_data();
    void importRefusesWhatIsNotAnEntryDocument();
    void importedVaultOpensWithEveryEntry();

private:
    std::unique_ptr<QTemporaryDir> FFolder;
    QString FVaultPath;
    QString FDocumentPath;
};

void tst_KeyhavenVaultCli::init() {
    FFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(FFolder->isValid());
    FVaultPath = FFolder->filePath("vault.dat");
    FDocumentPath = FFolder->filePath("entries.json");
}

void tst_KeyhavenVaultCli::cleanup() {
    QFile::setPermissions(FVaultPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void tst_KeyhavenVaultCli::badArgumentsPrintUsage_data() {
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("nothing") << QStringList();
    QTest::newRow("unknown command") << QStringList{"decrypt", "vault.dat"};
    QTest::newRow("verify without vault") << QStringList{"verify"};
    QTest::newRow("verify with two vaults") << QStringList{"verify", "a.dat", "b.dat"};
    QTest::newRow("export with a document") << QStringList{"export", "a.dat", "b.json"};
    QTest::newRow("import without document") << QStringList{"import", "a.dat"};
    QTest::newRow("import with three operands") << QStringList{"import", "a.dat", "b.json", "c"};
    QTest::newRow("command in upper case") << QStringList{"VERIFY", "a.dat"};
    QTest::newRow("help with an operand") << QStringList{"--help", "verify"};
}

void tst_KeyhavenVaultCli::badArgumentsPrintUsage() {
    QFETCH(QStringList, arguments);
    const CliRun run = RunCli(arguments, PassphraseLine);
    QCOMPARE(run.FExitCode, 2);
    QCOMPARE(run.FErr, UsageLine);
    QCOMPARE(run.FOut, QByteArray());
}

void tst_KeyhavenVaultCli::helpPrintsUsageAsResult() {
    const CliRun run = RunCli({"--help"}, QByteArray());
    QCOMPARE(run.FExitCode, 0);
    QCOMPARE(run.FOut, UsageLine);
    QCOMPARE(run.FErr, QByteArray());
}

void tst_KeyhavenVaultCli::importVerifyExportRoundTrip_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("exported");

    const QByteArray entries = QStringLiteral("[{\"Name\":\"Почта\",\"Login\":\"я\",\"Password\":\"密码 🔑\","
                                              "\"UpdatedAt\":\"\"}]")
                                   .toUtf8();
    // Stored as the program writes it: compact, every character above ASCII escaped.
    const QByteArray canonical = "[{\"Name\":\"\\u041F\\u043E\\u0447\\u0442\\u0430\",\"Login\":\"\\u044F\","
                                 "\"Password\":\"\\u5BC6\\u7801 \\uD83D\\uDD11\",\"UpdatedAt\":\"\"}]";
    QTest::newRow("empty list") << QByteArray("[]") << QByteArray("[]");
    QTest::newRow("Cyrillic and CJK entries") << entries << canonical;
    QTest::newRow("trailing line break dropped") << entries + '\n' << canonical;
    QTest::newRow("byte-order mark dropped") << "\xEF\xBB\xBF" + entries << canonical;
    QTest::newRow("pretty-printed, members in another order, extra member dropped")
        << QByteArray(
               "[\n  {\"Login\": \"me\", \"Note\": 1, \"UpdatedAt\": \"\", \"Password\": \"p\", \"Name\": \"n\"}\n]\n")
        << QByteArray("[{\"Name\":\"n\",\"Login\":\"me\",\"Password\":\"p\",\"UpdatedAt\":\"\"}]");
    QTest::newRow("escapes written the program's way")
        << QByteArray("[{\"Name\":\"caf\\u00e9 a/b\",\"Login\":\"\",\"Password\":\"\\u0009\",\"UpdatedAt\":\"\"}]")
        << QByteArray("[{\"Name\":\"caf\\u00E9 a\\/b\",\"Login\":\"\",\"Password\":\"\\t\",\"UpdatedAt\":\"\"}]");
    QTest::newRow("blank entries dropped")
        << QByteArray("[{\"Name\":\" \",\"Login\":\"\",\"Password\":\"  \",\"UpdatedAt\":\"2024-05-01 13:05:09\"},"
                      "{\"Name\":\"a\",\"Login\":\"\",\"Password\":\"\",\"UpdatedAt\":\"\"}]")
        << QByteArray("[{\"Name\":\"a\",\"Login\":\"\",\"Password\":\"\",\"UpdatedAt\":\"\"}]");
    QTest::newRow("25 entries kept whole") << NumberedDocument(25) << NumberedDocument(25);
}

void tst_KeyhavenVaultCli::importVerifyExportRoundTrip() {
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, exported);
    QVERIFY(WriteAll(FDocumentPath, document));

    const CliRun imported = RunCli({"import", FVaultPath, FDocumentPath}, PassphraseLine);
    QCOMPARE(imported.FErr, QByteArray());
    QCOMPARE(imported.FExitCode, 0);
    QCOMPARE(imported.FOut, QByteArray());

    const CliRun verified = RunCli({"verify", FVaultPath}, PassphraseLine);
    QCOMPARE(verified.FExitCode, 0);
    QCOMPARE(verified.FOut, QByteArray("OK\n"));
    QCOMPARE(verified.FErr, QByteArray());

    const CliRun exportedRun = RunCli({"export", FVaultPath}, PassphraseLine);
    QCOMPARE(exportedRun.FExitCode, 0);
    QCOMPARE(exportedRun.FOut, exported);
    QCOMPARE(exportedRun.FErr, QByteArray());

    // The vault is the program's own format, readable by the codec.
    QString json;
    QString error;
    QVERIFY(LoadVaultFile(FVaultPath, Passphrase, json, error));
    QCOMPARE(json.toUtf8(), exported);
}

void tst_KeyhavenVaultCli::passphraseIsFirstLineOfInput_data() {
    QTest::addColumn<QByteArray>("input");

    QTest::newRow("line feed") << Passphrase.toUtf8() + "\n";
    QTest::newRow("carriage return and line feed") << Passphrase.toUtf8() + "\r\n";
    QTest::newRow("no line ending") << Passphrase.toUtf8();
    QTest::newRow("further lines ignored") << Passphrase.toUtf8() + "\nsomething else\n";
}

void tst_KeyhavenVaultCli::passphraseIsFirstLineOfInput() {
    QFETCH(QByteArray, input);
    QString error;
    QVERIFY(SaveVaultFile(FVaultPath, Passphrase, QStringLiteral("[]"), error));
    const CliRun run = RunCli({"export", FVaultPath}, input);
    QCOMPARE(run.FErr, QByteArray());
    QCOMPARE(run.FExitCode, 0);
    QCOMPARE(run.FOut, QByteArray("[]"));
}

void tst_KeyhavenVaultCli::importReplacesVaultUnderNewPassphrase() {
    QString error;
    QVERIFY(SaveVaultFile(FVaultPath, Passphrase, QStringLiteral("[{\"Name\":\"old\"}]"), error));
    const QByteArray newEntries = "[{\"Name\":\"new\",\"Login\":\"\",\"Password\":\"\",\"UpdatedAt\":\"\"}]";
    QVERIFY(WriteAll(FDocumentPath, newEntries));
    QCOMPARE(RunCli({"import", FVaultPath, FDocumentPath}, "новый пароль\n").FExitCode, 0);

    QCOMPARE(RunCli({"export", FVaultPath}, PassphraseLine).FExitCode, 1);
    const CliRun run = RunCli({"export", FVaultPath}, "новый пароль\n");
    QCOMPARE(run.FExitCode, 0);
    QCOMPARE(run.FOut, newEntries);
}

void tst_KeyhavenVaultCli::vaultFailuresPrintCodecText_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("vault");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("message");

    // A sound vault of the codec's own, opened by Passphrase.
    QTemporaryDir scratch;
    QString error;
    const QString soundPath = scratch.filePath(QStringLiteral("sound.dat"));
    QVERIFY(SaveVaultFile(soundPath, Passphrase, QStringLiteral("[]"), error));
    const QByteArray sound = ReadAll(soundPath);

    QTest::newRow("verify, wrong passphrase")
        << "verify" << sound << QByteArray("wrong\n") << QByteArray("Wrong master password or vault modified.");
    QTest::newRow("export, wrong passphrase")
        << "export" << sound << QByteArray("wrong\n") << QByteArray("Wrong master password or vault modified.");
    QTest::newRow("too small") << "verify" << QByteArray(76, 'x') << PassphraseLine
                               << QByteArray("Vault file is too small.");
    QTest::newRow("another format") << "export" << QByteArray(77, 'x') << PassphraseLine
                                    << QByteArray("Unsupported vault format.");
    QTest::newRow("another version") << "verify"
                                     << "KHV2\1" + QByteArray(72, '\0') << PassphraseLine
                                     << QByteArray("Unsupported vault version.");
    QTest::newRow("length mismatch") << "verify"
                                     << "KHV2\2" + QByteArray(73, '\0') << PassphraseLine
                                     << QByteArray("Vault file length mismatch.");
    QTest::newRow("no passphrase on input") << "verify" << sound << QByteArray() << QByteArray("No passphrase given.");
}

void tst_KeyhavenVaultCli::vaultFailuresPrintCodecText() {
    QFETCH(QString, command);
    QFETCH(QByteArray, vault);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, message);
    QVERIFY(WriteAll(FVaultPath, vault));

    const CliRun run = RunCli({command, FVaultPath}, input);
    QCOMPARE(run.FExitCode, 1);
    QCOMPARE(run.FErr, message + '\n');
    QCOMPARE(run.FOut, QByteArray());
}

void tst_KeyhavenVaultCli::missingVaultIsNotAFirstRun_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("verify") << "verify";
    QTest::newRow("export") << "export";
}

void tst_KeyhavenVaultCli::missingVaultIsNotAFirstRun() {
    // The codec reads a missing vault as an empty one; a script must not get "OK" or "[]" for a wrong path.
    QFETCH(QString, command);
    const CliRun run = RunCli({command, FVaultPath}, PassphraseLine);
    QCOMPARE(run.FExitCode, 1);
    QCOMPARE(QString::fromUtf8(run.FErr), QStringLiteral("Vault file \"%1\" does not exist.\n").arg(FVaultPath));
    QCOMPARE(run.FOut, QByteArray());
    QVERIFY(!QFile::exists(FVaultPath));
}

void tst_KeyhavenVaultCli::failedImportWritesNothing_data() {
    QTest::addColumn<bool>("vaultExists");
    QTest::addColumn<bool>("vaultReadOnly");
    QTest::addColumn<DocumentArgument>("document");
    QTest::addColumn<QByteArray>("documentBytes"); // the file's content, for DocumentArgument::File
    QTest::addColumn<QString>("message");          // with %VAULT%, %DOC% and %FOLDER% for the paths

    for (bool vaultExists : {false, true}) {
        const QString suffix = vaultExists ? QStringLiteral(", vault kept") : QStringLiteral(", no vault created");
        QTest::newRow(qPrintable("missing document" + suffix))
            << vaultExists << false << DocumentArgument::Missing << QByteArray()
            << "Cannot read document \"%DOC%\": No such file or directory";
        QTest::newRow(qPrintable("document is a folder" + suffix))
            << vaultExists << false << DocumentArgument::Folder << QByteArray()
            << "Cannot read document \"%FOLDER%\": file to open is a directory";
        QTest::newRow(qPrintable("document is not UTF-8" + suffix))
            << vaultExists << false << DocumentArgument::File << QByteArray("[{\"Name\":\"\xC3\x28\"}]")
            << "Document \"%DOC%\" is not UTF-8 text.";
    }
    QTest::newRow("read-only vault") << true << true << DocumentArgument::File << QByteArray("[]")
                                     << "Cannot write file \"%VAULT%\": the file is read-only.";
}

void tst_KeyhavenVaultCli::failedImportWritesNothing() {
    QFETCH(bool, vaultExists);
    QFETCH(bool, vaultReadOnly);
    QFETCH(DocumentArgument, document);
    QFETCH(QByteArray, documentBytes);
    QFETCH(QString, message);
    QString error;
    if (vaultExists)
        QVERIFY(SaveVaultFile(FVaultPath, Passphrase, QStringLiteral("[{\"Name\":\"kept\"}]"), error));
    if (vaultReadOnly)
        QVERIFY(QFile::setPermissions(FVaultPath, QFileDevice::ReadOwner));
    const QByteArray vaultBefore = ReadAll(FVaultPath);

    if (document == DocumentArgument::File)
        QVERIFY(WriteAll(FDocumentPath, documentBytes));
    const QString documentArgument = document == DocumentArgument::Folder ? FFolder->path() : FDocumentPath;
    message.replace("%VAULT%", FVaultPath).replace("%DOC%", FDocumentPath).replace("%FOLDER%", FFolder->path());

    const CliRun run = RunCli({"import", FVaultPath, documentArgument}, PassphraseLine);
    QCOMPARE(run.FExitCode, 1);
    QCOMPARE(QString::fromUtf8(run.FErr), message + '\n');
    QCOMPARE(run.FOut, QByteArray());
    QCOMPARE(QFile::exists(FVaultPath), vaultExists);
    QCOMPARE(ReadAll(FVaultPath), vaultBefore);
}

void tst_KeyhavenVaultCli::importRefusesWhatIsNotAnEntryDocument_data() {
    QTest::addColumn<bool>("vaultExists");
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("reason"); // the start of the reason; the message ends with a full stop

    for (bool vaultExists : {false, true}) {
        const QString suffix = vaultExists ? QStringLiteral(", vault kept") : QStringLiteral(", no vault created");
        QTest::newRow(qPrintable("object" + suffix))
            << vaultExists << QByteArray("{\"Name\":\"a\"}") << "not a JSON array";
        QTest::newRow(qPrintable("entry missing members" + suffix))
            << vaultExists << QByteArray("[{\"Name\":\"new\"}]") << "entry 1: member \"Login\" is missing";
    }
    QTest::newRow("empty file") << false << QByteArray() << "not valid JSON";
    QTest::newRow("plain text") << true << QByteArray("site: secret\n") << "not valid JSON";
    QTest::newRow("truncated") << true << QByteArray("[{\"Name\":\"a\",") << "not valid JSON";
    QTest::newRow("number element") << true << NumberedDocument(2).replace("}]", "},7]") << "entry 3 is not an object";
    QTest::newRow("number member") << true
                                   << QByteArray("[{\"Name\":\"a\",\"Login\":\"\",\"Password\":42,\"UpdatedAt\":\"\"}]")
                                   << "entry 1: member \"Password\" is not a string";
}

void tst_KeyhavenVaultCli::importRefusesWhatIsNotAnEntryDocument() {
    QFETCH(bool, vaultExists);
    QFETCH(QByteArray, document);
    QFETCH(QString, reason);
    QString error;
    if (vaultExists)
        QVERIFY(SaveVaultFile(FVaultPath, Passphrase, QString::fromLatin1(NumberedDocument(3)), error));
    const QByteArray vaultBefore = ReadAll(FVaultPath);
    QVERIFY(WriteAll(FDocumentPath, document));

    // No passphrase on the input: the document is refused before one is asked for.
    const CliRun run = RunCli({"import", FVaultPath, FDocumentPath}, QByteArray());
    QCOMPARE(run.FExitCode, 1);
    const QString message = QString::fromUtf8(run.FErr);
    const QString start = QStringLiteral("Document \"%1\" is not an entry document: %2").arg(FDocumentPath, reason);
    QVERIFY2(message.startsWith(start) && message.endsWith(QStringLiteral(".\n")), qPrintable(message));
    QCOMPARE(run.FOut, QByteArray());
    QCOMPARE(QFile::exists(FVaultPath), vaultExists);
    QCOMPARE(ReadAll(FVaultPath), vaultBefore);
}

void tst_KeyhavenVaultCli::importedVaultOpensWithEveryEntry() {
    const QByteArray document = NumberedDocument(25);
    QVERIFY(WriteAll(FDocumentPath, document));
    QCOMPARE(RunCli({"import", FVaultPath, FDocumentPath}, PassphraseLine).FExitCode, 0);

    // The program's own path: decrypt, load into the table, write the document again.
    QString json;
    QString error;
    QVERIFY(LoadVaultFile(FVaultPath, Passphrase, json, error));
    TEntryTable table;
    QVERIFY(LoadEntriesFromJson(table, json));
    QCOMPARE(table.PasswordByRow().size(), 25);
    QCOMPARE(table.Cell(TEntryTable::NameColumn, 25), QStringLiteral("e25"));
    QCOMPARE(EntriesToJson(table).toUtf8(), document);
}

QTEST_GUILESS_MAIN(tst_KeyhavenVaultCli)
#include "tst_KeyhavenVaultCli.moc"
