// The open vault: whether entries changed against what was loaded or saved, a change of
// passphrase and what it leaves held when it fails, and a lock taken only when asked for.
#include "TOpenVault.h"
#include "TestFiles.h"
#include "uVaultStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString Passphrase = QStringLiteral("correct horse battery");
const QString NewPassphrase = QStringLiteral("a quite different one");
const TEntryList TwoEntries{{"mail", "ann", "pw1", "2024-05-01 13:05:09"}, {"bank", "", "pw2", ""}};

} // namespace

class tst_OpenVault : public QObject {
    Q_OBJECT

private slots:
    void init();
    void modifiedAgainstWhatWasLoadedOrSaved_data();
    void modifiedAgainstWhatWasLoadedOrSaved();
    void changedPassphraseIsHeldAndOpensTheVault();
    void failedChangeKeepsThePassphrase();
    void lockIsTakenOnlyWhenAskedAndGoesWithTheVault();

private:
    std::unique_ptr<QTemporaryDir> FFolder;
    QString FVaultPath;
};

void tst_OpenVault::init() {
    FFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(FFolder->isValid());
    FVaultPath = FFolder->filePath(QStringLiteral("vault.dat"));
}

void tst_OpenVault::modifiedAgainstWhatWasLoadedOrSaved_data() {
    QTest::addColumn<QString>("start"); // how the vault came to be held
    QTest::addColumn<TEntryList>("entries");
    QTest::addColumn<bool>("modified");

    TEntryList withBlank = TwoEntries;
    withBlank.insert(1, {" ", "\t", "", "only a stamp"});
    TEntryList otherPassword = TwoEntries;
    otherPassword[1].Password = QStringLiteral("pw3");
    TEntryList otherStamp = TwoEntries;
    otherStamp[0].Updated = QStringLiteral("2024-05-02 08:00:00");

    for (const QString start : {"opened", "saved"}) {
        const QByteArray name = start.toUtf8();
        QTest::newRow(name + ", the same entries") << start << TwoEntries << false;
        // Entries without data are never written, so they change nothing.
        QTest::newRow(name + ", a blank entry more") << start << withBlank << false;
        QTest::newRow(name + ", a password changed") << start << otherPassword << true;
        QTest::newRow(name + ", a stamp changed") << start << otherStamp << true;
        QTest::newRow(name + ", in another order") << start << TEntryList{TwoEntries[1], TwoEntries[0]} << true;
        QTest::newRow(name + ", no entries") << start << TEntryList() << true;
    }
    // A missing vault holds no entries: the window's first run starts unmodified.
    QTest::newRow("missing, no entries") << "missing" << TEntryList() << false;
    QTest::newRow("missing, a blank entry") << "missing" << TEntryList{{" ", "", "", "s"}} << false;
    QTest::newRow("missing, an entry") << "missing" << TEntryList{TwoEntries[0]} << true;
}

void tst_OpenVault::modifiedAgainstWhatWasLoadedOrSaved() {
    QFETCH(QString, start);
    QFETCH(TEntryList, entries);
    QFETCH(bool, modified);

    QString error;
    TOpenVault vault(FVaultPath);
    vault.SetPassphrase(Passphrase);
    if (start == QLatin1String("opened")) {
        TOpenVault writer(FVaultPath);
        writer.SetPassphrase(Passphrase);
        QVERIFY2(writer.SaveEntries(TwoEntries, error), qPrintable(error));
        TEntryList loaded;
        QVERIFY2(vault.OpenEntries(loaded, error), qPrintable(error));
        QCOMPARE(loaded.size(), 2);
    } else if (start == QLatin1String("saved")) {
        // Something else first, so that the save is what counts.
        QVERIFY2(vault.SaveEntries({{"old", "", "", ""}}, error), qPrintable(error));
        QVERIFY2(vault.SaveEntries(TwoEntries, error), qPrintable(error));
    } else {
        TEntryList loaded;
        VaultOpenFailure failure = VaultOpenFailure::None;
        QVERIFY(!vault.OpenEntries(loaded, error, &failure));
        QCOMPARE(failure, VaultOpenFailure::Missing);
    }
    QCOMPARE(vault.IsModified(entries), modified);
}

