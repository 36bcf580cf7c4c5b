// Text as keyhaven-vault shows it, with escapes for what a terminal would act on.
#include "VisibleText.h"

#include <algorithm>

namespace {

// Writes the lowest digits hex digits of code, highest first and in upper case; code 0x1B with 4
// digits takes shifts 12, 8, 4 and 0 and gives "001B".
void AppendHex(QString &out, char16_t code, int digits) {
    static constexpr char HexDigits[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += QLatin1Char(HexDigits[(code >> shift) & 0xF]);
}

// Escape of a single code unit that is neither kept nor one of the named escapes.
void AppendEscape(QString &out, char16_t code) {
    // Only the low byte is written here: U+DCFF gives \xFF.
    if (code >= 0xDC80 && code <= 0xDCFF) {
        out += u"\\x";
        AppendHex(out, code & 0xFF, 2);
    } else {
        out += u"\\u";
        AppendHex(out, code, 4);
    }
}

} // namespace

// A code unit test, so a surrogate is never a control character here; VisibleText escapes lone
// surrogates separately.
bool IsControlCharacter(char16_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x200E || code == 0x200F ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

// With allowed "\t\n", a text that holds only tabs and line feeds among its control characters
// gives false.
bool HoldsControlCharacter(QStringView text, QStringView allowed) {
    return std::any_of(text.begin(), text.end(),
                       [allowed](QChar c) { return IsControlCharacter(c.unicode()) && !allowed.contains(c); });
}

QString VisibleText(QStringView text) {
    QString visible;
    visible.reserve(text.size());
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t code = text[index].unicode();
        if (QChar::isHighSurrogate(code) && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
            visible += text.sliced(index, 2); // a character outside the Basic Multilingual Plane
            ++index;
            continue;
        }
        switch (code) {
        // A backslash is doubled, so a literal backslash followed by n in the text becomes \\n and
        // is never read back as an escaped line feed.
        case u'\\':
            visible += u"\\\\";
            break;
        case u'\t':
            visible += u"\\t";
            break;
        case u'\n':
            visible += u"\\n";
            break;
        case u'\r':
            visible += u"\\r";
            break;
        default:
            if (IsControlCharacter(code) || QChar::isSurrogate(code))
                AppendEscape(visible, code);
            else
                visible += QChar(code);
        }
    }
    return visible;
}
