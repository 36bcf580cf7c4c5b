// The real keyhaven program on an X display, driven with xdotool: a first run that
// chooses a passphrase and locks, a start that opens an existing vault, and a wrong
// passphrase that ends the program without a window. Each case runs the program from a
// folder of its own, started from another working directory. Further, an installed copy
// in a read-only folder, started by an ordinary user or by root, keeps its vault in that
// user's folder; a data folder that cannot be made ends the program before any prompt; the
// window's own frame moves, resizes, maximizes and closes it; a language picked with the mouse
// stays; entries typed into the grid, sorted by a header click and saved come back in
// that order; a password selected in the grid's editor is offered to other programs
// with the hint that keeps it out of clipboard histories; and, with the Orca screen reader
// listening (with_orca.sh), a walk by keyboard alone is spoken as a blind user needs it.
#include "../support/TestFiles.h"
#include "../ui/window/DesignedLayout.h"
#include "DataFolder.h"
#include "LanguageChoice.h"
#include "OrcaLog.h"
#include "ScreenTargets.h"
#include "VaultLock.h"
#include "XdoDriver.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Passphrase = QStringLiteral("correct horse 1");
const QByteArray OneEntry = R"([{"Name":"mail","Login":"ann","Password":"pw1","UpdatedAt":"2026-01-02 03:04:05"}])";
constexpr int WindowTimeoutMs = 15'000;
constexpr uid_t OrdinaryUser = 65534;

