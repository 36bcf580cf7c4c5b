// What `list` and `show` make of the entries.
#include "EntryListing.h"

#include "CompareText.h"
#include "TEntryTable.h"
#include "VisibleText.h"

QByteArray ListEntries(const TEntryTable &table) {
    QString listing;
    for (int row = TEntryTable::FixedRows; row < table.RowCount(); ++row) {
        if (!table.RowHasData(row))
            continue;
        listing += VisibleText(table.Cell(TEntryTable::NameColumn, row)) + u'\t' +
                   VisibleText(table.Cell(TEntryTable::LoginColumn, row)) + u'\n';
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
