// The vault session: rows and stored documents round trip, each kind of failure to open
// with its text, and a failed save that leaves the old vault as it was.
#include "EntryDocument.h"
#include "FileSizeLimit.h"
#include "TEntryList.h"
#include "TestFiles.h"
#include "VaultSession.h"
#include "uVaultStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Passphrase = QStringLiteral("correct horse battery");
// Two entries in the program's own form, one with a password outside ASCII.
const QByteArray TwoEntries = "[{\"Name\":\"mail\",\"Login\":\"ann\",\"Password\":\"\\u00E9t\\u00E9\","
                              "\"UpdatedAt\":\"2024-05-01 13:05:09\"},{\"Name\":\"bank\",\"Login\":\"\","
                              "\"Password\":\"pw2\",\"UpdatedAt\":\"\"}]";

struct stat StatOf(const QString &path) {
    struct stat node {};
    if (stat(QFile::encodeName(path).constData(), &node) != 0)
        qFatal("cannot stat %s", qPrintable(path));
    return node;
}

// Writes content over the file's own bytes (same inode, no truncation) and sets its
// modification time back to what it was, to the nanosecond, as a careless sync tool or
// a hostile program can.
bool OverwriteKeepingModificationTime(const QString &path, const QByteArray &content) {
    const int descriptor = open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat before {};
    bool written = fstat(descriptor, &before) == 0 &&
                   pwrite(descriptor, content.constData(), size_t(content.size()), 0) == content.size();
    const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    written = written && futimens(descriptor, times) == 0;
    close(descriptor);
    return written;
}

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
    void unusablePathIsRefused_data();
    void unusablePathIsRefused();
    void changeOnDiskIsNeverOverwritten_data();
    void changeOnDiskIsNeverOverwritten();
    void previousVaultIsOneStepBack();
    void stepBacksOfOtherComputersGo();
    void nothingToSaveWritesNothing_data();
    void nothingToSaveWritesNothing();
    void passphraseChangeLeavesNothingUnderTheOldOne_data();
    void passphraseChangeLeavesNothingUnderTheOldOne();
    void leftoverThatStaysStopsTheChange();

private:
    [[nodiscard]] QStringList Listing() const;
    // Runs the saving child on the vault, through the runner command when one is given
    // (strace, setpriv): "saved", "refused: <its message>", "killed", or "not run" (no end
    // within a minute).
    [[nodiscard]] QString RunSaveChild(const QStringList &runner, const QStringList &passphrases) const;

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

