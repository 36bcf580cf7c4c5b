// Keyhaven's program entry: answers --help and --version, decides the data folder, then
// the main window runs the whole start-up while it is being created and is shown only
// when that succeeded.
#include "DataFolder.h"
#include "DataFolderFailure.h"
#include "HardenProcess.h"
#include "ProgramIdentity.h"
#include "WindowArguments.h"
#include "uMainForm.h"
#include "uTheme.h"

#include <QApplication>

#include <cstdio>

namespace {

// The exit statuses that keyhaven --help and keyhaven(1) list.
constexpr int ExitFailed = 1;           // a wrong passphrase, a vault that cannot be read, an unusable data folder
constexpr int ExitRefusedArguments = 2; // as keyhaven-vault's usage errors
constexpr int ExitCancelled = 3;        // the passphrase prompt was cancelled
constexpr int ExitVaultInUse = 4;       // another program has the vault open

int StartupExitCode(TMainForm::TStartupOutcome outcome) {
    switch (outcome) {
    case TMainForm::TStartupOutcome::Opened:
        break;
    case TMainForm::TStartupOutcome::Cancelled:
        return ExitCancelled;
    case TMainForm::TStartupOutcome::VaultInUse:
        return ExitVaultInUse;
    case TMainForm::TStartupOutcome::Failed:
        return ExitFailed;
    }
    return 0;
}

QStringList ArgumentList(int argc, char *argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

int Print(std::FILE *stream, const QByteArray &text, int exitCode) {
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stream);
    return std::fflush(stream) == 0 ? exitCode : 1;
}

} // namespace

int main(int argc, char *argv[]) {
    HardenProcess();
    // Before QApplication, which ends the process when no display is reachable.
    const WindowArguments asked = ParseWindowArguments(ArgumentList(argc, argv));
    if (asked.What == WindowArguments::Request::Help)
        return Print(stdout, WindowUsage(), 0);
    if (asked.What == WindowArguments::Request::Version)
        return Print(stdout, WindowVersion(), 0);

    QApplication app(argc, argv);
    // Now without Qt's own options, which QApplication took.
    const WindowArguments arguments = ParseWindowArguments(QCoreApplication::arguments());
    if (arguments.What == WindowArguments::Request::Refused)
        return Print(stderr, "keyhaven: " + arguments.RefusedWhy.toLocal8Bit() + '\n' + WindowUsage(),
                     ExitRefusedArguments);

    ApplyProgramIdentity();
    RegisterThemeFonts();
    const QString appDir = QCoreApplication::applicationDirPath();
    const DataFolder dataFolder = DecideDataFolder(ProcessDataFolderSources(arguments.DataDir, appDir));
    if (!dataFolder.Ok()) {
        ReportDataFolderFailure(appDir, dataFolder);
        return ExitFailed;
    }
    TMainForm mainForm(appDir, dataFolder.FPath);
    if (!mainForm.StartupOk())
        return StartupExitCode(mainForm.StartupOutcome());
    // The end-to-end tests wait seconds, not minutes, for the auto-lock; nothing can
    // lengthen it.
    mainForm.ShortenAutoLock(qEnvironmentVariableIntValue("KEYHAVEN_TEST_AUTOLOCK_SECONDS"));
    mainForm.show();
    // Under X11 without a window manager nobody else gives the new window the keyboard.
    mainForm.activateWindow();
    return QApplication::exec();
}
