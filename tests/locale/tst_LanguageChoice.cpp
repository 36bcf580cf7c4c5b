// The language chosen at start-up from the stored code.
#include "LanguageChoice.h"

#include <QTest>

// Start-up language selection is checked through LanguageCodes, StartupLanguage and
// SelectLanguageIndex.
class tst_LanguageChoice : public QObject {
    Q_OBJECT

private slots:
    void offersSevenCodesInOrder();
    void startupLanguage_data();
    void startupLanguage();
    void indexFallbacks_data();
    void indexFallbacks();
};

void tst_LanguageChoice::offersSevenCodesInOrder() {
    // The order matters because SelectLanguageIndex returns positions in this list: indexFallbacks
    // expects esp at 5 and en at 1.
    QCOMPARE(LanguageCodes(), QStringList({"ru", "en", "de", "cn", "it", "esp", "jp"}));
}

void tst_LanguageChoice::startupLanguage_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("offered code") << "de"
                                  << "de";
    QTest::newRow("last code") << "jp"
                               << "jp";
    // Any code not in the list, the empty one included, falls back to en.
    QTest::newRow("unknown code") << "fr"
                                  << "en";
    QTest::newRow("empty") << ""
                           << "en";
    // StartupLanguage compares exactly, so DE is not matched to de; the lower-casing seen in
    // SettingsFile::Load happens before this call.
    QTest::newRow("not normalized here") << "DE"
                                         << "en";
}

void tst_LanguageChoice::startupLanguage() {
    QFETCH(QString, stored);
    QFETCH(QString, chosen);
    QCOMPARE(StartupLanguage(stored), chosen);
}

void tst_LanguageChoice::indexFallbacks_data() {
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("index");

    QTest::newRow("found") << LanguageCodes() << "esp" << 5;
    // A missing code falls back to the position of en when the list has it.
    QTest::newRow("English instead") << LanguageCodes() << "fr" << 1;
    // Without en the fallback is index 0, and an empty list gives -1.
    QTest::newRow("first without English") << QStringList{"ru", "de"} << "fr" << 0;
    QTest::newRow("no codes at all") << QStringList{} << "en" << -1;
}

void tst_LanguageChoice::indexFallbacks() {
    QFETCH(QStringList, codes);
    QFETCH(QString, code);
    QFETCH(int, index);
    QCOMPARE(SelectLanguageIndex(codes, code), index);
}

QTEST_GUILESS_MAIN(tst_LanguageChoice)
#include "tst_LanguageChoice.moc"