QStringList tst_VaultSession::Listing() const {
    return QDir(FFolder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString tst_VaultSession::RunSaveChild(const QStringList &runner, const QStringList &passphrases) const {
    const QStringList command = runner + QStringList{SESSION_SAVE_CHILD, FVaultPath} + passphrases;
    QProcess child;
    child.start(command.first(), command.mid(1));
    if (!child.waitForFinished(60'000))
        return QStringLiteral("not run");
    // strace ends as its child did, by the same signal.
    if (child.exitStatus() == QProcess::CrashExit)
        return QStringLiteral("killed");
    if (child.exitCode() == 0)
        return QStringLiteral("saved");
    return QStringLiteral("refused: ") + QString::fromUtf8(child.readAllStandardError()).trimmed();
}

// strace killing the process it runs at the given call of fsync.
QStringList KilledAtSync(int call) {
    return {QStringLiteral("strace"),
            "-f",
            "-qq",
            "-o",
            "/dev/null",
            "-e",
            QStringLiteral("inject=fsync:signal=KILL:when=%1").arg(call)};
}

void tst_VaultSession::rowsRoundTrip() {
    TEntryList entries;
    QVERIFY(LoadEntriesFromJson(entries, TwoEntries));
    VaultSession session(FVaultPath);
    QVERIFY(!session.VaultExists());
    QString error;
    QVERIFY2(session.SaveEntries(Passphrase, entries, error), qPrintable(error));
    QVERIFY(session.VaultExists());

    TEntryList reread;
    VaultOpenFailure failure = VaultOpenFailure::Missing;
    QVERIFY2(VaultSession(FVaultPath).OpenEntries(Passphrase, reread, error, &failure), qPrintable(error));
    QCOMPARE(failure, VaultOpenFailure::None);
    QCOMPARE(error, QString());
    QCOMPARE(reread[0].Password, QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
    QCOMPARE(reread[1].Name, QStringLiteral("bank"));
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
    TEntryList entries;
    QVERIFY2(session.OpenEntries(Passphrase, entries, error), qPrintable(error));
    QCOMPARE(entries[0].Login, QString(QChar(0xFFFD)));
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
        << QByteArray("document:{\"Name\":\"a\"}") << Passphrase << notEntries
        << "Vault file \"%VAULT%\" does not hold an entry document: not a JSON array." << none;
    QTest::newRow("entry without its members")
        << QByteArray("document:[{}]") << Passphrase << notEntries
        << "Vault file \"%VAULT%\" does not hold an entry document: entry 1: member \"Name\" is missing." << none;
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
    TEntryList entries;
    QVERIFY(LoadEntriesFromJson(entries, TwoEntries));
    VaultOpenFailure failure = VaultOpenFailure::None;
    QVERIFY(!session.OpenEntries(passphrase, entries, error, &failure));
    QCOMPARE(int(failure), entriesFailure);
    QCOMPARE(error, QString(entriesError).replace("%VAULT%", FVaultPath));
    // A refused vault changes nothing the program holds.
    QCOMPARE(EntriesToJson(entries), TwoEntries);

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
    TEntryList entries;
    QVERIFY(LoadEntriesFromJson(entries, large));

    bool saved = true;
    if (fault == QLatin1String("read-only")) {
        QVERIFY(QFile::setPermissions(FVaultPath, QFileDevice::ReadOwner));
        saved =
            rows ? session.SaveEntries(Passphrase, entries, reason) : session.SaveDocument(Passphrase, large, reason);
    } else {
        FileSizeLimit limit(64 * 1024);
        QVERIFY(limit.IsApplied());
        saved =
            rows ? session.SaveEntries(Passphrase, entries, reason) : session.SaveDocument(Passphrase, large, reason);
    }
    QVERIFY(!saved);
    QCOMPARE(reason, error.replace("%VAULT%", FVaultPath));
    QCOMPARE(ReadAll(FVaultPath), before);
    TEntryList reread;
    QVERIFY2(session.OpenEntries(Passphrase, reread, reason), qPrintable(reason));
    QCOMPARE(EntriesToJson(reread), TwoEntries);
}

void tst_VaultSession::unusablePathIsRefused_data() {
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("kind");
    QTest::newRow("directory") << "directory"
                               << "a directory";
    QTest::newRow("FIFO") << "fifo"
                          << "a FIFO";
    QTest::newRow("link to a device") << "link to /dev/zero"
                                      << "a device";
}

void tst_VaultSession::unusablePathIsRefused() {
    QFETCH(QString, node);
    QFETCH(QString, kind);
    const QByteArray path = QFile::encodeName(FVaultPath);
    if (node == "directory")
        QCOMPARE(mkdir(path.constData(), 0700), 0);
    else if (node == "fifo")
        QCOMPARE(mkfifo(path.constData(), 0600), 0);
    else
        QCOMPARE(symlink("/dev/zero", path.constData()), 0);
    const QString text = QStringLiteral("Vault file \"%1\" is not a regular file but %2.").arg(FVaultPath, kind);

    VaultSession session(FVaultPath);
    QCOMPARE(session.UnusablePathText(), text);
    TEntryList entries;
    QString error;
    VaultOpenFailure failure = VaultOpenFailure::None;
    // Refused before anything is read: a FIFO would hold the program for ever.
    QVERIFY(!session.OpenEntries(Passphrase, entries, error, &failure));
    QCOMPARE(failure, VaultOpenFailure::Unreadable);
    QCOMPARE(error, text);
    QVERIFY(!session.SaveDocument(Passphrase, TwoEntries, error));
    QVERIFY2(error.contains(QStringLiteral("not a regular file but ") + kind), qPrintable(error));
    QCOMPARE(QDir(FFolder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"vault.dat"});
}

void tst_VaultSession::changeOnDiskIsNeverOverwritten_data() {
    // "vault" or "none": what the session opened; "saved": a vault it then saved over itself
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("change"); // what another program did afterwards
    QTest::addColumn<bool>("changed");
    QTest::newRow("nothing") << "vault"
                             << "nothing" << false;
    QTest::newRow("same bytes in a new file") << "vault"
                                              << "same bytes" << false;
    QTest::newRow("only the time touched") << "vault"
                                           << "touched" << false;
    QTest::newRow("other bytes") << "vault"
                                 << "other vault" << true;
    QTest::newRow("other bytes of the same size, time set back") << "vault"
                                                                 << "same size in place" << true;
    QTest::newRow("removed") << "vault"
                             << "removed" << true;
    QTest::newRow("still none") << "none"
                                << "nothing" << false;
    QTest::newRow("a vault appeared") << "none"
                                      << "other vault" << true;
    // What a save wrote is known from its own bytes: the same checks hold after it.
    for (const auto &[change, changed] : {std::pair{"nothing", false},
                                          {"same bytes", false},
                                          {"touched", false},
                                          {"other vault", true},
                                          {"same size in place", true},
                                          {"removed", true}})
        QTest::addRow("after its own save: %s", change) << "saved" << QString::fromLatin1(change) << changed;
}

void tst_VaultSession::changeOnDiskIsNeverOverwritten() {
    QFETCH(QString, start);
    QFETCH(QString, change);
    QFETCH(bool, changed);
    QString error;
    if (start != "none")
        QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, start == "saved" ? "[]" : TwoEntries, error));
    VaultSession session(FVaultPath);
    QByteArray document;
    VaultOpenFailure failure = VaultOpenFailure::None;
    (void)session.OpenDocument(Passphrase, document, error, &failure);
    QCOMPARE(failure, start == "none" ? VaultOpenFailure::Missing : VaultOpenFailure::None);
    if (start == "saved")
        QVERIFY2(session.SaveDocument(Passphrase, TwoEntries, error), qPrintable(error));

    const QByteArray bytes = ReadAll(FVaultPath);
    if (change == "same bytes") {
        const QString copy = FFolder->filePath(QStringLiteral("copy"));
        QVERIFY(WriteAll(copy, bytes));
        QVERIFY(QFile::remove(FVaultPath) && QFile::rename(copy, FVaultPath));
    } else if (change == "touched") {
        QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(FVaultPath).constData(), nullptr, 0), 0);
    } else if (change == "other vault") {
        QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, "[]", error));
    } else if (change == "same size in place") {
        // The same entries under a fresh salt and IV: other bytes, the same length.
        const QString other = FFolder->filePath(QStringLiteral("other"));
        QVERIFY(SaveVaultBytes(other, Passphrase, TwoEntries, error));
        const QByteArray otherBytes = ReadAll(other);
        QCOMPARE(otherBytes.size(), bytes.size());
        QVERIFY(QFile::remove(other));
        const struct stat before = StatOf(FVaultPath);
        QVERIFY(OverwriteKeepingModificationTime(FVaultPath, otherBytes));
        const struct stat after = StatOf(FVaultPath);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    } else if (change == "removed") {
        QVERIFY(QFile::remove(FVaultPath));
    }
    const QByteArray onDisk = ReadAll(FVaultPath);
    QCOMPARE(session.ChangedOnDisk(), changed);

    const bool saved = session.SaveDocument(Passphrase, TwoEntries, error);
    QCOMPARE(saved, !changed);
    if (changed) {
        QCOMPARE(error, QStringLiteral("Vault file \"%1\" was changed by another program since it was read; "
                                       "nothing was written.")
                            .arg(FVaultPath));
        QCOMPARE(ReadAll(FVaultPath), onDisk);
        // Once the user chose to replace it, the next save goes through.
        session.AdoptDiskState();
        QVERIFY2(session.SaveDocument(Passphrase, TwoEntries, error), qPrintable(error));
    }
    // What this session wrote is what it knows: the next save needs no question.
    QVERIFY(!session.ChangedOnDisk());
}

