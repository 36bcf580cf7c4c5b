// Reading the document file that `import` writes into the vault.
#pragma once

#include <QString>

// Far above any vault's document; a longer file (or a pipe or device that goes on) is
// refused rather than read until memory runs out.
inline constexpr qint64 MaxImportDocumentBytes = 64 * 1024 * 1024;

// The file's text, decoded as UTF-8 (a leading byte-order mark is dropped). False with a
// reason when the file cannot be read, is longer than MaxImportDocumentBytes or is not
// UTF-8 text.
[[nodiscard]] bool ReadImportDocument(const QString &path, QString &text, QString &errorText);
