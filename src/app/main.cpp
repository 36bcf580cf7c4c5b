// Keyhaven's program entry: decides the data folder, then the main window runs the whole
// start-up while it is being created and is shown only when that succeeded.
#include "DataFolder.h"
#include "DataFolderFailure.h"
#include "HardenProcess.h"
#include "uMainForm.h"
#include "uTheme.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[]) {
    HardenProcess();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption dataDirOption(
        QStringLiteral("data-dir"),
        QStringLiteral("Keep vault.dat and settings.ini in DIR (else KEYHAVEN_DATA_DIR, else the program's folder "
                       "when it holds vault.dat, or is writable and not installed, else ~/.local/share/keyhaven)."),
        QStringLiteral("DIR"));
    parser.addOption(dataDirOption);
    parser.process(app);

    RegisterThemeFonts();
    const QString appDir = QCoreApplication::applicationDirPath();
    const DataFolder dataFolder = DecideDataFolder(ProcessDataFolderSources(parser.value(dataDirOption), appDir));
    if (!dataFolder.Ok()) {
        ReportDataFolderFailure(appDir, dataFolder);
        return 1;
    }
    TMainForm mainForm(appDir, dataFolder.FPath);
    if (!mainForm.StartupOk())
        return 0;
    // The end-to-end tests wait seconds, not minutes, for the auto-lock; nothing can
    // lengthen it.
    mainForm.ShortenAutoLock(qEnvironmentVariableIntValue("KEYHAVEN_TEST_AUTOLOCK_SECONDS"));
    mainForm.show();
    return QApplication::exec();
}
