// Keyhaven's program entry: the main window runs the whole start-up while it is being
// created and is shown only when that succeeded.
#include "HardenProcess.h"
#include "uMainForm.h"
#include "uTheme.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    HardenProcess();
    QApplication app(argc, argv);
    RegisterThemeFonts();
    TMainForm mainForm;
    if (!mainForm.StartupOk())
        return 0;
    mainForm.show();
    return QApplication::exec();
}
