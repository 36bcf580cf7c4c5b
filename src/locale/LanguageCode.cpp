// How a language code is written wherever it is stored or made current.
#include "LanguageCode.h"

namespace {
bool IsBlankOrControl(QChar c) {
    return c.unicode() <= u' ';
}
} // namespace

QString NormalizedLanguageCode(const QString &code) {
    qsizetype first = 0;
    qsizetype end = code.size();
    while (first < end && IsBlankOrControl(code[first]))
        ++first;
    while (end > first && IsBlankOrControl(code[end - 1]))
        --end;
    QString result = code.mid(first, end - first);
    for (QChar &c : result) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return result;
}
