// The Updated stamp of an entry: local date and time as "yyyy-mm-dd hh:nn:ss", with the
// time separator of the user's locale in place of each colon. Largest unit first, so
// stamps sort chronologically as text.
#pragma once

#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>

// The separator between hours and minutes in the locale's short time format; a colon
// when the format has no single separator character there (e.g. "HH 'h' mm").
[[nodiscard]] QChar LocaleTimeSeparator(const QLocale &locale);

// The stamp of a given moment, for a given separator.
[[nodiscard]] QString FormatUpdatedStamp(const QDateTime &when, QChar timeSeparator);

// The stamp of now, in local time, with the system locale's separator.
[[nodiscard]] QString CurrentUpdatedStamp();
