// How a language code is written wherever it is stored or made current.
#pragma once

#include <QString>

// code without leading and trailing blanks or control characters (every character up
// to U+0020), its ASCII letters in lower case. Other letters are left as they are.
[[nodiscard]] QString NormalizedLanguageCode(const QString &code);
