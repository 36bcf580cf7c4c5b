// What `list` and `show` make of the entries.
#include "EntryListing.h"

#include "CompareText.h"
#include "TEntryTable.h"

namespace {

QString EscapeCell(const QString &text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            escaped += u"\\\\";
            break;
        case u'\t':
            escaped += u"\\t";
            break;
        case u'\n':
            escaped += u"\\n";
            break;
        case u'\r':
            escaped += u"\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

QByteArray ListEntries(const TEntryTable &table) {
    QString listing;
    for (int row = TEntryTable::FixedRows; row < table.RowCount(); ++row) {
        if (!table.RowHasData(row))
            continue;
        listing += EscapeCell(table.Cell(TEntryTable::NameColumn, row)) + u'\t' +
                   EscapeCell(table.Cell(TEntryTable::LoginColumn, row)) + u'\n';
    }
    return listing.toUtf8();
}

int FindEntryBySite(const TEntryTable &table, const QString &site) {
    for (int row = TEntryTable::FixedRows; row < table.RowCount(); ++row) {
        if (table.RowHasData(row) && CompareText(table.Cell(TEntryTable::NameColumn, row), site) == 0)
            return row;
    }
    return -1;
}

QString NoEntryText(const QString &site) {
    return QStringLiteral("No entry has the Site \"%1\".").arg(site);
}
