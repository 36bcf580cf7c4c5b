// Writing to the two standard streams: results go to standard output, prompts and
// errors to standard error, so that standard output carries only the result.
#pragma once

#include <QByteArray>
#include <QString>

// Writes the bytes as they are; false when standard output cannot take them.
[[nodiscard]] bool WriteResult(const QByteArray &bytes);
// Writes the text as UTF-8 followed by a line break.
void PrintError(const QString &text);
// Writes the text as UTF-8, without a line break.
void PrintPrompt(const QString &text);
