// Writing the entry document with its fixed escapes, and reading it back into a list.
#include "EntryDocument.h"

#include "JsonArraySlices.h"
#include "ScopedWipe.h"
#include "WipeText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <utility>

namespace {
const QString NameKey = QStringLiteral("Name");
const QString LoginKey = QStringLiteral("Login");
const QString PasswordKey = QStringLiteral("Password");
const QString UpdatedKey = QStringLiteral("UpdatedAt");

// Whether a code unit goes into the document as it is.
bool IsPlainUnit(char16_t code) {
    return code >= 0x20 && code <= 0x7F && code != u'"' && code != u'/' && code != u'\\';
}

// A JSON string in which every code unit outside U+0020..U+007F is escaped, so the
// document is pure ASCII; the solidus is escaped too. Plain runs are copied in one step.
void AppendJsonString(QByteArray &out, const QString &value) {
    static constexpr char HexDigits[] = "0123456789ABCDEF";
    out += '"';
    const QChar *units = value.constData();
    const qsizetype size = value.size();
    for (qsizetype index = 0; index < size;) {
        qsizetype plainEnd = index;
        while (plainEnd < size && IsPlainUnit(units[plainEnd].unicode()))
            ++plainEnd;
        if (plainEnd > index) {
            const qsizetype at = out.size();
            out.resize(at + plainEnd - index);
            char *target = out.data() + at;
            for (qsizetype unit = index; unit < plainEnd; ++unit)
                *target++ = static_cast<char>(units[unit].unicode());
            index = plainEnd;
            continue;
        }
        const char16_t code = units[index++].unicode();
        switch (code) {
        case u'\b':
            out += "\\b";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'"':
            out += "\\\"";
            break;
        case u'/':
            out += "\\/";
            break;
        case u'\\':
            out += "\\\\";
            break;
        default:
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += HexDigits[(code >> shift) & 0xF];
        }
    }
    out += '"';
}

void AppendMember(QByteArray &out, const QString &key, const QString &value) {
    AppendJsonString(out, key);
    out += ':';
    AppendJsonString(out, value);
}

// What AppendEntry writes around the four values: keys, quotes, braces and the comma.
constexpr qsizetype EntryFramingBytes = 52;

void AppendEntry(QByteArray &out, const QString &name, const QString &login, const QString &password,
                 const QString &updated) {
    out += '{';
    AppendMember(out, NameKey, name);
    out += ',';
    AppendMember(out, LoginKey, login);
    out += ',';
    AppendMember(out, PasswordKey, password);
    out += ',';
    AppendMember(out, UpdatedKey, updated);
    out += '}';
}

// How a document is read: as the vault stores it (whatever another tool wrote there
// keeps opening), or as import takes it, held to JSON and to text.
enum class Reading { Stored, Imported };

// The offset of the first control character (U+0000..U+001F) left raw inside a string,
// which JSON forbids and Qt's parser lets through; -1 when there is none. Only for text
// the parser accepted, whose strings are where this scan finds them.
qsizetype RawControlCharacterOffset(const QByteArray &json) {
    bool inString = false;
    for (qsizetype position = 0; position < json.size(); ++position) {
        const auto byte = static_cast<unsigned char>(json[position]);
        if (!inString)
            inString = byte == '"';
        else if (byte < 0x20)
            return position;
        else if (byte == '\\')
            ++position; // what an escape holds was checked by the parser
        else if (byte == '"')
            inString = false;
    }
    return -1;
}

// Each surrogate that is not half of a pair becomes U+FFFD, in place.
void ReplaceLoneSurrogates(QString &text) {
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar c = text.at(index);
        if (c.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate())
            ++index;
        else if (c.isSurrogate())
            text[index] = QChar::ReplacementCharacter;
    }
}

// Appends the array's elements as entries; false with the reason when one is not an
// entry. Elements are counted from firstIndex in the reason.
bool ReadElements(const QJsonArray &array, qsizetype firstIndex, TEntryList &entries, QString &problem,
                  Reading reading) {
    for (qsizetype index = 0; index < array.size(); ++index) {
        const QJsonValue element = array.at(index);
        const qsizetype number = firstIndex + index + 1;
        if (!element.isObject()) {
            problem = QStringLiteral("entry %1 is not an object").arg(number);
            return false;
        }
        const QJsonObject object = element.toObject();
        TRowData entry;
        for (const auto &[key, field] :
             {std::pair{&NameKey, &entry.Name}, std::pair{&LoginKey, &entry.Login},
              std::pair{&PasswordKey, &entry.Password}, std::pair{&UpdatedKey, &entry.Updated}}) {
            const QJsonValue member = object.value(*key);
            if (!member.isString()) {
                problem =
                    QStringLiteral("entry %1: member \"%2\" is %3")
                        .arg(number)
                        .arg(*key, member.isUndefined() ? QStringLiteral("missing") : QStringLiteral("not a string"));
                return false;
            }
            *field = member.toString();
            if (reading == Reading::Imported)
                ReplaceLoneSurrogates(*field);
        }
        entries.append(entry);
    }
    return true;
}