// Runs keyhaven-vault with the passphrase on standard input; its standard output, or
// nothing when it failed.
std::optional<QByteArray> RunVaultTool(const QStringList &arguments, const QString &passphrase = Passphrase) {
    QProcess tool;
    tool.start(QStringLiteral(KEYHAVEN_VAULT_EXE), arguments);
    // A new vault's passphrase may be asked for twice; further lines are not read.
    tool.write((passphrase + QLatin1Char('\n') + passphrase + QLatin1Char('\n')).toUtf8());
    tool.closeWriteChannel();
    if (!tool.waitForFinished(WindowTimeoutMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput();
}

int ModeBits(const QString &path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

bool GiveToOrdinaryUser(const QString &path) {
    return ::chown(QFile::encodeName(path).constData(), OrdinaryUser, OrdinaryUser) == 0;
}

// A home folder of the ordinary user's own, with the display's key in it.
bool PrepareHome(const QString &home, QProcessEnvironment &environment) {
    const QString runtime = QDir(home).filePath(QStringLiteral(".runtime"));
    if (!GiveToOrdinaryUser(home) || !QDir(home).mkdir(QStringLiteral(".runtime")) || !GiveToOrdinaryUser(runtime) ||
        !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "KEYHAVEN_DATA_DIR", "DESTDIR"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    const QString displayKey = environment.value(QStringLiteral("XAUTHORITY"));
    if (displayKey.isEmpty())
        return true;
    const QString ownKey = QDir(home).filePath(QStringLiteral(".Xauthority"));
    environment.insert(QStringLiteral("XAUTHORITY"), ownKey);
    return QFile::copy(displayKey, ownKey) && GiveToOrdinaryUser(ownKey);
}

// The centre of a caption button of a window this wide, counted from the right: 0 Close,
// 1 Maximize, 2 Minimize.
QPoint CaptionButtonCentre(int windowWidth, int indexFromRight) {
    using namespace DesignedLayout;
    const QSize button = CaptionButtonSize;
    return {windowWidth - CaptionButtonInset - indexFromRight * button.width() - button.width() / 2,
            CaptionButtonInset + button.height() / 2};
}

// Looks at the window until find sees its target there, and returns it: the window may
// be mapped a moment before it is painted. Ends the run when the target never shows.
template <typename Find> auto SeenOnScreen(qulonglong mainWindow, Find find, const char *what) {
    QDeadlineTimer deadline(WindowTimeoutMs);
    for (;;) {
        const auto target = find(ScreenTargets::GrabWindowArea(XdoDriver::Geometry(mainWindow)));
        if (target)
            return *target;
        if (deadline.hasExpired())
            qFatal("%s is not on the screen", what);
        QTest::qWait(50);
    }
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
    void refusedStartEndsWithItsStatus_data();
    void refusedStartEndsWithItsStatus();
    void shortcutsWorkWithoutAClick();
    void desktopEntryNamesTheWindowClass();
    void installedCopyKeepsVaultInUsersFolder_data();
    void installedCopyKeepsVaultInUsersFolder();
    void dataFolderThatCannotBeMadeEndsBeforePrompt();
    void frameMovesResizesMaximizesAndCloses();
    void languagePickedWithTheMouseStays();
    void entriesTypedAndSortedComeBackInOrder();
    void passwordSelectedInTheEditorCarriesTheHint();
    void closingWithChangesAsksFirst();
    void pointerOverTheTableStillLocks();
    void keyboardAloneAddsSavesAndLocks();
    void screenReaderReadsNamesNeverPasswords();
    void orcaSpeaksWhatHasTheFocusNeverAPassword();
    void cleanup();

private:
    [[nodiscard]] QString VaultPath() const;
    // Puts the vault of an earlier run into the program's folder.
    [[nodiscard]] bool UseFixtureVault();
    void StartProgram();
    void StartCommand(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment);
    // Answers the next prompt or message of the program.
    void Answer(const QString &text);
    // Answers the next question of the program with keys.
    void AnswerWithKeys(const QStringList &keyNames);
    [[nodiscard]] qulonglong WaitForMainWindow();
    // Answers the passphrase prompts (two on a first run, one later) and waits for the
    // main window; 0 when it did not appear.
    [[nodiscard]] qulonglong PassPassphrasePrompts(int prompts);
    void ClickLock(qulonglong mainWindow);
    [[nodiscard]] QRect ToolbarButton(qulonglong mainWindow, int indexRightToLeft) const;
    [[nodiscard]] QPoint GridCell(qulonglong mainWindow, int col, int row) const;
    // Picks the item of the language list at its place in the selector's order, by the mouse.
    void PickLanguageWithTheMouse(qulonglong mainWindow, const QString &code);
    void ExpectProgramEnded(int exitCode = 0);
    [[nodiscard]] QByteArray ReadSettings() const;
    // What the screen-reader script prints for arguments (see screen_reader.py).
    [[nodiscard]] static QString ScreenReader(const QStringList &arguments);
    // The vault's entries in their stored order, each as "Site/Login/Password".
    [[nodiscard]] QStringList SavedRows(const QString &passphrase = Passphrase) const;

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
    StartCommand(FAppDir->filePath(QStringLiteral("keyhaven")), {},
                 QProcessEnvironment(QProcessEnvironment::InheritFromParent));
}

void tst_EndToEnd::StartCommand(const QString &program, const QStringList &arguments,
                                const QProcessEnvironment &environment) {
    // A new X client may be given the window ids of one that has gone.
    FSeenWindows.clear();
    FProgram.setWorkingDirectory(QDir::rootPath());
    FProgram.setProcessEnvironment(environment);
    FProgram.start(program, arguments);
    QVERIFY2(FProgram.waitForStarted(), qPrintable(FProgram.errorString()));
}

void tst_EndToEnd::Answer(const QString &text) {
    const qulonglong dialog = XdoDriver::WaitForNewWindow(FTitle, FSeenWindows, WindowTimeoutMs);
    QVERIFY2(dialog != 0, "no dialog appeared");
    FSeenWindows << dialog;
    QVERIFY2(XdoDriver::Geometry(dialog).width() < 900, "the main window appeared instead of a dialog");
    XdoDriver::TypeAndEnter(dialog, text);
}

void tst_EndToEnd::AnswerWithKeys(const QStringList &keyNames) {
    const qulonglong dialog = XdoDriver::WaitForNewWindow(FTitle, FSeenWindows, WindowTimeoutMs);
    QVERIFY2(dialog != 0, "no question appeared");
    FSeenWindows << dialog;
    XdoDriver::PressKeysIn(dialog, keyNames);
}

qulonglong tst_EndToEnd::PassPassphrasePrompts(int prompts) {
    for (int prompt = 0; prompt < prompts; ++prompt)
        Answer(Passphrase);
    return WaitForMainWindow();
}

qulonglong tst_EndToEnd::WaitForMainWindow() {
    const qulonglong window = XdoDriver::WaitForNewWindow(FTitle, FSeenWindows, WindowTimeoutMs);
    FSeenWindows << window;
    return window;
}

// A toolbar button's pill in the window (0 About, 1 Lock, ... 4 Save), as the screen shows it.
QRect tst_EndToEnd::ToolbarButton(qulonglong mainWindow, int indexRightToLeft) const {
    return SeenOnScreen(
        mainWindow,
        [indexRightToLeft](const QImage &window) -> std::optional<QRect> {
            const QList<QRect> pills = ScreenTargets::ToolbarPills(window);
            if (pills.size() <= indexRightToLeft)
                return std::nullopt;
            return pills.at(indexRightToLeft);
        },
        "the toolbar");
}

// The centre of a grid cell on the screen, in the grid found below the toolbar.
QPoint tst_EndToEnd::GridCell(qulonglong mainWindow, int col, int row) const {
    const int belowToolbar = ToolbarButton(mainWindow, 0).bottom() + 1;
    const ScreenTargets::TGridArea grid = SeenOnScreen(
        mainWindow, [belowToolbar](const QImage &window) { return ScreenTargets::EntryGrid(window, belowToolbar); },
        "the entry grid");
    return XdoDriver::Geometry(mainWindow).topLeft() + grid.CellCentre(col, row);
}

void tst_EndToEnd::PickLanguageWithTheMouse(qulonglong mainWindow, const QString &code) {
    const QRect window = XdoDriver::Geometry(mainWindow);
    const QRect box = SeenOnScreen(mainWindow, &ScreenTargets::LanguageBox, "the language box");
    const QImage closed = ScreenTargets::GrabWindowArea(window);
    XdoDriver::ClickAt(window.topLeft() + box.center());
    // The list opens with the program's language lit (this test keeps its own in step); the
    // others follow in the selector's order, one item height apart.
    const QRect lit = SeenOnScreen(
        mainWindow, [&closed, box](const QImage &open) { return ScreenTargets::LitDropDownItem(closed, open, box); },
        "the language list");
    const qsizetype steps = LanguageCodes().indexOf(code) - LanguageCodes().indexOf(CurrentLanguage());
    XdoDriver::ClickAt(window.topLeft() + lit.center() + QPoint(0, int(steps) * lit.height()));
}

void tst_EndToEnd::ClickLock(qulonglong mainWindow) {
    const QRect window = XdoDriver::Geometry(mainWindow);
    QVERIFY(window.width() >= 900);
    XdoDriver::ClickAt(window.topLeft() + ToolbarButton(mainWindow, 1).center());
}

void tst_EndToEnd::ExpectProgramEnded(int exitCode) {
    // A wait that ran the event loop may have seen the end already.
    QVERIFY2(FProgram.state() == QProcess::NotRunning || FProgram.waitForFinished(WindowTimeoutMs),
             "the program did not end");
    QCOMPARE(FProgram.exitStatus(), QProcess::NormalExit);
    QCOMPARE(FProgram.exitCode(), exitCode);
}

QStringList tst_EndToEnd::SavedRows(const QString &passphrase) const {
    QStringList rows;
    const QJsonArray entries =
        QJsonDocument::fromJson(
            RunVaultTool({QStringLiteral("export"), VaultPath()}, passphrase).value_or(QByteArray()))
            .array();
    for (const QJsonValue &entry : entries)
        rows << entry[QLatin1String("Name")].toString() + QLatin1Char('/') + entry[QLatin1String("Login")].toString() +
                    QLatin1Char('/') + entry[QLatin1String("Password")].toString();
    return rows;
}

void tst_EndToEnd::firstRunChoosesPassphraseAndLocks() {
    StartProgram();
    const qulonglong mainWindow = PassPassphrasePrompts(2);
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
    const qulonglong mainWindow = PassPassphrasePrompts(1);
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
    ExpectProgramEnded(1);
    for (qulonglong window : XdoDriver::VisibleWindows(FTitle))
        QVERIFY2(FSeenWindows.contains(window), "a window was shown after a wrong passphrase");
    QCOMPARE(ReadAll(VaultPath()), before);
}

void tst_EndToEnd::refusedStartEndsWithItsStatus_data() {
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("prompt cancelled") << "cancel" << 3;
    QTest::newRow("vault held by another program") << "in use" << 4;
    QTest::newRow("damaged vault") << "damaged" << 1;
}

void tst_EndToEnd::refusedStartEndsWithItsStatus() {
    QFETCH(QString, refusal);
    QFETCH(int, exitCode);
    QVERIFY(UseFixtureVault());
    std::optional<VaultLock> otherProgram;
    if (refusal == "in use") {
        otherProgram.emplace(VaultPath());
        QCOMPARE(otherProgram->Acquire(), VaultLock::Outcome::Held);
    } else if (refusal == "damaged") {
        QVERIFY(WriteAll(VaultPath(), ReadAll(VaultPath()).chopped(1)));
    }
    StartProgram();
    if (refusal == "cancel") {
        const qulonglong prompt = XdoDriver::WaitForNewWindow(FTitle, FSeenWindows, WindowTimeoutMs);
        QVERIFY2(prompt != 0, "no prompt appeared");
        XdoDriver::PressKeysIn(prompt, {QStringLiteral("Escape")});
    } else if (refusal == "in use") {
        Answer(QString()); // the message naming the lock
    } else {
        Answer(Passphrase);
        Answer(QString()); // the message naming the damage
    }
    ExpectProgramEnded(exitCode);
}

void tst_EndToEnd::shortcutsWorkWithoutAClick() {
    QVERIFY(UseFixtureVault());
    StartProgram();
    const qulonglong mainWindow = PassPassphrasePrompts(1);
    QVERIFY2(mainWindow != 0, "the main window did not appear");
    // Keys go wherever the display's keyboard focus is, which no click or tool moves here:
    // the window has it after the prompt, About after F1, the window again after Escape.
    XdoDriver::PressKey(QStringLiteral("F1"));
    const QString aboutTitle = Translate(QStringLiteral("aboutTitle"));
    const qulonglong about = XdoDriver::WaitForNewWindow(aboutTitle, {}, WindowTimeoutMs);
    QVERIFY2(about != 0, "F1 did not reach the window after the passphrase prompt");
    XdoDriver::PressKey(QStringLiteral("Escape"));
    QTRY_VERIFY_WITH_TIMEOUT(XdoDriver::VisibleWindows(aboutTitle).isEmpty(), WindowTimeoutMs);
    XdoDriver::PressKey(QStringLiteral("ctrl+l"));
    ExpectProgramEnded();
}

void tst_EndToEnd::desktopEntryNamesTheWindowClass() {
    const QByteArray entry = ReadAll(QStringLiteral(KEYHAVEN_DESKTOP_ENTRY));
    const qsizetype key = entry.indexOf("\nStartupWMClass=");
    QVERIFY2(key >= 0, "the desktop entry has no StartupWMClass");
    const qsizetype start = key + qstrlen("\nStartupWMClass=");
    const QString windowClass = QString::fromUtf8(entry.mid(start, entry.indexOf('\n', start) - start));
    QVERIFY(UseFixtureVault());
    StartProgram();
    const qulonglong mainWindow = PassPassphrasePrompts(1);
    QVERIFY2(mainWindow != 0, "the main window did not appear");
    // Desktops group a window with the launcher whose StartupWMClass is the window's class.
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--class"), QLatin1Char('^') + windowClass + u'$'});
    QVERIFY(search.waitForFinished(WindowTimeoutMs));
    QVERIFY2(search.readAllStandardOutput().split('\n').contains(QByteArray::number(mainWindow)),
             qPrintable(windowClass));
    ClickLock(mainWindow);
    ExpectProgramEnded();
}

void tst_EndToEnd::installedCopyKeepsVaultInUsersFolder_data() {
    QTest::addColumn<bool>("asRoot");
    QTest::newRow("ordinary user") << false;
    // Root may create files in the program's folder; the installed marker keeps it out.
    QTest::newRow("root") << true;
}

void tst_EndToEnd::installedCopyKeepsVaultInUsersFolder() {
    QFETCH(bool, asRoot);
    if (::geteuid() != 0)
        QSKIP("making the installed copy root's and starting it as another user needs root");
    QTemporaryDir prefix;
    QTemporaryDir home;
    QVERIFY(prefix.isValid() && home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QVERIFY(PrepareHome(home.path(), environment));

    QProcess install;
    install.setProcessEnvironment(environment); // without DESTDIR
    install.start(QStringLiteral(KEYHAVEN_CMAKE), {QStringLiteral("--install"), QStringLiteral(KEYHAVEN_BUILD_DIR),
                                                   QStringLiteral("--prefix"), prefix.path()});
    QVERIFY(install.waitForFinished(60'000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
    // Root's, as a package's files are, and read-only for everyone.
    QProcess readOnly;
    readOnly.start(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a-w,a+rX"), prefix.path()});
    QVERIFY(readOnly.waitForFinished() && readOnly.exitCode() == 0);
    QVERIFY(QFile::exists(
        QDir(prefix.path()).filePath(QStringLiteral("lib/keyhaven/") + QLatin1String(InstalledMarkerFileName))));

    const QString program = QDir(prefix.path()).filePath(QStringLiteral("bin/keyhaven"));
    if (asRoot)
        StartCommand(program, {}, environment);
    else
        StartCommand(QStringLiteral("setpriv"),
                     {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                      QStringLiteral("--clear-groups"), program},
                     environment);
    const qulonglong mainWindow = PassPassphrasePrompts(2);
    QVERIFY2(mainWindow != 0, "the main window did not appear");
    ClickLock(mainWindow);
    ExpectProgramEnded();

    const QString dataFolder = QDir(home.path()).filePath(QStringLiteral(".local/share/keyhaven"));
    const QString vault = QDir(dataFolder).filePath(QStringLiteral("vault.dat"));
    QCOMPARE(ModeBits(dataFolder), 0700);
    QCOMPARE(ModeBits(vault), 0600);
    QCOMPARE(QFileInfo(vault).ownerId(), asRoot ? 0U : OrdinaryUser);
    QVERIFY(QFile::exists(QDir(dataFolder).filePath(QStringLiteral("settings.ini"))));
    QCOMPARE(RunVaultTool({QStringLiteral("export"), vault}).value_or("(failed)"), QByteArray("[]"));
    for (QDirIterator installed(prefix.path(), QDirIterator::Subdirectories); installed.hasNext();) {
        const QString name = installed.nextFileInfo().fileName();
        QVERIFY2(name != QLatin1String("vault.dat") && name != QLatin1String("settings.ini"), qPrintable(name));
    }
}

void tst_EndToEnd::dataFolderThatCannotBeMadeEndsBeforePrompt() {
    const QString file = FAppDir->filePath(QStringLiteral("file"));
    QVERIFY(WriteAll(file, "not a folder"));
    StartCommand(FAppDir->filePath(QStringLiteral("keyhaven")),
                 {QStringLiteral("--data-dir"), QDir(file).filePath(QStringLiteral("data"))},
                 QProcessEnvironment(QProcessEnvironment::InheritFromParent));
    Answer(QString()); // the report; a passphrase prompt here would take the Enter and ask again
    ExpectProgramEnded(1);
    QCOMPARE(QDir(FAppDir->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral("file"), QStringLiteral("keyhaven"), QStringLiteral("languages.json")}));
}

void tst_EndToEnd::frameMovesResizesMaximizesAndCloses() {
    QVERIFY(UseFixtureVault());
    StartProgram();
    const qulonglong mainWindow = PassPassphrasePrompts(1);
    QVERIFY2(mainWindow != 0, "the main window did not appear");
    const QRect before = XdoDriver::Geometry(mainWindow);

    // The band above the card moves the window.
    XdoDriver::DragBy(before.topLeft() + QPoint(400, DesignedLayout::CardMargin / 2), QPoint(60, 40));
    QTRY_COMPARE_WITH_TIMEOUT(XdoDriver::Geometry(mainWindow), before.translated(60, 40), 5000);

    // The right edge resizes it; the minimum size holds against a drag far inward.
    const QRect moved = XdoDriver::Geometry(mainWindow);
    XdoDriver::DragBy(moved.topLeft() + QPoint(moved.width() - 2, 300), QPoint(80, 0));
    QTRY_COMPARE_WITH_TIMEOUT(XdoDriver::Geometry(mainWindow), moved.adjusted(0, 0, 80, 0), 5000);
    XdoDriver::DragBy(moved.topLeft() + QPoint(moved.width() + 78, 300), QPoint(-900, 0));
    QTRY_COMPARE_WITH_TIMEOUT(XdoDriver::Geometry(mainWindow).width(), 900, 5000);

    // The maximize button, left of the close button, fills the screen (1600 x 1000, no
    // panels) and, pressed again, gives the window its size and place back.
    const QRect resized = XdoDriver::Geometry(mainWindow);
    XdoDriver::ClickAt(resized.topLeft() + CaptionButtonCentre(resized.width(), 1));
    QTRY_COMPARE_WITH_TIMEOUT(XdoDriver::Geometry(mainWindow), QRect(0, 0, 1600, 1000), 5000);
    XdoDriver::ClickAt(CaptionButtonCentre(1600, 1));
    QTRY_COMPARE_WITH_TIMEOUT(XdoDriver::Geometry(mainWindow), resized, 5000);

    // The close button ends the program.
    XdoDriver::ClickAt(resized.topLeft() + CaptionButtonCentre(resized.width(), 0));
    ExpectProgramEnded();
    // The normal size is stored, not the screen's.
    const QByteArray settings = ReadSettings();
    for (const QString &line : {QStringLiteral("width=%1").arg(resized.width()),
                                QStringLiteral("height=%1").arg(resized.height()), QStringLiteral("maximized=0")})
        QVERIFY2(settings.contains(line.toLatin1()), settings.constData());
}

void tst_EndToEnd::languagePickedWithTheMouseStays() {
    QVERIFY(UseFixtureVault());
    StartProgram();
    const qulonglong mainWindow = PassPassphrasePrompts(1);
    QVERIFY2(mainWindow != 0, "the main window did not appear");
    PickLanguageWithTheMouse(mainWindow, QStringLiteral("de"));
    QTRY_VERIFY_WITH_TIMEOUT(ReadSettings().contains("language=de"), 5000);
    // The toolbar now carries the German captions, and the next start opens in German.
    SetCurrentLanguage(QStringLiteral("de"));
    ClickLock(mainWindow);
    ExpectProgramEnded();
    StartProgram();
    const qulonglong nextWindow = PassPassphrasePrompts(1);
    QVERIFY2(nextWindow != 0, "the main window did not appear");
    ClickLock(nextWindow);
    ExpectProgramEnded();
    SetCurrentLanguage(QStringLiteral("en"));
    QVERIFY(ReadSettings().contains("language=de"));
}

void tst_EndToEnd::entriesTypedAndSortedComeBackInOrder() {
    StartProgram();
    const qulonglong mainWindow = PassPassphrasePrompts(2);
    QVERIFY2(mainWindow != 0, "the main window did not appear");
    const QRect window = XdoDriver::Geometry(mainWindow);
    auto siteCell = [this, mainWindow](int row) { return GridCell(mainWindow, 0, row); };

    // The first entry by the mouse and the keyboard; Tab walks Site, Login, Password,
    // Updated and on to the next row's Site, where the second entry is typed.
    XdoDriver::ClickAt(siteCell(1));
    for (const QString &step : {QStringLiteral("zeta"), QStringLiteral("zed"), QStringLiteral("pz"), QString()}) {
        XdoDriver::Type(step);
        XdoDriver::PressKey(QStringLiteral("Tab"));
    }
    for (const QString &step : {QStringLiteral("alpha"), QStringLiteral("al")}) {
        XdoDriver::Type(step);
        XdoDriver::PressKey(QStringLiteral("Tab"));
    }
    XdoDriver::Type(QStringLiteral("pa"));
    // The third one in a row picked with the mouse.
    XdoDriver::ClickAt(siteCell(3));
    for (const QString &step : {QStringLiteral("mike"), QStringLiteral("mo")}) {
        XdoDriver::Type(step);
        XdoDriver::PressKey(QStringLiteral("Tab"));
    }
    XdoDriver::Type(QStringLiteral("pm"));

    // A click on the Site header sorts; Save writes the sorted rows.
    XdoDriver::ClickAt(siteCell(0));
    XdoDriver::ClickAt(window.topLeft() + ToolbarButton(mainWindow, 4).center());
    const QStringList sorted{QStringLiteral("alpha/al/pa"), QStringLiteral("mike/mo/pm"),
                             QStringLiteral("zeta/zed/pz")};
    QTRY_COMPARE_WITH_TIMEOUT(SavedRows(), sorted, 5000);
    ClickLock(mainWindow);
    ExpectProgramEnded();

    // The next start shows them in that order: Lock finds the table as the vault holds it
    // and has nothing to write.
    const QByteArray saved = ReadAll(VaultPath());
    StartProgram();
    const qulonglong nextWindow = PassPassphrasePrompts(1);
    QVERIFY2(nextWindow != 0, "the main window did not appear");
    ClickLock(nextWindow);
    ExpectProgramEnded();
    QCOMPARE(ReadAll(VaultPath()), saved);
    QCOMPARE(SavedRows(), sorted);
}

void tst_EndToEnd::passwordSelectedInTheEditorCarriesTheHint() {
    QVERIFY(UseFixtureVault());
    StartProgram();
    const qulonglong mainWindow = PassPassphrasePrompts(1);
    QVERIFY2(mainWindow != 0, "the main window did not appear");
    // Selecting the password in the editor offers it as the primary selection.
    XdoDriver::ClickAt(GridCell(mainWindow, 2, 1));
    for (const char *key : {"Return", "End", "shift+Home"})
        XdoDriver::PressKey(QLatin1String(key));
    auto selected = [](const QString &format) {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Selection);
        return data ? data->data(format) : QByteArray();
    };
    QTRY_COMPARE_WITH_TIMEOUT(selected(QStringLiteral("text/plain")), QByteArray("pw1"), 5000);
    QCOMPARE(selected(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    ClickLock(mainWindow);
    ExpectProgramEnded();
}

QByteArray tst_EndToEnd::ReadSettings() const {
    QFile settings(FAppDir->filePath(QStringLiteral("settings.ini")));
    return settings.open(QIODevice::ReadOnly) ? settings.readAll() : QByteArray();
}

void tst_EndToEnd::cleanup() {
    if (FProgram.state() != QProcess::NotRunning) {
        FProgram.kill();
        FProgram.waitForFinished();
    }
}

void tst_EndToEnd::closingWithChangesAsksFirst() {
    QVERIFY(UseFixtureVault());
    StartProgram();
    const qulonglong mainWindow = PassPassphrasePrompts(1);
    QVERIFY2(mainWindow != 0, "the main window did not appear");
    XdoDriver::ClickAt(GridCell(mainWindow, 0, 2));
    XdoDriver::Type(QStringLiteral("added"));
    const QRect window = XdoDriver::Geometry(mainWindow);
    const QPoint closeBox = window.topLeft() + CaptionButtonCentre(window.width(), 0);
    XdoDriver::ClickAt(closeBox);
    // The keyboard starts on Cancel: the window and the typed entry stay.
    AnswerWithKeys({QStringLiteral("Return")});
    QTest::qWait(500);
    QCOMPARE(FProgram.state(), QProcess::Running);
    // Closed again, by the window manager where there is one, the same question: Save.
    if (qEnvironmentVariableIsSet("KEYHAVEN_E2E_WINDOW_MANAGER"))
        XdoDriver::PressKeysIn(mainWindow, {QStringLiteral("alt+F4")});
    else
        XdoDriver::ClickAt(closeBox);
    AnswerWithKeys({QStringLiteral("Left"), QStringLiteral("Left"), QStringLiteral("Return")});
    ExpectProgramEnded();
    QVERIFY(RunVaultTool({QStringLiteral("export"), VaultPath()}).value_or(QByteArray()).contains("\"added\""));
}

void tst_EndToEnd::pointerOverTheTableStillLocks() {
    QVERIFY(UseFixtureVault());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KEYHAVEN_TEST_AUTOLOCK_SECONDS"), QStringLiteral("3"));
    StartCommand(FAppDir->filePath(QStringLiteral("keyhaven")), {}, environment);
    const qulonglong mainWindow = PassPassphrasePrompts(1);
    QVERIFY2(mainWindow != 0, "the main window did not appear");
    // The pointer wanders over the table for longer than the idle time: no activity.
    const QPoint cell = GridCell(mainWindow, 1, 3);
    QDeadlineTimer wandering(6000);
    for (int step = 0; !wandering.hasExpired() && FProgram.state() == QProcess::Running; ++step) {
        XdoDriver::MoveTo(cell + QPoint(step % 2 ? 20 : -20, 0));
        QTest::qWait(300);
    }
    ExpectProgramEnded();
}

void tst_EndToEnd::keyboardAloneAddsSavesAndLocks() {
    QVERIFY(UseFixtureVault());
    StartProgram();
    const qulonglong mainWindow = PassPassphrasePrompts(1);
    QVERIFY2(mainWindow != 0, "the main window did not appear");
    // The table has the keyboard from the start: down to the empty row, an entry typed
    // into it, F6 round the find field, the toolbar and the language selector back to the
    // table (which ends the edit), Ctrl+S, then Ctrl+L. No pointer moves or clicks.
    XdoDriver::PressKeysIn(mainWindow, {QStringLiteral("Down")});
    for (const QString &step : {QStringLiteral("kbd"), QStringLiteral("kay")}) {
        XdoDriver::Type(step);
        XdoDriver::PressKey(QStringLiteral("Tab"));
    }
    XdoDriver::Type(QStringLiteral("pk"));
    for (int region = 0; region < 4; ++region)
        XdoDriver::PressKey(QStringLiteral("F6"));
    XdoDriver::PressKey(QStringLiteral("ctrl+s"));
    const QStringList saved{QStringLiteral("mail/ann/pw1"), QStringLiteral("kbd/kay/pk")};
    QTRY_COMPARE_WITH_TIMEOUT(SavedRows(), saved, 5000);
    XdoDriver::PressKey(QStringLiteral("ctrl+l"));
    ExpectProgramEnded();
    QCOMPARE(SavedRows(), saved);
}

QString tst_EndToEnd::ScreenReader(const QStringList &arguments) {
    QProcess reader;
    reader.start(QStringLiteral(KEYHAVEN_SCREEN_READER_SCRIPT), arguments);
    if (!reader.waitForFinished(WindowTimeoutMs) || reader.exitCode() != 0)
        qWarning("screen_reader.py failed: %s", reader.readAllStandardError().constData());
    return QString::fromUtf8(reader.readAllStandardOutput());
}

void tst_EndToEnd::screenReaderReadsNamesNeverPasswords() {
    if (qEnvironmentVariableIsEmpty("KEYHAVEN_E2E_SCREEN_READER"))
        QSKIP("needs the accessibility bus: run as tst_EndToEndScreenReader");
    QVERIFY(UseFixtureVault());
    StartProgram();
    const qulonglong mainWindow = PassPassphrasePrompts(1);
    QVERIFY2(mainWindow != 0, "the main window did not appear");

    const QString tree = ScreenReader({QStringLiteral("tree")});
    qInfo().noquote() << "The tree a screen reader reads:\n" << tree;
    for (const char *expected :
         {R"(frame "Keyhaven")", R"(push button "Minimize")", R"(push button "Maximize")", R"(push button "Close")",
          R"(combo box "Language" [English])", R"(menu item "日本語")", R"(push button "Save")",
          R"(push button "Delete")", R"(push button "Change master")", R"(push button "Lock")",
          R"(push button "About")", R"(table "Entries" rows=19 columns=4 headers=Site|Login|Password|Updated)",
          R"(table cell "mail")", R"(table cell "ann")", R"(password text "hidden")", R"("Find")",
          R"(status bar "1 entry")", R"(scroll bar "Entries")"})
        QVERIFY2(tree.contains(QString::fromUtf8(expected)), expected);
    QVERIFY(!tree.contains(QStringLiteral("pw1")));

    // Listening while the focus walks to the password and a new one is typed into its
    // editor: the cells are announced as the focus reaches them, the password never.
    QProcess listener;
    listener.start(QStringLiteral(KEYHAVEN_SCREEN_READER_SCRIPT), {QStringLiteral("listen"), QStringLiteral("6")});
    QVERIFY(listener.waitForReadyRead(WindowTimeoutMs));
    QCOMPARE(listener.readLine().trimmed(), QByteArray("listening"));
    const QString typed = QStringLiteral("typed-pw-7");
    XdoDriver::PressKeysIn(mainWindow, {QStringLiteral("Right"), QStringLiteral("Right")});
    XdoDriver::Type(typed);
    XdoDriver::PressKey(QStringLiteral("Home"));
    const QString treeWithEditor = ScreenReader({QStringLiteral("tree")});
    QVERIFY(listener.waitForFinished(WindowTimeoutMs));
    const QString events = QString::fromUtf8(listener.readAllStandardOutput());
    qInfo().noquote() << "Events heard:\n" << events;
    QVERIFY(events.contains(QStringLiteral(R"(object:state-changed:focused table cell "ann")")));
    QVERIFY(events.contains(QStringLiteral(R"(object:state-changed:focused password text "Password")")));
    QVERIFY(treeWithEditor.contains(QStringLiteral(R"(password text "Password")")));
    for (const QString &secret : {typed, QStringLiteral("pw1")}) {
        QVERIFY2(!events.contains(secret), qPrintable(secret));
        QVERIFY2(!treeWithEditor.contains(secret), qPrintable(secret));
    }

    XdoDriver::PressKey(QStringLiteral("ctrl+l"));
    ExpectProgramEnded();
    QCOMPARE(SavedRows(), QStringList{QStringLiteral("mail/ann/") + typed});
}

// The window walked by keyboard alone with the Orca screen reader listening, as a blind
// user would: each step presses its keys and gives Orca time to answer (it may answer a
// step late, when the next key arrives); then everything Orca said holds what each step
// must make it say, in the walk's order, and nothing of a password or passphrase typed.
void tst_EndToEnd::orcaSpeaksWhatHasTheFocusNeverAPassword() {
    const QString logPath = qEnvironmentVariable("KEYHAVEN_E2E_ORCA_LOG");
    if (logPath.isEmpty())
        QSKIP("needs the Orca screen reader: run as tst_EndToEndOrca");
    const QString walkPassphrase = QStringLiteral("Qz8wJ vX3uK 9y");
    const QString password = QStringLiteral("Tk4vRb");
    struct Step {
        // X key names, or "type:" and a text typed at a person's pace.
        QStringList input;
        // What Orca must say in answer, each a part of something it says, in order.
        QStringList said;
    };
    const QString typePassphrase = QStringLiteral("type:") + walkPassphrase;
    const QList<Step> walk{
        {{}, {"Enter a new master passphrase"}},
        {{typePassphrase, "Return"}, {"password text", "Repeat the new master passphrase"}},
        // The table's first word at start is its focused cell, read with its row.
        {{typePassphrase, "Return"}, {"Keyhaven frame", "table with 19 rows", "empty."}},
        {{"type:example.org", "Tab"}, {"example.org."}},
        {{"type:ann", "Tab"}, {"empty password text"}},
        {{QStringLiteral("type:") + password}, {"Password password text", "hidden"}},
        // The commit goes back to the cell, not to the table or a button.
        {{"Return"}, {"hidden password text"}},
        {{"ctrl+s"}, {"notification Saved"}},
        {{"ctrl+1"}, {}},
        {{"F6", "F6"}, {"Save push button"}},
        {{"Tab", "Tab"}, {"Change master push button"}},
        {{"Return"}, {"Enter your current master passphrase", "password text"}},
        {{"Tab"}, {"OK push button"}},
        {{"Tab"}, {"Cancel push button"}},
        {{"Return"}, {"Change master push button"}},
        {{"F6"}, {"Language combo box", "English"}},
        {{"F6"}, {"hidden password text"}},
        {{"Down", "Home"}, {"empty."}},
        {{"type:c.org", "Return"}, {"c.org."}},
        // F2 and Enter open the editor with its name and text; the commit is quiet.
        {{"F2"}, {"Site text", "c.or"}},
        {{"Return"}, {"c.org."}},
        {{"Return"}, {"Site text", "selected"}},
        {{"Return"}, {"c.org."}},
        // The cell menu opens on its first command; Copy is announced.
        {{"Menu"}, {"Copy"}},
        {{"Return"}, {"notification Copied"}},
        {{"alt+F4"}, {"Save the changes before closing?", "Cancel push button"}},
        {{"Tab"}, {"Save push button"}},
        {{"Tab"}, {"Discard push button"}},
        {{"Tab"}, {"Cancel push button"}},
        // On to Save, which Orca may not reach before the window has gone.
        {{"Tab", "Return"}, {}},
    };

    OrcaLog orca(logPath);
    (void)orca.TakeNew();
    StartProgram();
    const qulonglong prompt = XdoDriver::WaitForNewWindow(FTitle, FSeenWindows, WindowTimeoutMs);
    QVERIFY2(prompt != 0, "no prompt appeared");
    XdoDriver::PressKeysIn(prompt, {});
    QStringList transcript;
    for (const Step &step : walk) {
        for (const QString &input : step.input) {
            if (input.startsWith(QLatin1String("type:")))
                XdoDriver::Type(input.mid(5), 120);
            else
                XdoDriver::PressKey(input);
        }
        const QStringList said = orca.TakeAfter(step.said, 6000, 1500);
        // Typed secrets stay out of the report as they do out of speech.
        const QString keys = step.input.join(QLatin1Char(' '))
                                 .replace(walkPassphrase, QStringLiteral("(passphrase)"))
                                 .replace(password, QStringLiteral("(password)"));
        transcript << keys + QStringLiteral(" -> '") + said.join(QStringLiteral("' '")) + QLatin1Char('\'');
    }
    transcript << QStringLiteral("(after the walk) -> '") + orca.TakeAfter({}, 5000, 2000).join(QStringLiteral("' '")) +
                      QLatin1Char('\'');
    qInfo().noquote() << "What Orca said, step by step:\n" << transcript.join(QLatin1Char('\n'));
    ExpectProgramEnded();
    QStringList saved = SavedRows(walkPassphrase);
    saved.sort();
    QCOMPARE(saved, QStringList({QStringLiteral("c.org//"), QStringLiteral("example.org/ann/") + password}));

    // What each step must make Orca say, found in that order in all it said.
    const QString heard = orca.All().join(QLatin1Char('\n'));
    qsizetype from = 0;
    for (const Step &step : walk) {
        for (const QString &needle : step.said) {
            const qsizetype at = heard.indexOf(needle, from);
            QVERIFY2(at >= 0, qPrintable(QStringLiteral("Orca did not say \"%1\" when it should").arg(needle)));
            from = at + needle.size();
        }
    }
    // A commit keeps the text: nothing was deleted or unselected.
    QVERIFY(!heard.contains(QStringLiteral("deleted"), Qt::CaseInsensitive));
    QVERIFY(!heard.contains(QStringLiteral("unselected"), Qt::CaseInsensitive));
    // Nothing Orca said holds a secret of the walk, a piece of three characters of one, or,
    // as a whole line, one character typed into a password cell or passphrase field (no
    // such character is typed anywhere else in the walk, where Orca echoes it rightly).
    for (const QString &said : orca.All()) {
        for (const QString &secret : {walkPassphrase, password}) {
            for (qsizetype at = 0; at + 3 <= secret.size(); ++at)
                QVERIFY2(!said.contains(secret.mid(at, 3), Qt::CaseInsensitive),
                         "Orca spoke a piece of a typed secret");
            for (const QChar typed : secret) {
                const QString key = typed == QLatin1Char(' ') ? QStringLiteral("space") : QString(typed);
                QVERIFY2(said.trimmed() != key, "Orca echoed a key of a typed secret");
            }
        }
    }
}

QTEST_MAIN(tst_EndToEnd)
#include "tst_EndToEnd.moc"
