// The check that `import` stores only an entry document, in the program's own form.
#pragma once

#include <QString>

// Replaces text by the document the program itself would write for the same entries, so
// the program reads the vault back exactly as stored. False, with text untouched and the
// reason in errorText, when text is not an entry document.
[[nodiscard]] bool ToCanonicalEntryDocument(const QString &documentPath, QString &text, QString &errorText);
