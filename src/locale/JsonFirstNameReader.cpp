// A strict JSON reader that keeps the first of duplicate member names.
#include "JsonFirstNameReader.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
// Guards the recursion against hostile files; a catalog is two levels deep.
constexpr int MaxDepth = 512;

// Only the ASCII digits count, as JSON requires; other Unicode digits are rejected.
bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

int HexValue(QChar c) {
    if (IsDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}
} // namespace

// Whitespace may surround the value, and any kind of value may stand at the top, not only an
// object.
std::optional<QJsonValue> JsonFirstNameReader::Parse(QStringView text) {
    JsonFirstNameReader reader(text);
    QJsonValue value;
    reader.SkipWhitespace();
    if (!reader.ReadValue(value, 0))
        return std::nullopt;
    reader.SkipWhitespace();
    if (!reader.AtEnd())
        return std::nullopt;
    return value;
}

bool JsonFirstNameReader::ReadValue(QJsonValue &out, int depth) {
    // Depth grows by one per nested object or array, so input nested past MaxDepth fails instead
    // of exhausting the stack.
    if (depth > MaxDepth)
        return false;
    const QChar c = Peek();
    if (c == u'{')
        return ReadObject(out, depth + 1);
    if (c == u'[')
        return ReadArray(out, depth + 1);
    if (c == u'"') {
        QString s;
        if (!ReadString(s))
            return false;
        out = s;
        return true;
    }
    // A '-' or a digit only chooses the number reader; ReadNumber checks the rest.
    if (c == u'-' || IsDigit(c))
        return ReadNumber(out);
    // ReadWord does not look past the word, so "trueX" reads true. The leftover 'X' then fails as
    // extra text or as a missing ',' or closing bracket.
    if (ReadWord(u"true")) {
        out = true;
        return true;
    }
    if (ReadWord(u"false")) {
        out = false;
        return true;
    }
    if (ReadWord(u"null")) {
        out = QJsonValue(QJsonValue::Null);
        return true;
    }
    // Any other character fails here, and so does the end of the text, since Peek then gives a
    // null QChar.
    return false;
}

bool JsonFirstNameReader::ReadObject(QJsonValue &out, int depth) {
    QJsonObject object;
    // ReadValue has only peeked at the brace, so it is consumed here.
    FPos++; // '{'
    SkipWhitespace();
    if (Take(u'}')) {
        out = object;
        return true;
    }
    for (;;) {
        QString name;
        QJsonValue member;
        SkipWhitespace();
        // Names must be strings, so a trailing comma as in {"a":1,} fails here.
        if (!ReadString(name))
            return false;
        SkipWhitespace();
        if (!Take(u':'))
            return false;
        SkipWhitespace();
        if (!ReadValue(member, depth))
            return false;
        // A later duplicate is still parsed in full, so its syntax is checked before it is
        // dropped; {"a":1,"a":2} gives a = 1.
        if (!object.contains(name))
            object.insert(name, member);
        SkipWhitespace();
        if (Take(u'}'))
            break;
        if (!Take(u','))
            return false;
    }
    out = object;
    return true;
}

bool JsonFirstNameReader::ReadArray(QJsonValue &out, int depth) {
    QJsonArray array;
    FPos++; // '['
    SkipWhitespace();
    if (Take(u']')) {
        out = array;
        return true;
    }
    for (;;) {
        QJsonValue element;
        SkipWhitespace();
        // A trailing comma as in [1,] fails here, because ']' starts no value.
        if (!ReadValue(element, depth))
            return false;
        array.append(element);
        SkipWhitespace();
        if (Take(u']'))
            break;
        if (!Take(u','))
            return false;
    }
    out = array;
    return true;
}

bool JsonFirstNameReader::ReadString(QString &out) {
    if (!Take(u'"'))
        return false;
    out.clear();
    while (!AtEnd()) {
        // Characters from U+0020 up are copied unchanged, non-ASCII ones included.
        const QChar c = FText[FPos++];
        if (c == u'"')
            return true;
        if (c == u'\\') {
            if (!ReadEscape(out))
                return false;
        } else if (c.unicode() < 0x20) {
            return false; // control characters must be escaped
        } else {
            out.append(c);
        }
    }
    return false; // unterminated
}

bool JsonFirstNameReader::ReadEscape(QString &out) {
    if (AtEnd())
        return false;
    const QChar c = FText[FPos++];
    switch (c.unicode()) {
    case u'"':
    case u'\\':
    case u'/':
        out.append(c);
        return true;
    case u'b':
        out.append(u'\b');
        return true;
    case u'f':
        out.append(u'\f');
        return true;
    case u'n':
        out.append(u'\n');
        return true;
    case u'r':
        out.append(u'\r');
        return true;
    case u't':
        out.append(u'\t');
        return true;
    case u'u': {
        if (FText.size() - FPos < 4)
            return false;
        char16_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexValue(FText[FPos++]);
            if (digit < 0)
                return false;
            // Builds the code unit one hex digit at a time; for example, "00e9" gives 0, 0, 14, 9
            // and so 0xE9.
            unit = char16_t(unit * 16 + digit);
        }
        // Surrogate pairs arrive as two escapes and join up in UTF-16 by themselves.
        out.append(QChar(unit));
        return true;
    }
    default:
        return false;
    }
}

bool JsonFirstNameReader::ReadNumber(QJsonValue &out) {
    const qsizetype start = FPos;
    Take(u'-');
    // A leading zero stands alone; other integer parts start with 1 to 9.
    if (!Take(u'0') && !ReadDigits())
        return false;
    // A '.' must be followed by digits, so "1." fails.
    if (Take(u'.') && !ReadDigits())
        return false;
    if (Peek() == u'e' || Peek() == u'E') {
        FPos++;
        // The exponent takes at most one sign, either '+' or '-'.
        if (!Take(u'+'))
            Take(u'-');
        if (!ReadDigits())
            return false;
    }
    // The scanned span, sign included, is converted as a whole; for example, "-1.5e2" gives -150.
    out = FText.mid(start, FPos - start).toString().toDouble();
    return true;
}

bool JsonFirstNameReader::ReadDigits() {
    const qsizetype start = FPos;
    while (IsDigit(Peek()))
        FPos++;
    return FPos > start;
}

bool JsonFirstNameReader::ReadWord(QStringView word) {
    if (!FText.mid(FPos).startsWith(word))
        return false;
    FPos += word.size();
    return true;
}

bool JsonFirstNameReader::Take(QChar expected) {
    // At the end of the text, and on a mismatch, the position does not move.
    if (AtEnd() || FText[FPos] != expected)
        return false;
    FPos++;
    return true;
}

void JsonFirstNameReader::SkipWhitespace() {
    while (!AtEnd()) {
        const QChar c = FText[FPos];
        // Only JSON's four whitespace characters are skipped; U+00A0 and the like stop the skip
        // and then fail as unexpected input.
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return;
        FPos++;
    }
}
