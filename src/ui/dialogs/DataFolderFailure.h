// The start-up's report of a data folder that cannot be created: shown instead of any
// passphrase prompt, since there is nowhere to keep a vault.
#pragma once

#include "DataFolder.h"

#include <QString>

// Shows the failed folder and the system's reason in the language a start-up without
// settings.ini chooses (there is no settings file to read one from), with the catalog
// beside the program in appDir.
void ReportDataFolderFailure(const QString &appDir, const DataFolder &failed);
