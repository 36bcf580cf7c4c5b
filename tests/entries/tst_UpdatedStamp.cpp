// The Updated stamp: its fixed field layout and the locale's time separator.
#include "UpdatedStamp.h"

#include <QRegularExpression>
#include <QTest>

// Each _data slot fills a table and QTest runs the slot of the same name once per row, so QFETCH
// names must match the addColumn names exactly.
class tst_UpdatedStamp : public QObject {
    Q_OBJECT

private slots:
    void formatsStamp_data();
    void formatsStamp();
    void localeTimeSeparator_data();
    void localeTimeSeparator();
    void currentStampIsLocalNow();
};

void tst_UpdatedStamp::formatsStamp_data() {
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("stamp");

    // The same instant is shared by two rows so that only the separator differs: 13:05:09 is
    // expected as 13:05:09 with ':' and as 13.05.09 with '.'.
    const QDateTime afternoon(QDate(2024, 5, 1), QTime(13, 5, 9));
    QTest::newRow("colon") << afternoon << QChar(':') << "2024-05-01 13:05:09";
    QTest::newRow("full stop") << afternoon << QChar('.') << "2024-05-01 13.05.09";
    QTest::newRow("midnight") << QDateTime(QDate(2023, 12, 31), QTime(0, 0, 0)) << QChar(':') << "2023-12-31 00:00:00";
    // The 999 milliseconds are absent from the expected stamp, so the layout stops at whole
    // seconds; 29 February checks that a leap-year date passes through unchanged.
    QTest::newRow("last second of the day")
        << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)) << QChar(':') << "2024-02-29 23:59:59";
    // Year 987 is expected as 0987, so the year field is zero-padded to four digits like every
    // other field.
    QTest::newRow("four-digit year") << QDateTime(QDate(987, 1, 2), QTime(3, 4, 5)) << QChar(':')
                                     << "0987-01-02 03:04:05";
}

void tst_UpdatedStamp::formatsStamp() {
    QFETCH(QDateTime, when);
    QFETCH(QChar, separator);
    QFETCH(QString, stamp);

    QCOMPARE(FormatUpdatedStamp(when, separator), stamp);
}

void tst_UpdatedStamp::localeTimeSeparator_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QChar>("separator");

    QTest::newRow("English (US)") << "en_US" << QChar(':');
    QTest::newRow("German") << "de_DE" << QChar(':');
    QTest::newRow("Finnish") << "fi_FI" << QChar('.');
    QTest::newRow("Danish") << "da_DK" << QChar('.');
    // Korean puts the day period before the hour, yet the expected separator is still the one
    // between hour and minute.
    QTest::newRow("hour after the day period (Korean)") << "ko_KR" << QChar(':');
    // This row expects the colon, the same as en_US, for a locale whose row name says it has no
    // single separator.
    QTest::newRow("no single separator (French, Canada)") << "fr_CA" << QChar(':');
}

void tst_UpdatedStamp::localeTimeSeparator() {
    QFETCH(QString, locale);
    QFETCH(QChar, separator);

    QCOMPARE(LocaleTimeSeparator(QLocale(locale)), separator);
}

void tst_UpdatedStamp::currentStampIsLocalNow() {
    // Reading the clock before and after the call brackets the moment CurrentUpdatedStamp reads
    // it.
    const QDateTime before = QDateTime::currentDateTime();
    const QString stamp = CurrentUpdatedStamp();
    const QDateTime after = QDateTime::currentDateTime();

    // The separator is escaped because a '.' separator would otherwise match any character in the
    // pattern.
    const QString separator = QRegularExpression::escape(QString(LocaleTimeSeparator(QLocale::system())));
    const QRegularExpression layout(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}%1\\d{2}%1\\d{2}$").arg(separator));
    QVERIFY2(layout.match(stamp).hasMatch(), qPrintable(stamp));

    const QString lowest = FormatUpdatedStamp(before, LocaleTimeSeparator(QLocale::system()));
    const QString highest = FormatUpdatedStamp(after, LocaleTimeSeparator(QLocale::system()));
    // Plain string comparison orders these stamps by time only because every field is zero-padded
    // to a fixed width and fields run from year down to seconds, so the before and after stamps
    // bound the result.
    QVERIFY2(lowest <= stamp && stamp <= highest, qPrintable(stamp));
}

QTEST_GUILESS_MAIN(tst_UpdatedStamp)
#include "tst_UpdatedStamp.moc"