void tst_VaultSession::previousVaultIsOneStepBack() {
    VaultSession session(FVaultPath);
    const QString previous = FVaultPath + QStringLiteral(".previous");
    QString error;
    QVERIFY(session.SaveDocument(Passphrase, "[]", error));
    QVERIFY2(!QFile::exists(previous), "a first save has nothing to step back to");
    const QByteArray first = ReadAll(FVaultPath);
    QVERIFY(session.SaveDocument(Passphrase, TwoEntries, error));
    QCOMPARE(ReadAll(previous), first);
    QCOMPARE(QFileInfo(previous).permissions(), QFileInfo(FVaultPath).permissions());

    // A failed save keeps both the vault and its step back as they were.
    const QByteArray second = ReadAll(FVaultPath);
    {
        FileSizeLimit limit(VaultMinFileSize);
        QVERIFY(limit.IsApplied());
        QVERIFY(!session.SaveDocument(Passphrase, "[]", error));
    }
    QCOMPARE(ReadAll(FVaultPath), second);
    QCOMPARE(ReadAll(previous), first);

    // A change of passphrase keeps nothing that opens with the old one.
    QVERIFY(
        session.SaveDocument(QStringLiteral("another passphrase"), TwoEntries, error, VaultSaveKind::NewPassphrase));
    QVERIFY(!QFile::exists(previous));
    QCOMPARE(QDir(FFolder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"vault.dat"});
}

