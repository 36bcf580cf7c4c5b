// Folding texts for Find; see FindText.h.
#include "FindText.h"

#include <algorithm>

namespace {

bool IsAscii(const QString &text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

bool DropsAccents(QChar::Script script) {
    return script == QChar::Script_Latin || script == QChar::Script_Cyrillic || script == QChar::Script_Greek;
}

} // namespace

QString FoldForFind(const QString &text) {
    // Most Sites and Logins are ASCII: no decomposition to do.
    if (IsAscii(text))
        return text.toLower();
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    QChar::Script baseScript = QChar::Script_Unknown;
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing) {
            if (!DropsAccents(baseScript))
                kept.append(c);
            continue;
        }
        baseScript = c.script();
        kept.append(c);
    }
    // Composed again, so that a kept mark and its letter are found only together.
    return kept.toCaseFolded().normalized(QString::NormalizationForm_C);
}

bool EntryMatchesFind(const TRowData &entry, const QString &foldedNeedle) {
    // An ASCII text folds to its small letters: compared in place, without a folded copy.
    const auto contains = [&foldedNeedle](const QString &text) {
        return IsAscii(text) ? text.contains(foldedNeedle, Qt::CaseInsensitive)
                             : FoldForFind(text).contains(foldedNeedle);
    };
    return contains(entry.Name) || contains(entry.Login);
}
