// The start-up's report of a data folder that cannot be created.
#include "DataFolderFailure.h"

#include "AppException.h"
#include "LanguageChoice.h"
#include "uAppDialog.h"
#include "uLocale.h"

void ReportDataFolderFailure(const QString &appDir, const DataFolder &failed) {
    try {
        LoadLanguageCatalog(appDir);
    } catch (const AppException &) {
        // An unreadable catalog leaves the keys; the folder and the reason still show.
    }
    SetCurrentLanguage(StartupLanguage(QString()));
    ShowMessageDialog(Translate(QStringLiteral("appTitle")),
                      Translate(QStringLiteral("dataFolderFailed")) +
                          QStringLiteral(" \"%1\": %2").arg(failed.FPath, failed.FError));
}