void tst_OpenVault::changedPassphraseIsHeldAndOpensTheVault() {
    QString error;
    TOpenVault vault(FVaultPath);
    vault.SetPassphrase(Passphrase);
    QVERIFY2(vault.SaveEntries(TwoEntries, error), qPrintable(error));
    QVERIFY2(vault.SaveEntries({TwoEntries[0]}, error), qPrintable(error)); // a step back exists
    QVERIFY(QFile::exists(FVaultPath + QStringLiteral(".previous")));

    QVERIFY2(vault.ChangePassphrase(NewPassphrase, TwoEntries, error), qPrintable(error));
    QVERIFY(vault.PassphraseMatches(NewPassphrase));
    QVERIFY(!vault.PassphraseMatches(Passphrase));
    QVERIFY(!vault.IsModified(TwoEntries));
    // Nothing under the old passphrase is kept.
    QVERIFY(!QFile::exists(FVaultPath + QStringLiteral(".previous")));
    // The next save is under the new passphrase too.
    TEntryList more = TwoEntries;
    more.append({"shop", "", "pw3", ""});
    QVERIFY2(vault.SaveEntries(more, error), qPrintable(error));

    TOpenVault reader(FVaultPath);
    reader.SetPassphrase(Passphrase);
    TEntryList read;
    VaultOpenFailure failure = VaultOpenFailure::None;
    QVERIFY(!reader.OpenEntries(read, error, &failure));
    QCOMPARE(failure, VaultOpenFailure::MacMismatch);
    reader.SetPassphrase(NewPassphrase);
    QVERIFY2(reader.OpenEntries(read, error), qPrintable(error));
    QCOMPARE(read.size(), 3);
    QCOMPARE(read[2].Password, QStringLiteral("pw3"));
}

void tst_OpenVault::failedChangeKeepsThePassphrase() {
    QString error;
    TOpenVault vault(FVaultPath);
    vault.SetPassphrase(Passphrase);
    QVERIFY2(vault.SaveEntries(TwoEntries, error), qPrintable(error));
    // Another program writes the vault meanwhile: a change of passphrase must not
    // overwrite it, and the vault stays held under the passphrase it had.
    QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, "[]", error));
    const QByteArray onDisk = ReadAll(FVaultPath);

    QVERIFY(!vault.ChangePassphrase(NewPassphrase, TwoEntries, error));
    QVERIFY2(error.contains(QStringLiteral("changed by another program")), qPrintable(error));
    QVERIFY(vault.PassphraseMatches(Passphrase));
    QVERIFY(!vault.IsModified(TwoEntries));
    QCOMPARE(ReadAll(FVaultPath), onDisk);

    // Once the user chose to replace the other program's file, the change goes through.
    vault.AdoptDiskState();
    QVERIFY2(vault.ChangePassphrase(NewPassphrase, QByteArray("[]"), error), qPrintable(error));
    QVERIFY(vault.PassphraseMatches(NewPassphrase));
}

void tst_OpenVault::lockIsTakenOnlyWhenAskedAndGoesWithTheVault() {
    // In the user's lock folder; nothing is made by naming it.
    const QString lockPath = VaultLock(FVaultPath).LockPath();
    QString error;
    {
        TOpenVault writer(FVaultPath);
        writer.SetPassphrase(Passphrase);
        QVERIFY2(writer.SaveEntries(TwoEntries, error), qPrintable(error));
    }
    {
        // A reading program opens the vault without its lock.
        TOpenVault reader(FVaultPath);
        reader.SetPassphrase(Passphrase);
        TEntryList read;
        QVERIFY2(reader.OpenEntries(read, error), qPrintable(error));
        QVERIFY(!QFile::exists(lockPath));

        TOpenVault holder(FVaultPath);
        QCOMPARE(holder.TakeLock(), VaultLock::Outcome::Held);
        QCOMPARE(holder.Lock().LockPath(), lockPath);
        QVERIFY(QFile::exists(lockPath));
        QVERIFY(!QFile::exists(FVaultPath + QStringLiteral(".lock")));
    }
    QVERIFY2(!QFile::exists(lockPath), "the lock goes with the vault that took it");
}

QTEST_GUILESS_MAIN(tst_OpenVault)
#include "tst_OpenVault.moc"