void tst_VaultSession::stepBacksOfOtherComputersGo() {
    // What sync tools make of two computers' step backs, and a user's own copy beside them.
    const QStringList stepBackCopies{QStringLiteral("vault.dat.sync-conflict-20261215-220447-W623RPV.previous"),
                                     QStringLiteral("vault.dat (conflicted copy 2026-12-15 220447).previous")};
    const QString ownCopy = QStringLiteral("vault.dat.previous.backup");
    const auto placeCopies = [&] {
        for (const QString &name : stepBackCopies + QStringList{ownCopy})
            QVERIFY(WriteAll(FFolder->filePath(name), ReadAll(FVaultPath)));
    };
    VaultSession session(FVaultPath);
    QString error;
    QVERIFY(session.SaveDocument(Passphrase, "[]", error));
    placeCopies();
    QVERIFY(session.SaveDocument(Passphrase, TwoEntries, error));
    QCOMPARE(Listing(), (QStringList{"vault.dat", "vault.dat.previous", ownCopy}));

    // They may open with the old passphrase: a change of passphrase removes them first.
    placeCopies();
    QVERIFY(
        session.SaveDocument(QStringLiteral("another passphrase"), TwoEntries, error, VaultSaveKind::NewPassphrase));
    QCOMPARE(Listing(), (QStringList{"vault.dat", ownCopy}));
}

