// Reading the document file that `import` writes into the vault.
#pragma once

#include <QString>

// The file's text, decoded as UTF-8 (a leading byte-order mark is dropped).
// False with a reason when the file cannot be read or is not UTF-8 text.
[[nodiscard]] bool ReadImportDocument(const QString &path, QString &text, QString &errorText);
