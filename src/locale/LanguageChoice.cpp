// The interface languages the program offers and the choice of one at start-up.
#include "LanguageChoice.h"

const QStringList &LanguageCodes() {
    // Built once on first use. Positions matter, since SelectLanguageIndex returns indices into
    // this list.
    static const QStringList codes{QStringLiteral("ru"), QStringLiteral("en"), QStringLiteral("de"),
                                   QStringLiteral("cn"), QStringLiteral("it"), QStringLiteral("esp"),
                                   QStringLiteral("jp")};
    return codes;
}

int SelectLanguageIndex(const QStringList &codes, const QString &code) {
    if (codes.isEmpty())
        return -1;
    qsizetype index = codes.indexOf(code);
    if (index < 0)
        index = codes.indexOf(QStringLiteral("en"));
    // With neither code found, the first entry is used.
    return index < 0 ? 0 : int(index);
}

QString StartupLanguage(const QString &storedCode) {
    // The list is never empty, so the index is at least 0 and at() stays in range. An unknown code
    // such as "fr" starts in "en".
    return LanguageCodes().at(SelectLanguageIndex(LanguageCodes(), storedCode));
}