void tst_VaultSession::nothingToSaveWritesNothing_data() {
    QTest::addColumn<QByteArray>("stored"); // "missing", or the document on disk
    QTest::addColumn<bool>("rows");         // opened and saved as rows, or as a document
    QTest::addColumn<QString>("save");      // what is saved, and how
    QTest::addColumn<bool>("written");

    const QByteArray otherForm = " [ " + TwoEntries.mid(1, TwoEntries.size() - 2) + " ]\n";
    for (const bool rows : {true, false}) {
        const char *how = rows ? "rows" : "document";
        QTest::addRow("%s: unchanged", how) << TwoEntries << rows << "same" << false;
        QTest::addRow("%s: another document", how) << TwoEntries << rows << "other" << true;
        QTest::addRow("%s: a new passphrase", how) << TwoEntries << rows << "new passphrase" << true;
        QTest::addRow("%s: after adopting another program's file", how) << TwoEntries << rows << "adopted" << true;
        QTest::addRow("%s: a first save of an empty vault", how) << QByteArray("missing") << rows << "empty" << true;
    }
    // Rows compare in the program's own form: the same entries written otherwise are no change.
    QTest::newRow("rows: stored in another form") << otherForm << true << "same" << false;
    // A document is kept byte for byte: another form of it is a change.
    QTest::newRow("document: another form") << TwoEntries << false << "other form" << true;
}

void tst_VaultSession::nothingToSaveWritesNothing() {
    QFETCH(QByteArray, stored);
    QFETCH(bool, rows);
    QFETCH(QString, save);
    QFETCH(bool, written);

    QString error;
    const QString previous = FVaultPath + QStringLiteral(".previous");
    if (stored != "missing") {
        // Two saves, so that a step back exists that a needless save would spend.
        VaultSession writer(FVaultPath);
        QVERIFY(writer.SaveDocument(Passphrase, "[]", error));
        QVERIFY(writer.SaveDocument(Passphrase, stored, error));
        QVERIFY(QFile::exists(previous));
    }
    VaultSession session(FVaultPath);
    TEntryList entries;
    QByteArray document;
    if (stored != "missing")
        QVERIFY2(rows ? session.OpenEntries(Passphrase, entries, error)
                      : session.OpenDocument(Passphrase, document, error),
                 qPrintable(error));
    if (save == "other")
        document = "[]";
    else if (save == "other form")
        document = " " + stored;
    else if (save == "empty")
        document = "[]";
    else if (rows)
        document = EntriesToJson(entries);
    if (save == "adopted") {
        // Another program wrote the same entries; the user chose to replace its file.
        QVERIFY(SaveVaultBytes(FVaultPath, Passphrase, stored, error));
        session.AdoptDiskState();
    }
    QVERIFY(LoadEntriesFromJson(entries, document));

    struct stat before {};
    (void)stat(QFile::encodeName(FVaultPath).constData(), &before);
    const QByteArray vaultBefore = ReadAll(FVaultPath);
    const QByteArray previousBefore = ReadAll(previous);
    const VaultSaveKind kind = save == "new passphrase" ? VaultSaveKind::NewPassphrase : VaultSaveKind::Update;
    const bool saved = rows ? session.SaveEntries(Passphrase, entries, error, kind)
                            : session.SaveDocument(Passphrase, document, error, kind);
    QVERIFY2(saved, qPrintable(error));

    struct stat after {};
    QCOMPARE(stat(QFile::encodeName(FVaultPath).constData(), &after), 0);
    const bool replaced = before.st_ino != after.st_ino || ReadAll(FVaultPath) != vaultBefore;
    QCOMPARE(replaced, written);
    if (!written) {
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        QCOMPARE(ReadAll(previous), previousBefore);
        // Nothing written is still nothing changed: the next save needs no question.
        QVERIFY(!session.ChangedOnDisk());
    }
}

void tst_VaultSession::passphraseChangeLeavesNothingUnderTheOldOne_data() {
    QTest::addColumn<int>("killedAtSync"); // the change's fsync call that kills it; 0: none
    QTest::addColumn<bool>("changed");     // whether the vault is under the new passphrase afterwards
    QTest::newRow("change runs to the end") << 0 << true;
    // Its first sync is the folder's, after the removals.
    QTest::newRow("change killed at its first sync") << 1 << false;
    QTest::newRow("change killed once its temporary file is written") << 2 << false;
    QTest::newRow("change killed between its rename and the clean-up") << 3 << true;
}

