// The real keyhaven program on an X display, driven with xdotool: a first run that
// chooses a passphrase and locks, a start that opens an existing vault, and a wrong
// passphrase that ends the program without a window. Each case runs the program from a
// folder of its own, started from another working directory.
#include "../support/TestFiles.h"
#include "ToolbarLayout.h"
#include "XdoDriver.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

const QString Passphrase = QStringLiteral("correct horse 1");
const QByteArray OneEntry = R"([{"Name":"mail","Login":"ann","Password":"pw1","UpdatedAt":"2026-01-02 03:04:05"}])";
constexpr int WindowTimeoutMs = 15'000;

// Runs keyhaven-vault with the passphrase on standard input; its standard output, or
// nothing when it failed.
std::optional<QByteArray> RunVaultTool(const QStringList &arguments) {
    QProcess tool;
    tool.start(QStringLiteral(KEYHAVEN_VAULT_EXE), arguments);
    // A new vault's passphrase may be asked for twice; further lines are not read.
    tool.write((Passphrase + QLatin1Char('\n') + Passphrase + QLatin1Char('\n')).toUtf8());
    tool.closeWriteChannel();
    if (!tool.waitForFinished(WindowTimeoutMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput();
}

} // namespace

class tst_EndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void firstRunChoosesPassphraseAndLocks();
    void existingVaultOpensAndLocks();
    void wrongPassphraseEndsWithoutWindow();
    void cleanup();

private:
    [[nodiscard]] QString VaultPath() const;
    // Puts the vault of an earlier run into the program's folder.
    [[nodiscard]] bool UseFixtureVault();
    void StartProgram();
    // Answers the next prompt or message of the program.
    void Answer(const QString &text);
    [[nodiscard]] qulonglong WaitForMainWindow();
    void ClickLock(qulonglong mainWindow);
    void ExpectProgramEnded();

    QTemporaryDir FFixtureDir;
    std::unique_ptr<QTemporaryDir> FAppDir;
    QProcess FProgram;
    QString FTitle;
    QList<qulonglong> FSeenWindows;
};

void tst_EndToEnd::initTestCase() {
    // The vault of an earlier run, written by the program's own command-line companion.
    QVERIFY(FFixtureDir.isValid());
    const QString document = FFixtureDir.filePath(QStringLiteral("entries.json"));
    QVERIFY(WriteAll(document, OneEntry));
    QVERIFY(RunVaultTool({QStringLiteral("import"), FFixtureDir.filePath(QStringLiteral("vault.dat")), document}));

    RegisterThemeFonts();
    QVERIFY(TryLoadCatalog(QStringLiteral(KEYHAVEN_CATALOG)));
    SetCurrentLanguage(QStringLiteral("en"));
    FTitle = Translate(QStringLiteral("appTitle"));
}

// A folder holding the program and its catalog, and nothing of an earlier case.
void tst_EndToEnd::init() {
    FAppDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FAppDir->isValid());
    QVERIFY(QFile::copy(QStringLiteral(KEYHAVEN_EXE), FAppDir->filePath(QStringLiteral("keyhaven"))));
    QVERIFY(QFile::copy(QStringLiteral(KEYHAVEN_CATALOG), FAppDir->filePath(QStringLiteral("languages.json"))));
}

QString tst_EndToEnd::VaultPath() const {
    return FAppDir->filePath(QStringLiteral("vault.dat"));
}

bool tst_EndToEnd::UseFixtureVault() {
    return QFile::copy(FFixtureDir.filePath(QStringLiteral("vault.dat")), VaultPath());
}

void tst_EndToEnd::StartProgram() {
    // A new X client may be given the window ids of one that has gone.
    FSeenWindows.clear();
    FProgram.setWorkingDirectory(QDir::rootPath());
    FProgram.start(FAppDir->filePath(QStringLiteral("keyhaven")), {});
    QVERIFY2(FProgram.waitForStarted(), qPrintable(FProgram.errorString()));
}

void tst_EndToEnd::Answer(const QString &text) {
    const qulonglong dialog = XdoDriver::WaitForNewWindow(FTitle, FSeenWindows, WindowTimeoutMs);
    QVERIFY2(dialog != 0, "no dialog appeared");
    FSeenWindows << dialog;
    QVERIFY2(XdoDriver::Geometry(dialog).width() < 900, "the main window appeared instead of a dialog");
    XdoDriver::TypeAndEnter(dialog, text);
}

qulonglong tst_EndToEnd::WaitForMainWindow() {
    const qulonglong window = XdoDriver::WaitForNewWindow(FTitle, FSeenWindows, WindowTimeoutMs);
    FSeenWindows << window;
    return window;
}

void tst_EndToEnd::ClickLock(qulonglong mainWindow) {
    const QRect window = XdoDriver::Geometry(mainWindow);
    QVERIFY(window.width() >= 900);
    // Without a logo the card fills the window but for a 16-pixel margin.
    const QRect card(16, 16, window.width() - 32, window.height() - 32);
    const QStringList captions{QStringLiteral("   ") + Translate(QStringLiteral("about")),
                               QStringLiteral("   ") + Translate(QStringLiteral("lock"))};
    XdoDriver::ClickAt(window.topLeft() + ToolbarButtonBounds(card, captions).at(1).center());
}

void tst_EndToEnd::ExpectProgramEnded() {
    QVERIFY2(FProgram.waitForFinished(WindowTimeoutMs), "the program did not end");
    QCOMPARE(FProgram.exitStatus(), QProcess::NormalExit);
    QCOMPARE(FProgram.exitCode(), 0);
}

void tst_EndToEnd::firstRunChoosesPassphraseAndLocks() {
    StartProgram();
    Answer(Passphrase);
    Answer(Passphrase);
    const qulonglong mainWindow = WaitForMainWindow();
    QVERIFY2(mainWindow != 0, "the main window did not appear");
    QVERIFY2(!QFile::exists(VaultPath()), "a first run writes nothing by itself");
    ClickLock(mainWindow);
    ExpectProgramEnded();

    QCOMPARE(RunVaultTool({QStringLiteral("export"), VaultPath()}).value_or("(failed)"), QByteArray("[]"));
    QVERIFY(QFile::exists(FAppDir->filePath(QStringLiteral("settings.ini"))));
}

void tst_EndToEnd::existingVaultOpensAndLocks() {
    QVERIFY(UseFixtureVault());
    StartProgram();
    Answer(Passphrase);
    const qulonglong mainWindow = WaitForMainWindow();
    QVERIFY2(mainWindow != 0, "the main window did not appear");
    ClickLock(mainWindow);
    ExpectProgramEnded();
    // Lock wrote back what the vault held.
    QCOMPARE(RunVaultTool({QStringLiteral("export"), VaultPath()}).value_or("(failed)"), OneEntry);
}

void tst_EndToEnd::wrongPassphraseEndsWithoutWindow() {
    QVERIFY(UseFixtureVault());
    const QByteArray before = ReadAll(VaultPath());
    StartProgram();
    Answer(QStringLiteral("wrong passphrase"));
    Answer(QString()); // the refusal message
    ExpectProgramEnded();
    for (qulonglong window : XdoDriver::VisibleWindows(FTitle))
        QVERIFY2(FSeenWindows.contains(window), "a window was shown after a wrong passphrase");
    QCOMPARE(ReadAll(VaultPath()), before);
}

void tst_EndToEnd::cleanup() {
    if (FProgram.state() != QProcess::NotRunning) {
        FProgram.kill();
        FProgram.waitForFinished();
    }
}

QTEST_MAIN(tst_EndToEnd)
#include "tst_EndToEnd.moc"
