// Texts with a number: the plural form each catalog language takes for a whole number,
// the number grouped as the language writes it, and the text the catalog gives for both.
#include "CountText.h"
#include "TestFiles.h"
#include "uLocale.h"

#include <QTemporaryDir>
#include <QTest>

// Plural categories, grouping and catalog lookup are checked through the free functions from
// CountText.h and uLocale.h.
class tst_CountText : public QObject {
    Q_OBJECT

private slots:
    void pluralCategory_data();
    void pluralCategory();
    void groupedNumber_data();
    void groupedNumber();
    void translateCountFallsBackToOther();
};

void tst_CountText::pluralCategory_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("category");

    // The Russian rows expect one for a last digit of 1 unless the last two digits are 11 (21 one,
    // 11 many), few for a last digit of 2 to 4 (3, 1234), and many for 0, 12 and 111.
    QTest::newRow("ru 1") << "ru" << qint64(1) << "one";
    QTest::newRow("ru 21") << "ru" << qint64(21) << "one";
    QTest::newRow("ru 11") << "ru" << qint64(11) << "many";
    QTest::newRow("ru 3") << "ru" << qint64(3) << "few";
    QTest::newRow("ru 1234") << "ru" << qint64(1234) << "few";
    QTest::newRow("ru 12") << "ru" << qint64(12) << "many";
    QTest::newRow("ru 0") << "ru" << qint64(0) << "many";
    QTest::newRow("ru 111") << "ru" << qint64(111) << "many";
    QTest::newRow("en 1") << "en" << qint64(1) << "one";
    // English gives one only for 1; 0 is other.
    QTest::newRow("en 0") << "en" << qint64(0) << "other";
    QTest::newRow("de 21") << "de" << qint64(21) << "other";
    // esp expects many for 1000000 while de expects other for the same number and it expects other
    // for 1000001, so only esp among these rows has a separate category for a million.
    QTest::newRow("esp 1000000") << "esp" << qint64(1000000) << "many";
    QTest::newRow("it 1000001") << "it" << qint64(1000001) << "other";
    QTest::newRow("de 1000000") << "de" << qint64(1000000) << "other";
    // cn and jp expect other even for 1: these languages use a single form.
    QTest::newRow("cn 1") << "cn" << qint64(1) << "other";
    QTest::newRow("jp 1") << "jp" << qint64(1) << "other";
    // A code outside the catalog languages is expected to follow the English rules.
    QTest::newRow("unknown code as en") << "xx" << qint64(1) << "one";
}

void tst_CountText::pluralCategory() {
    QFETCH(QString, code);
    QFETCH(qint64, n);
    QFETCH(QString, category);
    QCOMPARE(PluralCategory(code, n), category);
}

void tst_CountText::groupedNumber_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("grouped");

    QTest::newRow("en") << "en"
                        << "12,345";
    QTest::newRow("de") << "de"
                        << "12.345";
    QTest::newRow("it") << "it"
                        << "12.345";
    QTest::newRow("esp") << "esp"
                         << "12.345";
    // Russian groups with a character given here as a Unicode escape, neither comma nor full stop.
    QTest::newRow("ru") << "ru" << QString::fromUtf8("12\u00A0345");
    QTest::newRow("cn") << "cn"
                        << "12,345";
    QTest::newRow("jp") << "jp"
                        << "12,345";
}

void tst_CountText::groupedNumber() {
    QFETCH(QString, code);
    QFETCH(QString, grouped);
    // Every row groups the same number 12345, so only the grouping character varies with the code.
    QCOMPARE(GroupedNumber(code, 12345), grouped);
}

void tst_CountText::translateCountFallsBackToOther() {
    QTemporaryDir folder;
    const QString catalog = folder.filePath(QStringLiteral("languages.json"));
    // The catalog holds only the one and other forms, so any number in Russian's few or many
    // categories has no form of its own.
    QVERIFY(WriteAll(catalog, R"({"ru": {"n.one": "%1 запись", "n.other": "%1 записи"}})"));
    // The catalog must load before the language is set; TranslateCount then draws its forms from
    // the ru table.
    QVERIFY(TryLoadCatalog(catalog));
    SetCurrentLanguage(QStringLiteral("ru"));

    // 21 is in Russian's one category, so the one form is used with the number put in place of %1.
    QCOMPARE(TranslateCount(QStringLiteral("n"), 21), QStringLiteral("21 запись"));
    // No "many" form in this catalog: the "other" one stands in.
    QCOMPARE(TranslateCount(QStringLiteral("n"), 5), QStringLiteral("5 записи"));
    // 1001 ends in 1 but not 11, so it takes the one form, and the number is grouped the Russian
    // way before substitution, as groupedNumber expects.
    QCOMPARE(TranslateCount(QStringLiteral("n"), 1001), QString::fromUtf8("1\u00A0001 запись"));
}

QTEST_GUILESS_MAIN(tst_CountText)
#include "tst_CountText.moc"
