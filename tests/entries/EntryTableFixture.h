// Test helpers: put entries into a table and read them back as string lists, so that a
// failing comparison prints the whole entry.
#pragma once

#include "EntryDocument.h"
#include "TEntryTable.h"

#include <QList>
#include <QStringList>

// The stamp every test table hands out, so stamps are predictable.
inline const QString FixedStamp = QStringLiteral("2024-05-01 13:05:09");

inline TEntryTable::StampSource FixedStampSource() {
    return [] { return FixedStamp; };
}

// fields: Name, Login, password, Updated (missing ones stay empty).
inline void PutEntry(TEntryTable &table, int row, const QStringList &fields) {
    table.SetCell(TEntryTable::NameColumn, row, fields.value(0));
    table.SetCell(TEntryTable::LoginColumn, row, fields.value(1));
    table.SetRowPassword(row, fields.value(2));
    table.SetCell(TEntryTable::UpdatedColumn, row, fields.value(3));
}

// Name, Login, real password, Updated.
inline QStringList EntryAt(const TEntryTable &table, int row) {
    return {table.Cell(TEntryTable::NameColumn, row), table.Cell(TEntryTable::LoginColumn, row),
            table.PasswordForRow(row), table.Cell(TEntryTable::UpdatedColumn, row)};
}

inline const QStringList EmptyEntry{QString(), QString(), QString(), QString()};

// Rows 1 .. count, named "e01", "e02", ... with a password each.
inline void FillRows(TEntryTable &table, int count) {
    for (int row = 1; row <= count; ++row) {
        if (row >= table.RowCount())
            table.SetRowCount(row + 1);
        const QString number = QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
        PutEntry(table, row,
                 {QStringLiteral("e") + number, QStringLiteral("login") + number, QStringLiteral("pw") + number,
                  FixedStamp});
    }
}

// The entry document of a whole table, as the window saves and opens it: the table's
// entries written, or the document's entries put into the table. On a failed read the
// table is left as it was.
inline QByteArray EntriesToJson(const TEntryTable &table) {
    return EntriesToJson(table.Entries());
}

inline bool LoadEntriesFromJson(TEntryTable &table, const QByteArray &document, QString *problem = nullptr) {
    TEntryList entries;
    if (!LoadEntriesFromJson(entries, document, problem))
        return false;
    table.ReplaceEntries(entries);
    return true;
}

inline bool LoadImportedEntriesFromJson(TEntryTable &table, const QByteArray &document, QString *problem = nullptr) {
    TEntryList entries;
    if (!LoadImportedEntriesFromJson(entries, document, problem))
        return false;
    table.ReplaceEntries(entries);
    return true;
}
