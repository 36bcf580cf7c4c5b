// The vault session: rows and stored documents round trip, each kind of failure to open
// with its text, and a failed save that leaves the old vault as it was.
#include "EntryDocument.h"
#include "FileSizeLimit.h"
#include "TEntryTable.h"
#include "TestFiles.h"
#include "VaultSession.h"
#include "uVaultStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString Passphrase = QStringLiteral("correct horse battery");
// Two entries in the program's own form, one with a password outside ASCII.
const QByteArray TwoEntries = "[{\"Name\":\"mail\",\"Login\":\"ann\",\"Password\":\"\\u00E9t\\u00E9\","
                              "\"UpdatedAt\":\"2024-05-01 13:05:09\"},{\"Name\":\"bank\",\"Login\":\"\","
                              "\"Password\":\"pw2\",\"UpdatedAt\":\"\"}]";

} // namespace

class tst_VaultSession : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsRoundTrip();
    void documentRoundTripsByteForByte();
    void openFailures_data();
    void openFailures();
    void failedSaveLeavesOldVault_data();
    void failedSaveLeavesOldVault();

private:
    std::unique_ptr<QTemporaryDir> FFolder;
    QString FVaultPath;
};

void tst_VaultSession::init() {
    FFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(FFolder->isValid());
    FVaultPath = FFolder->filePath(QStringLiteral("vault.dat"));
}

