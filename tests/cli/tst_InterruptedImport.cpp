// keyhaven-vault import that fails or dies part-way: a file-size limit (a full disk) with
// documents below and above 16 KiB, and SIGKILL at random moments. The vault always
// opens with the old or the new document, and the next successful save leaves no
// temporary copy behind. KEYHAVEN_KILL_COUNT sets the number of kills for a long
// campaign (scripts/kill-campaign.sh).
#include "uVaultStore.h"

#include "TestFiles.h"
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

namespace {

const QString Passphrase = QStringLiteral("correct horse battery");
// Once for opening the vault; a second line for a command that asks again is harmless.
const QByteArray PassphraseInput = Passphrase.toUtf8() + '\n' + Passphrase.toUtf8() + '\n';
constexpr int DefaultKills = 200;
constexpr int KillsPerRound = 25; // between two imports that run to the end

// An entry document of count entries in the form the program writes, about 110 bytes each.
QByteArray NumberedDocument(int count) {
    QByteArrayList entries;
    for (int index = 1; index <= count; ++index) {
        const QByteArray number = QByteArray::number(index).rightJustified(4, '0');
        entries << "{\"Name\":\"site" + number + "\",\"Login\":\"login" + number + "\",\"Password\":\"" +
                       QByteArray(32, 'p') + number + "\",\"UpdatedAt\":\"2024-05-01 13:05:09\"}";
    }
    return "[" + entries.join(',') + "]";
}

// Starts the import and hands it its passphrase at once, so that it runs on its own
// while this process waits without an event loop. The vault holds entries, which the
// import replaces.
bool StartImport(QProcess &process, const QString &vault, const QString &document) {
    process.start(QStringLiteral(KEYHAVEN_VAULT_EXE), {"import", "--replace", vault, document});
    if (!process.waitForStarted())
        return false;
    process.write(PassphraseInput);
    const bool written = process.waitForBytesWritten();
    process.closeWriteChannel();
    return written;
}

} // namespace

class tst_InterruptedImport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void sizeLimitLeavesVaultIntact_data();
    void sizeLimitLeavesVaultIntact();
    void killedImportLeavesOldOrNewVault();

private:
    // The folder's entries, without the lock file a killed program may leave.
    [[nodiscard]] QStringList Listing() const;
    [[nodiscard]] qsizetype SaveLeftovers() const;
    // Imports document to the end; the time it took, or -1 when it failed.
    qint64 Import(const QString &document) const;
    [[nodiscard]] QString StoredDocument() const;

    std::unique_ptr<QTemporaryDir> FDir;
    QString FVault;
};

void tst_InterruptedImport::init() {
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    FVault = FDir->filePath(QStringLiteral("vault.dat"));
    QString error;
    QVERIFY2(SaveVaultBytes(FVault, Passphrase, NumberedDocument(3), error), qPrintable(error));
}

QStringList tst_InterruptedImport::Listing() const {
    QStringList names =
        QDir(FDir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(QStringLiteral("vault.dat.lock"));
    return names;
}

qsizetype tst_InterruptedImport::SaveLeftovers() const {
    const QStringList names = Listing();
    return std::count_if(names.begin(), names.end(),
                         [](const QString &name) { return name.contains(QStringLiteral(".keyhaven-save-")); });
}

qint64 tst_InterruptedImport::Import(const QString &document) const {
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    StartImport(process, FVault, document);
    const bool succeeded =
        process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return succeeded ? clock.elapsed() : -1;
}

QString tst_InterruptedImport::StoredDocument() const {
    QByteArray document;
    QString error;
    return LoadVaultBytes(FVault, Passphrase, document, error) ? QString::fromUtf8(document)
                                                               : QStringLiteral("error: ") + error;
}

void tst_InterruptedImport::sizeLimitLeavesVaultIntact_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<int>("limit"); // bytes any file of the import may reach

    // Below 16 KiB a buffering writer writes nothing before its final commit; above, it
    // writes part of the file first. Either way the limit lies inside the new vault.
    QTest::newRow("document below 16 KiB") << NumberedDocument(70) << 3 * 1024;
    QTest::newRow("document above 16 KiB") << NumberedDocument(400) << 24 * 1024;
}

