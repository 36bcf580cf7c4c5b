// Fuzzes the entry document reader with the vault's plaintext (UTF-8, as the vault hands
// it over) and checks that the entries of a document it accepts survive a save and a
// reload unchanged.
#include "EntryDocument.h"
#include "TEntryTable.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

// What a save keeps: every row that holds data, top to bottom, with its four values.
QList<QStringList> SavedEntries(const TEntryTable &table) {
    QList<QStringList> entries;
    for (int row = TEntryTable::FixedRows; row < table.RowCount(); ++row) {
        if (!table.RowHasData(row))
            continue;
        QStringList values;
        for (int col = 0; col < TEntryTable::ColumnCount; ++col)
            values << table.CellValue(col, row);
        entries << values;
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray document =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TEntryTable table;
    if (!LoadEntriesFromJson(table, document))
        return 0;

    // Otherwise every save would change the entries, and `import` would store a
    // document that the program reads differently.
    const QByteArray written = EntriesToJson(table);
    TEntryTable reread;
    QString problem;
    if (!LoadEntriesFromJson(reread, written, &problem) || SavedEntries(reread) != SavedEntries(table)) {
        std::fprintf(stderr, "the written document does not read back as the entries it was written from: %s\n%s\n",
                     qPrintable(problem), written.constData());
        std::abort();
    }
    return 0;
}
