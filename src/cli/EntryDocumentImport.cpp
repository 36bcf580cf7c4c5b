// The check that `import` stores only an entry document, in the program's own form.
#include "EntryDocumentImport.h"

#include "EntryDocument.h"
#include "TEntryTable.h"
#include "WipeText.h"

#include <utility>

bool ToCanonicalEntryDocument(const QString &documentPath, QString &text, QString &errorText) {
    TEntryTable table;
    QString problem;
    if (!LoadEntriesFromJson(table, text, &problem)) {
        errorText = QStringLiteral("Document \"%1\" is not an entry document: %2.").arg(documentPath, problem);
        return false;
    }
    QString canonical = EntriesToJson(table);
    WipeText(text);
    text = std::move(canonical);
    return true;
}
