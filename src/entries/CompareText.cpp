// Case-insensitive text comparison folding only the ASCII letters.
#include "CompareText.h"

#include <algorithm>

namespace {
int FoldAscii(QChar c) {
    const int code = c.unicode();
    return (code >= u'a' && code <= u'z') ? code - 32 : code;
}
} // namespace

int CompareText(const QString &left, const QString &right) {
    const qsizetype common = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int difference = FoldAscii(left[i]) - FoldAscii(right[i]);
        if (difference != 0)
            return difference;
    }
    return static_cast<int>(left.size() - right.size());
}
