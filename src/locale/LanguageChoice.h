// The interface languages the program offers and the choice of one at start-up.
#pragma once

#include <QString>
#include <QStringList>

// "ru", "en", "de", "cn", "it", "esp", "jp", in the order the selector shows them.
[[nodiscard]] const QStringList &LanguageCodes();

// The position of code in codes, else of "en", else 0; -1 when codes is empty.
[[nodiscard]] int SelectLanguageIndex(const QStringList &codes, const QString &code);

// The language to start in for a stored code: that code when it is offered, else "en".
[[nodiscard]] QString StartupLanguage(const QString &storedCode);
