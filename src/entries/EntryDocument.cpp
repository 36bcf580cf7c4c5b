// Writing the entry document with its fixed escapes, and reading it back into the table.
#include "EntryDocument.h"

#include "ScopedWipe.h"
#include "TRowData.h"
#include "WipeText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QList>
#include <utility>

namespace {
const QString NameKey = QStringLiteral("Name");
const QString LoginKey = QStringLiteral("Login");
const QString PasswordKey = QStringLiteral("Password");
const QString UpdatedKey = QStringLiteral("UpdatedAt");

// A JSON string in which every code unit outside U+0020..U+007F is escaped, so the
// document is pure ASCII; the solidus is escaped too.
void AppendJsonString(QString &out, const QString &value) {
    static constexpr char HexDigits[] = "0123456789ABCDEF";
    out += u'"';
    for (const QChar c : value) {
        const char16_t code = c.unicode();
        switch (code) {
        case u'\b':
            out += u"\\b";
            break;
        case u'\t':
            out += u"\\t";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\f':
            out += u"\\f";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'"':
            out += u"\\\"";
            break;
        case u'/':
            out += u"\\/";
            break;
        case u'\\':
            out += u"\\\\";
            break;
        default:
            if (code < 0x20 || code > 0x7F) {
                out += u"\\u";
                for (int shift = 12; shift >= 0; shift -= 4)
                    out += QLatin1Char(HexDigits[(code >> shift) & 0xF]);
            } else {
                out += c;
            }
        }
    }
    out += u'"';
}

void AppendMember(QString &out, const QString &key, const QString &value) {
    AppendJsonString(out, key);
    out += u':';
    AppendJsonString(out, value);
}

// Reads the document into entries; false with the reason when it is not an entry document.
bool ReadEntryDocument(const QString &text, QList<TRowData> &entries, QString &problem) {
    QByteArray utf8 = text.toUtf8();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &parseError);
    WipeBytes(utf8);
    if (parseError.error != QJsonParseError::NoError) {
        problem =
            QStringLiteral("not valid JSON (%1 at offset %2)").arg(parseError.errorString()).arg(parseError.offset);
        return false;
    }
    if (!document.isArray()) {
        problem = QStringLiteral("not a JSON array");
        return false;
    }
    const QJsonArray array = document.array();
    for (qsizetype index = 0; index < array.size(); ++index) {
        const QJsonValue element = array.at(index);
        if (!element.isObject()) {
            problem = QStringLiteral("entry %1 is not an object").arg(index + 1);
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
                        .arg(index + 1)
                        .arg(*key, member.isUndefined() ? QStringLiteral("missing") : QStringLiteral("not a string"));
                return false;
            }
            *field = member.toString();
        }
        entries.append(entry);
    }
    return true;
}
} // namespace

QString EntriesToJson(const TEntryTable &table) {
    QString out = QStringLiteral("[");
    bool first = true;
    for (int row = TEntryTable::FixedRows; row < table.RowCount(); ++row) {
        if (!table.RowHasData(row))
            continue;
        if (!first)
            out += u',';
        first = false;
        out += u'{';
        AppendMember(out, NameKey, table.Cell(TEntryTable::NameColumn, row));
        out += u',';
        AppendMember(out, LoginKey, table.Cell(TEntryTable::LoginColumn, row));
        out += u',';
        AppendMember(out, PasswordKey, table.PasswordForRow(row));
        out += u',';
        AppendMember(out, UpdatedKey, table.Cell(TEntryTable::UpdatedColumn, row));
        out += u'}';
    }
    out += u']';
    return out;
}

bool LoadEntriesFromJson(TEntryTable &table, const QString &text, QString *problem) {
    QList<TRowData> entries;
    QString reason;
    if (!ReadEntryDocument(text, entries, reason)) {
        for (TRowData &entry : entries)
            WipeText(entry.Password);
        if (problem)
            *problem = reason;
        return false;
    }

    table.ReplaceEntries(entries);
    return true;
}
