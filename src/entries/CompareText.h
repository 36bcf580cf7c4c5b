// Case-insensitive text comparison for sorting entries: only the ASCII letters a to z
// are folded, code unit by code unit, with no locale consulted.
#pragma once

#include <QString>

// Negative, 0 or positive: the difference of the first differing code units (a to z
// taken as A to Z), else the difference of the lengths.
[[nodiscard]] int CompareText(const QString &left, const QString &right);
