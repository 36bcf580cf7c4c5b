// Fuzzes the entry document reader with the vault's plaintext (UTF-8, as the vault hands
// it over) and checks that the entries of a document it accepts survive a save and a
// reload unchanged.
#include "EntryDocument.h"
#include "TEntryList.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

// What a save keeps: every entry that holds data, in order, with its four values.
QList<QStringList> SavedEntries(const TEntryList &list) {
    QList<QStringList> entries;
    for (const TRowData &entry : list) {
        if (EntryHasData(entry))
            entries << QStringList{entry.Name, entry.Login, entry.Password, entry.Updated};
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray document =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TEntryList entries;
    if (!LoadEntriesFromJson(entries, document))
        return 0;

    // Otherwise every save would change the entries, and `import` would store a
    // document that the program reads differently.
    const QByteArray written = EntriesToJson(entries);
    TEntryList reread;
    QString problem;
    if (!LoadEntriesFromJson(reread, written, &problem) || SavedEntries(reread) != SavedEntries(entries)) {
        std::fprintf(stderr, "the written document does not read back as the entries it was written from: %s\n%s\n",
                     qPrintable(problem), written.constData());
        std::abort();
    }
    return 0;
}
