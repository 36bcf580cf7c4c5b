// A strict JSON reader for the language catalog. Unlike QJsonDocument, which keeps the
// last of two members with the same name, it keeps the first, as the catalog requires.
#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <optional>

class JsonFirstNameReader {
public:
    // The value of the whole text, or nothing on a syntax error, on text after the
    // value (whitespace aside) or on nesting deeper than a catalog ever needs.
    [[nodiscard]] static std::optional<QJsonValue> parse(QStringView text);

private:
    explicit JsonFirstNameReader(QStringView text) : text(text) {}

    [[nodiscard]] bool readValue(QJsonValue &out, int depth);
    [[nodiscard]] bool readObject(QJsonValue &out, int depth);
    [[nodiscard]] bool readArray(QJsonValue &out, int depth);
    [[nodiscard]] bool readString(QString &out);
    [[nodiscard]] bool readEscape(QString &out);
    [[nodiscard]] bool readNumber(QJsonValue &out);
    [[nodiscard]] bool readDigits();
    [[nodiscard]] bool readWord(QStringView word);
    bool take(QChar expected);
    void skipWhitespace();
    [[nodiscard]] bool atEnd() const { return pos >= text.size(); }
    [[nodiscard]] QChar peek() const { return atEnd() ? QChar() : text[pos]; }

    QStringView text;
    qsizetype pos = 0;
};