// Parses the JSON as a whole into entries; false with the reason when it is not an
// entry document.
bool ParseWhole(const QByteArray &json, TEntryList &entries, QString &problem, Reading reading) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        problem =
            QStringLiteral("not valid JSON (%1 at offset %2)").arg(parseError.errorString()).arg(parseError.offset);
        return false;
    }
    const qsizetype controlOffset = reading == Reading::Imported ? RawControlCharacterOffset(json) : -1;
    if (controlOffset >= 0) {
        problem = QStringLiteral("not valid JSON (control character U+%1 not escaped in a string at offset %2)")
                      .arg(QString::number(static_cast<unsigned char>(json[controlOffset]), 16)
                               .toUpper()
                               .rightJustified(4, u'0'))
                      .arg(controlOffset);
        return false;
    }
    if (!document.isArray()) {
        problem = QStringLiteral("not a JSON array");
        return false;
    }
    return ReadElements(document.array(), 0, entries, problem, reading);
}

// From this size on a document is parsed a run of entries at a time: Qt's parsed form of
// a whole document takes about four times its size, on top of the document and entries.
constexpr qsizetype RunParseBytes = 64 * 1024;
constexpr int EntriesPerRun = 1000;

// Parses the JSON run by run into entries; false, leaving entries as they were, at
// anything irregular, which the whole parse then reports as it always has.
bool ParseInRuns(const QByteArray &json, TEntryList &entries, Reading reading) {
    if (reading == Reading::Imported && RawControlCharacterOffset(json) >= 0)
        return false;
    const QList<QByteArrayView> runs = JsonArraySlices(json, EntriesPerRun);
    if (runs.isEmpty())
        return false;
    TEntryList read;
    ScopedPasswordsWipe wipeRead(read);
    for (const QByteArrayView run : runs) {
        QByteArray array;
        ScopedWipe wipeArray(array);
        array.reserve(run.size() + 2);
        array.append('[').append(run).append(']');
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(array, &parseError);
        QString problem;
        if (parseError.error != QJsonParseError::NoError || !document.isArray() ||
            !ReadElements(document.array(), read.size(), read, problem, reading))
            return false;
    }
    entries.append(read);
    return true;
}

// Parses the JSON into entries; false with the reason when it is not an entry document.
bool ParseEntries(const QByteArray &json, TEntryList &entries, QString &problem, Reading reading) {
    if (json.size() >= RunParseBytes && ParseInRuns(json, entries, reading))
        return true;
    return ParseWhole(json, entries, problem, reading);
}

// Reads the bytes as their decoding from UTF-8 reads: one leading byte-order mark is
// dropped and each invalid sequence becomes U+FFFD, where the parser alone would refuse
// the document. Vaults that hold such bytes keep opening; only they pay for the detour
// through text.
bool ReadEntryDocument(const QByteArray &document, TEntryList &entries, QString &problem, Reading reading) {
    if (!document.isValidUtf8()) {
        QString text = QString::fromUtf8(document);
        QByteArray substituted = text.toUtf8();
        WipeText(text);
        ScopedWipe wipeSubstituted(substituted);
        return ParseEntries(substituted, entries, problem, reading);
    }
    static constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
    if (!document.startsWith(ByteOrderMark))
        return ParseEntries(document, entries, problem, reading);
    const qsizetype markSize = sizeof ByteOrderMark - 1;
    return ParseEntries(QByteArray::fromRawData(document.constData() + markSize, document.size() - markSize), entries,
                        problem, reading);
}

bool LoadEntries(TEntryList &entries, const QByteArray &document, QString *problem, Reading reading) {
    TEntryList read;
    ScopedPasswordsWipe wipeRead(read);
    QString reason;
    if (!ReadEntryDocument(document, read, reason, reading)) {
        if (problem)
            *problem = reason;
        return false;
    }
    entries.swap(read); // the list's former passwords are wiped with read
    return true;
}
} // namespace

QByteArray EntriesToJson(const TEntryList &entries) {
    // Room for the whole document when nothing needs an escape: growing it piece by piece
    // would copy it (the passwords in it) again and again, and leave the old copies behind.
    qsizetype plainSize = 2;
    for (const TRowData &entry : entries)
        plainSize +=
            EntryFramingBytes + entry.Name.size() + entry.Login.size() + entry.Password.size() + entry.Updated.size();
    QByteArray out;
    out.reserve(plainSize);
    out += '[';
    bool first = true;
    for (const TRowData &entry : entries) {
        if (!EntryHasData(entry))
            continue;
        if (!first)
            out += ',';
        first = false;
        AppendEntry(out, entry.Name, entry.Login, entry.Password, entry.Updated);
    }
    out += ']';
    return out;
}

QByteArray EntryToJson(const TRowData &entry) {
    QByteArray out;
    AppendEntry(out, entry.Name, entry.Login, entry.Password, entry.Updated);
    return out;
}

bool LoadEntriesFromJson(TEntryList &entries, const QByteArray &document, QString *problem) {
    return LoadEntries(entries, document, problem, Reading::Stored);
}

bool LoadImportedEntriesFromJson(TEntryList &entries, const QByteArray &document, QString *problem) {
    return LoadEntries(entries, document, problem, Reading::Imported);
}