void tst_InterruptedImport::sizeLimitLeavesVaultIntact() {
    QFETCH(QByteArray, document);
    QFETCH(int, limit);
    QVERIFY(document.size() > limit);
    const QString documentPath = FDir->filePath(QStringLiteral("entries.json"));
    QVERIFY(WriteAll(documentPath, document));
    const QByteArray before = ReadAll(FVault);

    QProcess process;
    process.setChildProcessModifier([limit] {
        // The default disposition: the program itself must turn a write past the limit
        // into a failure rather than its end.
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit fileSize{rlim_t(limit), rlim_t(limit)};
        setrlimit(RLIMIT_FSIZE, &fileSize);
    });
    QVERIFY(StartImport(process, FVault, documentPath));
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             QStringLiteral("Cannot write file \"%1\": File too large\n").arg(FVault));
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(ReadAll(FVault), before);
    QCOMPARE(Listing(), (QStringList{"entries.json", "vault.dat"}));

    // Without the limit the same import goes through.
    QVERIFY(Import(documentPath) >= 0);
    QCOMPARE(StoredDocument().toLatin1(), document);
}

void tst_InterruptedImport::killedImportLeavesOldOrNewVault() {
    const int kills = qEnvironmentVariableIsSet("KEYHAVEN_KILL_COUNT")
                          ? qEnvironmentVariableIntValue("KEYHAVEN_KILL_COUNT")
                          : DefaultKills;
    // Two documents of different sizes, imported in turn.
    const QByteArray documents[2] = {NumberedDocument(5), NumberedDocument(600)};
    const QString documentPaths[2] = {FDir->filePath(QStringLiteral("a.json")),
                                      FDir->filePath(QStringLiteral("b.json"))};
    for (int i = 0; i < 2; ++i)
        QVERIFY(WriteAll(documentPaths[i], documents[i]));
    // Every save keeps the vault it replaced as the step back.
    const QStringList cleanListing{"a.json", "b.json", "vault.dat", "vault.dat.previous"};

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    const QByteArray context = "seed " + QByteArray::number(seed);
    int stored = 0;
    QList<qint64> recentTimes;
    int killed = 0;
    int attempts = 0;
    int keptOld = 0;
    int leftovers = 0;
    while (killed < kills) {
        // Each round starts with an import to the end: a successful save, which leaves no
        // temporary file, and a measure of how long one import takes at the moment.
        stored = 1 - stored;
        const QByteArray replaced = ReadAll(FVault);
        const qint64 time = Import(documentPaths[stored]);
        QVERIFY(time >= 0);
        QCOMPARE(Listing(), cleanListing);
        QCOMPARE(ReadAll(FVault + QStringLiteral(".previous")), replaced);
        recentTimes.append(time);
        if (recentTimes.size() > 3)
            recentTimes.removeFirst();
        QList<qint64> sorted = recentTimes;
        std::sort(sorted.begin(), sorted.end());
        // The kills fall anywhere within that time and a little after it.
        const qint64 killWindow = std::max<qint64>(sorted[sorted.size() / 2], 1) * 1200; // microseconds

        for (int shot = 0; shot < KillsPerRound && killed < kills; ++shot) {
            QVERIFY2(++attempts <= 3 * kills, "the imports end before the kill");
            const int next = 1 - stored;
            const QByteArray before = ReadAll(FVault);
            const qsizetype leftoversBefore = SaveLeftovers();
            QProcess process;
            QVERIFY(StartImport(process, FVault, documentPaths[next]));
            QThread::usleep(random.bounded(killWindow));
            process.kill();
            QVERIFY(process.waitForFinished(60000));

            if (process.exitStatus() == QProcess::NormalExit) {
                // Done before the kill: a successful save too.
                QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
                QVERIFY2(Listing() == cleanListing, qPrintable(Listing().join(' ')));
                stored = next;
                continue;
            }
            ++killed;
            if (ReadAll(FVault) == before) {
                ++keptOld;
            } else {
                QVERIFY2(StoredDocument().toLatin1() == documents[next], context.constData());
                stored = next;
            }
            if (SaveLeftovers() > leftoversBefore)
                ++leftovers;
            if (killed % 1000 == 0) // a sign of life in a long campaign
                qInfo("%d kills", killed);
        }
    }
    // Kills fell before the save and inside it or after it: the campaign covered the save.
    QVERIFY2(keptOld > 0 && (keptOld < killed || leftovers > 0), context.constData());

    // The next successful save removes whatever temporary file a kill left.
    QVERIFY(Import(documentPaths[1 - stored]) >= 0);
    QCOMPARE(StoredDocument().toLatin1(), documents[1 - stored]);
    QCOMPARE(Listing(), cleanListing);
    qInfo("%d kills in %d imports (%s), one import about %lld ms: the old vault kept %d times, the new one "
          "in place %d times, a temporary file left %d times",
          killed, attempts, context.constData(), recentTimes.last(), keptOld, killed - keptOld, leftovers);
}

QTEST_GUILESS_MAIN(tst_InterruptedImport)
#include "tst_InterruptedImport.moc"
