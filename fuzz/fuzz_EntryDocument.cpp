// Fuzzes the entry document reader with the vault's plaintext (UTF-8, as the vault hands
// it over) and checks that a document it accepts survives a save and a reload unchanged.
#include "EntryDocument.h"
#include "TEntryTable.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TEntryTable table;
    if (!LoadEntriesFromJson(table, text))
        return 0;

    // The program's own form must read back as itself, or every save would change the
    // entries (and `import` would store a document the program reads differently).
    const QString written = EntriesToJson(table);
    TEntryTable reread;
    QString problem;
    if (!LoadEntriesFromJson(reread, written, &problem) || EntriesToJson(reread) != written) {
        std::fprintf(stderr, "the written document does not read back as itself: %s\n%s\n", qPrintable(problem),
                     qPrintable(written));
        std::abort();
    }
    return 0;
}
