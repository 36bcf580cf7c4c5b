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
    [[nodiscard]] static std::optional<QJsonValue> Parse(QStringView text);

private:
    explicit JsonFirstNameReader(QStringView text) : FText(text) {}

    [[nodiscard]] bool ReadValue(QJsonValue &out, int depth);
    [[nodiscard]] bool ReadObject(QJsonValue &out, int depth);
    [[nodiscard]] bool ReadArray(QJsonValue &out, int depth);
    [[nodiscard]] bool ReadString(QString &out);
    [[nodiscard]] bool ReadEscape(QString &out);
    [[nodiscard]] bool ReadNumber(QJsonValue &out);
    [[nodiscard]] bool ReadDigits();
    [[nodiscard]] bool ReadWord(QStringView word);
    bool Take(QChar expected);
    void SkipWhitespace();
    [[nodiscard]] bool AtEnd() const { return FPos >= FText.size(); }
    [[nodiscard]] QChar Peek() const { return AtEnd() ? QChar() : FText[FPos]; }

    QStringView FText;
    qsizetype FPos = 0;
};
