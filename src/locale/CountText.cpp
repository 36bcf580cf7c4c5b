// Plural forms and grouped numbers by catalog language; see CountText.h.
#include "CountText.h"

#include "uLocale.h"

#include <QLocale>

namespace {

// The catalog's own codes are not all locale names ("cn", "esp", "jp").
QLocale LocaleOf(const QString &code) {
    if (code == u"ru")
        return QLocale(QLocale::Russian, QLocale::Russia);
    if (code == u"de")
        return QLocale(QLocale::German, QLocale::Germany);
    if (code == u"cn")
        return QLocale(QLocale::Chinese, QLocale::China);
    if (code == u"it")
        return QLocale(QLocale::Italian, QLocale::Italy);
    if (code == u"esp")
        return QLocale(QLocale::Spanish, QLocale::Spain);
    if (code == u"jp")
        return QLocale(QLocale::Japanese, QLocale::Japan);
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QString RussianCategory(qint64 n) {
    const qint64 lastDigit = n % 10;
    const qint64 lastTwo = n % 100;
    if (lastDigit == 1 && lastTwo != 11)
        return QStringLiteral("one");
    if (lastDigit >= 2 && lastDigit <= 4 && (lastTwo < 12 || lastTwo > 14))
        return QStringLiteral("few");
    return QStringLiteral("many");
}

} // namespace

QString PluralCategory(const QString &code, qint64 n) {
    n = n < 0 ? -n : n;
    if (code == u"ru")
        return RussianCategory(n);
    if (code == u"cn" || code == u"jp")
        return QStringLiteral("other");
    if (n == 1)
        return QStringLiteral("one");
    // Italian and Spanish say "un millón de entradas": whole millions take their own form.
    if ((code == u"it" || code == u"esp") && n != 0 && n % 1000000 == 0)
        return QStringLiteral("many");
    return QStringLiteral("other");
}

QString GroupedNumber(const QString &code, qint64 n) {
    return LocaleOf(code).toString(n);
}

QString TranslateCount(const QString &key, qint64 n) {
    const QString code = CurrentLanguage();
    QString text = LookupText(key + QLatin1Char('.') + PluralCategory(code, n));
    if (text.isEmpty())
        text = Translate(key + QStringLiteral(".other"));
    return text.arg(GroupedNumber(code, n));
}
