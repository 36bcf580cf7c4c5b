// Case-insensitive text comparison folding only the ASCII letters.
#include "CompareText.h"

#include <algorithm>

namespace {
int FoldAscii(char16_t code) {
    return (code >= u'a' && code <= u'z') ? code - 32 : code;
}
} // namespace

int CompareText(const QString &left, const QString &right) {
    const qsizetype common = std::min(left.size(), right.size());
    // Straight over the code units: a large table's sort makes millions of these calls.
    const QChar *leftUnits = left.constData();
    const QChar *rightUnits = right.constData();
    for (qsizetype i = 0; i < common; ++i) {
        const int difference = FoldAscii(leftUnits[i].unicode()) - FoldAscii(rightUnits[i].unicode());
        if (difference != 0)
            return difference;
    }
    return static_cast<int>(left.size() - right.size());
}
