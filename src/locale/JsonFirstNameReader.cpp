// A strict JSON reader that keeps the first of duplicate member names.
#include "JsonFirstNameReader.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
// Guards the recursion against hostile files; a catalog is two levels deep.
constexpr int MaxDepth = 512;

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

int hexValue(QChar c) {
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}
} // namespace

std::optional<QJsonValue> JsonFirstNameReader::parse(QStringView text) {
    JsonFirstNameReader reader(text);
    QJsonValue value;
    reader.skipWhitespace();
    if (!reader.readValue(value, 0))
        return std::nullopt;
    reader.skipWhitespace();
    if (!reader.atEnd())
        return std::nullopt;
    return value;
}

bool JsonFirstNameReader::readValue(QJsonValue &out, int depth) {
    if (depth > MaxDepth)
        return false;
    const QChar c = peek();
    if (c == u'{')
        return readObject(out, depth + 1);
    if (c == u'[')
        return readArray(out, depth + 1);
    if (c == u'"') {
        QString s;
        if (!readString(s))
            return false;
        out = s;
        return true;
    }
    if (c == u'-' || isDigit(c))
        return readNumber(out);
    if (readWord(u"true")) {
        out = true;
        return true;
    }
    if (readWord(u"false")) {
        out = false;
        return true;
    }
    if (readWord(u"null")) {
        out = QJsonValue(QJsonValue::Null);
        return true;
    }
    return false;
}

bool JsonFirstNameReader::readObject(QJsonValue &out, int depth) {
    QJsonObject object;
    pos++; // '{'
    skipWhitespace();
    if (take(u'}')) {
        out = object;
        return true;
    }
    for (;;) {
        QString name;
        QJsonValue member;
        skipWhitespace();
        if (!readString(name))
            return false;
        skipWhitespace();
        if (!take(u':'))
            return false;
        skipWhitespace();
        if (!readValue(member, depth))
            return false;
        if (!object.contains(name))
            object.insert(name, member);
        skipWhitespace();
        if (take(u'}'))
            break;
        if (!take(u','))
            return false;
    }
    out = object;
    return true;
}

bool JsonFirstNameReader::readArray(QJsonValue &out, int depth) {
    QJsonArray array;
    pos++; // '['
    skipWhitespace();
    if (take(u']')) {
        out = array;
        return true;
    }
    for (;;) {
        QJsonValue element;
        skipWhitespace();
        if (!readValue(element, depth))
            return false;
        array.append(element);
        skipWhitespace();
        if (take(u']'))
            break;
        if (!take(u','))
            return false;
    }
    out = array;
    return true;
}

bool JsonFirstNameReader::readString(QString &out) {
    if (!take(u'"'))
        return false;
    out.clear();
    while (!atEnd()) {
        const QChar c = text[pos++];
        if (c == u'"')
            return true;
        if (c == u'\\') {
            if (!readEscape(out))
                return false;
        } else if (c.unicode() < 0x20) {
            return false; // control characters must be escaped
        } else {
            out.append(c);
        }
    }
    return false; // unterminated
}

bool JsonFirstNameReader::readEscape(QString &out) {
    if (atEnd())
        return false;
    const QChar c = text[pos++];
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
        if (text.size() - pos < 4)
            return false;
        char16_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexValue(text[pos++]);
            if (digit < 0)
                return false;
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

bool JsonFirstNameReader::readNumber(QJsonValue &out) {
    const qsizetype start = pos;
    take(u'-');
    // A leading zero stands alone; other integer parts start with 1 to 9.
    if (!take(u'0') && !readDigits())
        return false;
    if (take(u'.') && !readDigits())
        return false;
    if (peek() == u'e' || peek() == u'E') {
        pos++;
        if (!take(u'+'))
            take(u'-');
        if (!readDigits())
            return false;
    }
    out = text.mid(start, pos - start).toString().toDouble();
    return true;
}

bool JsonFirstNameReader::readDigits() {
    const qsizetype start = pos;
    while (isDigit(peek()))
        pos++;
    return pos > start;
}

bool JsonFirstNameReader::readWord(QStringView word) {
    if (!text.mid(pos).startsWith(word))
        return false;
    pos += word.size();
    return true;
}

bool JsonFirstNameReader::take(QChar expected) {
    if (atEnd() || text[pos] != expected)
        return false;
    pos++;
    return true;
}

void JsonFirstNameReader::skipWhitespace() {
    while (!atEnd()) {
        const QChar c = text[pos];
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return;
        pos++;
    }
}
