// The Updated stamp of an entry: local date and time with the locale's time separator.
#include "UpdatedStamp.h"

namespace {
bool IsHourLetter(QChar c) {
    return c == u'h' || c == u'H';
}

QString TwoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
} // namespace

// Skips to the first run of hour letters in the short time format and takes the character just
// after it. For example, "HH:mm" gives ':' and "H.mm" gives '.'. A letter, digit, space or quote
// there, as in "HH 'h' mm", falls back to ':', and so does a format without hour letters.
QChar LocaleTimeSeparator(const QLocale &locale) {
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    qsizetype pos = 0;
    while (pos < format.size() && !IsHourLetter(format[pos]))
        ++pos;
    while (pos < format.size() && IsHourLetter(format[pos]))
        ++pos;
    if (pos < format.size()) {
        const QChar candidate = format[pos];
        if (!candidate.isLetterOrNumber() && !candidate.isSpace() && candidate != u'\'')
            return candidate;
    }
    return u':';
}

QString FormatUpdatedStamp(const QDateTime &when, QChar timeSeparator) {
    const QDate date = when.date();
    const QTime time = when.time();
    // The year is padded to four digits and the other fields are padded to two. The multi-argument
    // arg fills %2 to %7 in order, so the separator lands in both %7 places.
    return QStringLiteral("%1-%2-%3 %4%7%5%7%6")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(TwoDigits(date.month()), TwoDigits(date.day()), TwoDigits(time.hour()), TwoDigits(time.minute()),
             TwoDigits(time.second()), QString(timeSeparator));
}

QString CurrentUpdatedStamp() {
    return FormatUpdatedStamp(QDateTime::currentDateTime(), LocaleTimeSeparator(QLocale::system()));
}
