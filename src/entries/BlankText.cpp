// Whether a text is empty once trimmed of spaces and control characters.
#include "BlankText.h"

#include <algorithm>

bool IsBlankText(const QString &text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0x20; });
}