void tst_VaultSession::cleanup() {
    if (QFile::exists(FVaultPath))
        QFile::setPermissions(FVaultPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void tst_VaultSession::rowsRoundTrip() {
    TEntryTable table;
    QVERIFY(LoadEntriesFromJson(table, TwoEntries));
    VaultSession session(FVaultPath);
    QVERIFY(!session.VaultExists());
    QString error;
    QVERIFY2(session.SaveEntries(Passphrase, table, error), qPrintable(error));
    QVERIFY(session.VaultExists());

    TEntryTable reread;
    VaultOpenFailure failure = VaultOpenFailure::Missing;
    QVERIFY2(VaultSession(FVaultPath).OpenEntries(Passphrase, reread, error, &failure), qPrintable(error));
    QCOMPARE(failure, VaultOpenFailure::None);
    QCOMPARE(error, QString());
    QCOMPARE(reread.PasswordForRow(1), QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
    QCOMPARE(reread.Cell(TEntryTable::NameColumn, 2), QStringLiteral("bank"));
    // What was saved is the program's own form of the rows, nothing else.
    QByteArray stored;
    QVERIFY(session.OpenDocument(Passphrase, stored, error));
    QCOMPARE(stored, TwoEntries);
}

void tst_VaultSession::documentRoundTripsByteForByte() {
    // Not the program's own form, and not even UTF-8: kept as it is all the same.
    const QByteArray document =
        " [ {\"Name\":\"caf\xC3\xA9\",\"Login\":\"\xFF\",\"Password\":\"\",\"UpdatedAt\":\"\"} ]\n";
    VaultSession session(FVaultPath);
    QString error;
    QVERIFY2(session.SaveDocument(Passphrase, document, error), qPrintable(error));

    QByteArray stored;
    VaultOpenFailure failure = VaultOpenFailure::Missing;
    QVERIFY2(session.OpenDocument(Passphrase, stored, error, &failure), qPrintable(error));
    QCOMPARE(failure, VaultOpenFailure::None);
    QCOMPARE(stored, document);
    // The same vault opens into rows too, as the window reads it.
    TEntryTable table;
    QVERIFY2(session.OpenEntries(Passphrase, table, error), qPrintable(error));
    QCOMPARE(table.Cell(TEntryTable::LoginColumn, 1), QString(QChar(0xFFFD)));
}

void tst_VaultSession::openFailures_data() {
    QTest::addColumn<QByteArray>("vault");   // "missing": no file; "document:<bytes>": that document saved
    QTest::addColumn<QString>("passphrase"); // the passphrase the vault is opened with
    QTest::addColumn<int>("entriesFailure");
    QTest::addColumn<QString>("entriesError"); // "%VAULT%" stands for the vault's path
    QTest::addColumn<int>("documentFailure");

    const int none = int(VaultOpenFailure::None);
    const int missing = int(VaultOpenFailure::Missing);
    const int mac = int(VaultOpenFailure::MacMismatch);
    const int unreadable = int(VaultOpenFailure::Unreadable);
    const int notEntries = int(VaultOpenFailure::NotEntryDocument);
    const QString macText = QStringLiteral("Wrong master password or vault modified.");
    QTest::newRow("missing") << QByteArray("missing") << Passphrase << missing
                             << "Vault file \"%VAULT%\" does not exist." << missing;
    QTest::newRow("wrong passphrase") << QByteArray("document:[]") << "wrong passphrase" << mac << macText << mac;
    QTest::newRow("changed byte") << QByteArray("changed") << Passphrase << mac << macText << mac;
    QTest::newRow("cut short") << QByteArray("cut") << Passphrase << unreadable << "Vault file is too small."
                               << unreadable;
    QTest::newRow("not an entry document")
        << QByteArray("document:{\"Name\":\"a\"}") << Passphrase << notEntries << "not a JSON array" << none;
    QTest::newRow("entry without its members")
        << QByteArray("document:[{}]") << Passphrase << notEntries << "entry 1: member \"Name\" is missing" << none;
}

void tst_VaultSession::openFailures() {
    QFETCH(QByteArray, vault);
    QFETCH(QString, passphrase);
    QFETCH(int, entriesFailure);
    QFETCH(QString, entriesError);
    QFETCH(int, documentFailure);

    QString error;
    const QByteArray document = vault.startsWith("document:") ? vault.mid(9) : QByteArray("[]");
    if (vault != "missing")
        QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, document, error));
    QByteArray bytes = ReadAll(FVaultPath);
    if (vault == "changed") {
        bytes[VaultHeaderSize] = char(bytes[VaultHeaderSize] ^ 1);
        QVERIFY(WriteAll(FVaultPath, bytes));
    } else if (vault == "cut") {
        QVERIFY(WriteAll(FVaultPath, bytes.first(VaultMinFileSize - 1)));
    }

    VaultSession session(FVaultPath);
    TEntryTable table;
    QVERIFY(LoadEntriesFromJson(table, TwoEntries));
    VaultOpenFailure failure = VaultOpenFailure::None;
    QVERIFY(!session.OpenEntries(passphrase, table, error, &failure));
    QCOMPARE(int(failure), entriesFailure);
    QCOMPARE(error, QString(entriesError).replace("%VAULT%", FVaultPath));
    // A refused vault changes nothing the program holds.
    QCOMPARE(EntriesToJson(table), TwoEntries);

    QByteArray stored = "stale";
    const bool opened = session.OpenDocument(passphrase, stored, error, &failure);
    QCOMPARE(int(failure), documentFailure);
    QCOMPARE(opened, documentFailure == int(VaultOpenFailure::None));
    QCOMPARE(stored, opened ? document : QByteArray());
}

void tst_VaultSession::failedSaveLeavesOldVault_data() {
    QTest::addColumn<bool>("rows"); // SaveEntries, or SaveDocument
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("error");

    for (const bool rows : {true, false}) {
        const char *how = rows ? "rows" : "document";
        QTest::addRow("%s, read-only vault", how) << rows << "read-only"
                                                  << "Cannot write file \"%VAULT%\": the file is read-only.";
        QTest::addRow("%s, disk full", how) << rows << "full"
                                            << "Cannot write file \"%VAULT%\": File too large";
    }
}

void tst_VaultSession::failedSaveLeavesOldVault() {
    QFETCH(bool, rows);
    QFETCH(QString, fault);
    QFETCH(QString, error);

    VaultSession session(FVaultPath);
    QString reason;
    QVERIFY(session.SaveDocument(Passphrase, TwoEntries, reason));
    const QByteArray before = ReadAll(FVaultPath);
    // Large enough that the new vault cannot fit under the size limit.
    QByteArray large = "[{\"Name\":\"" + QByteArray(256 * 1024, 'x') +
                       "\",\"Login\":\"\",\"Password\":\"\","
                       "\"UpdatedAt\":\"\"}]";
    TEntryTable table;
    QVERIFY(LoadEntriesFromJson(table, large));

    bool saved = true;
    if (fault == QLatin1String("read-only")) {
        QVERIFY(QFile::setPermissions(FVaultPath, QFileDevice::ReadOwner));
        saved = rows ? session.SaveEntries(Passphrase, table, reason) : session.SaveDocument(Passphrase, large, reason);
    } else {
        FileSizeLimit limit(64 * 1024);
        QVERIFY(limit.IsApplied());
        saved = rows ? session.SaveEntries(Passphrase, table, reason) : session.SaveDocument(Passphrase, large, reason);
    }
    QVERIFY(!saved);
    QCOMPARE(reason, error.replace("%VAULT%", FVaultPath));
    QCOMPARE(ReadAll(FVaultPath), before);
    TEntryTable reread;
    QVERIFY2(session.OpenEntries(Passphrase, reread, reason), qPrintable(reason));
    QCOMPARE(EntriesToJson(reread), TwoEntries);
}

QTEST_GUILESS_MAIN(tst_VaultSession)
#include "tst_VaultSession.moc"
