// What Find compares: a text folded so that "contains" ignores case and, for Latin,
// Cyrillic and Greek letters, accents ("Zürich" is found by "zur", "Ёлка" by "ел").
#pragma once

#include "TRowData.h"

#include <QString>

// The text without case, and without the accents of Latin, Cyrillic and Greek letters;
// marks on other scripts' letters stay (a Japanese voiced mark changes the word).
[[nodiscard]] QString FoldForFind(const QString &text);

// Whether the entry's Site or Login contains foldedNeedle, a text FoldForFind made. The
// password plays no part: Find never tells what a password holds.
[[nodiscard]] bool EntryMatchesFind(const TRowData &entry, const QString &foldedNeedle);
