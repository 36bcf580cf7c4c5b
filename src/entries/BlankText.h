// Whether a text is empty once trimmed, trimming removing every leading and trailing
// character from U+0000 to U+0020 (spaces and control characters, nothing else).
#pragma once

#include <QString>

[[nodiscard]] bool IsBlankText(const QString &text);
