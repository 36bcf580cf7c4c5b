// Reading the document file of `import` into entries, which the vault then stores in
// the program's own form, so that the program reads the vault back exactly as stored.
#pragma once

#include "TEntryList.h"

#include <QString>

// Far above any vault's document; a longer file (or a pipe or device that goes on) is
// refused rather than read until memory runs out.
inline constexpr qint64 MaxImportDocumentBytes = 64 * 1024 * 1024;

// Replaces the entries with those of the document file (UTF-8; a leading byte-order
// mark is skipped). False, with the entries untouched and the reason in
// errorText, when the file cannot be read, is longer than MaxImportDocumentBytes, is not
// UTF-8 text or is not an entry document held to JSON (LoadImportedEntriesFromJson).
[[nodiscard]] bool ReadImportDocument(const QString &path, TEntryList &entries, QString &errorText);
