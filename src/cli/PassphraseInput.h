// Reading the master passphrase: from the terminal without echo, or, when standard
// input is not a terminal, its first line without the line ending.
#pragma once

#include <QString>

[[nodiscard]] bool ReadPassphrase(QString &passphrase, QString &errorText);
