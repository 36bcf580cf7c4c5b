// Texts that hold a number of things: the plural form each language of the catalog asks
// for (CLDR's rules for whole numbers) and the number grouped as the language writes it.
#pragma once

#include <QString>

// "one", "few", "many" or "other": the form a whole number n takes in the language of
// the catalog code (ru, en, de, cn, it, esp, jp; any other code as en).
[[nodiscard]] QString PluralCategory(const QString &code, qint64 n);

// n grouped by thousands as the language of the code writes it ("1,234", "1.234",
// "1 234").
[[nodiscard]] QString GroupedNumber(const QString &code, qint64 n);

// The current language's text for "<key>.<category of n>" (falling back to
// "<key>.other"), with %1 replaced by n grouped.
[[nodiscard]] QString TranslateCount(const QString &key, qint64 n);
