// Reading the document file of `import` into entries.
#include "ReadImportDocument.h"

#include "EntryDocument.h"
#include "ReadWholeFile.h"
#include "ScopedWipe.h"
#include "uVaultStore.h"

// A document import accepts must also save: its written form is at most three times as
// long as the file read (the arithmetic is beside VaultMaxDocumentBytes). That holds for
// valid UTF-8 JSON only: a control character left raw in a string, which JSON forbids,
// would be written as a six-byte escape, so it is refused, as invalid UTF-8 is.
static_assert(3 * MaxImportDocumentBytes <= VaultMaxDocumentBytes);

bool ReadImportDocument(const QString &path, TEntryList &entries, QString &errorText) {
    QString reason;
    std::optional<QByteArray> bytes = ReadWholeFile(path, reason, MaxImportDocumentBytes);
    if (!bytes) {
        errorText = QStringLiteral("Cannot read document \"%1\": %2").arg(path, reason);
        return false;
    }
    ScopedWipe wipeBytes(*bytes); // the document holds the passwords in the clear
    // The entry reader would read an invalid sequence as U+FFFD; a document to import is
    // refused instead, so that what is stored is what its author wrote.
    if (!bytes->isValidUtf8()) {
        errorText = QStringLiteral("Document \"%1\" is not UTF-8 text.").arg(path);
        return false;
    }
    if (!LoadImportedEntriesFromJson(entries, *bytes, &reason)) {
        errorText = QStringLiteral("Document \"%1\" is not an entry document: %2.").arg(path, reason);
        return false;
    }
    return true;
}
