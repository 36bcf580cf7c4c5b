// Fuzzes the catalog reader with whole languages.json files, then looks texts up in
// whatever shape the file gave the catalog.
#include "FuzzInputFile.h"
#include "LanguageChoice.h"
#include "uLocale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const FuzzInputFile input(QStringLiteral("languages.json"));
    if (!TryLoadCatalog(input.Write(data, size)))
        return 0;
    for (const QString &code : LanguageCodes()) {
        SetCurrentLanguage(code);
        (void)Translate(QStringLiteral("appTitle"));
    }
    return 0;
}