void tst_VaultSession::passphraseChangeLeavesNothingUnderTheOldOne() {
    QFETCH(int, killedAtSync);
    QFETCH(bool, changed);
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        QSKIP("needs strace to kill a save at a chosen system call");
    const QString newPassphrase = QStringLiteral("another passphrase");
    QString error;
    VaultSession session(FVaultPath);
    QVERIFY(session.SaveDocument(Passphrase, "[]", error));
    QVERIFY(session.SaveDocument(Passphrase, TwoEntries, error));
    // A save killed at its first sync, once its temporary file is written: a whole vault
    // under the old passphrase stays beside the vault, and so does the step back's link.
    const auto opensWith = [](const QString &path, const QString &passphrase) {
        QByteArray document;
        QString reason;
        return LoadVaultBytes(path, passphrase, document, reason);
    };
    QCOMPARE(RunSaveChild(KilledAtSync(1), {Passphrase}), QStringLiteral("killed"));
    QStringList leftovers = Listing().filter(QStringLiteral(".keyhaven-save-"));
    QCOMPARE(leftovers.size(), 2);
    for (const QString &leftover : leftovers)
        QVERIFY2(opensWith(FFolder->filePath(leftover), Passphrase), qPrintable(leftover));
    QVERIFY(Listing().contains(QStringLiteral("vault.dat.previous")));

    QCOMPARE(RunSaveChild(killedAtSync > 0 ? KilledAtSync(killedAtSync) : QStringList(), {Passphrase, newPassphrase}),
             killedAtSync > 0 ? QStringLiteral("killed") : QStringLiteral("saved"));
    for (const QString &name : Listing()) {
        const QString path = FFolder->filePath(name);
        if (name == QStringLiteral("vault.dat"))
            QVERIFY(opensWith(path, changed ? newPassphrase : Passphrase));
        else
            QVERIFY2(!opensWith(path, Passphrase), qPrintable(name + QStringLiteral(" opens with the old passphrase")));
    }
    if (killedAtSync == 0)
        QCOMPARE(Listing(), QStringList{"vault.dat"});
}

void tst_VaultSession::leftoverThatStaysStopsTheChange() {
    if (geteuid() != 0)
        QSKIP("needs root to run the change as another user");
    // In a sticky folder only a file's owner removes it: an ordinary user owns the vault
    // and may replace it, but cannot remove root's leftover.
    QString error;
    VaultSession session(FVaultPath);
    QVERIFY(session.SaveDocument(Passphrase, TwoEntries, error));
    const QByteArray vault = QFile::encodeName(FVaultPath);
    QCOMPARE(chown(vault.constData(), 65534, 65534), 0);
    QCOMPARE(chmod(QFile::encodeName(FFolder->path()).constData(), 01777), 0);
    const QString leftover = FFolder->filePath(QStringLiteral(".vault.dat.keyhaven-save-Ab3dE9"));
    const QByteArray before = ReadAll(FVaultPath);
    QVERIFY(WriteAll(leftover, before));

    const QStringList asNobody{QStringLiteral("setpriv"), "--reuid=65534", "--regid=65534", "--clear-groups"};
    QCOMPARE(RunSaveChild(asNobody, {Passphrase, QStringLiteral("another passphrase")}),
             QStringLiteral("refused: Cannot remove \"%1\", left by an interrupted save: Operation not permitted")
                 .arg(leftover));
    QCOMPARE(ReadAll(FVaultPath), before);
    QCOMPARE(ReadAll(leftover), before);
    // The same user saves there without a change of passphrase: a leftover may stay then.
    QCOMPARE(RunSaveChild(asNobody, {Passphrase}), QStringLiteral("saved"));
}

QTEST_GUILESS_MAIN(tst_VaultSession)
#include "tst_VaultSession.moc"
