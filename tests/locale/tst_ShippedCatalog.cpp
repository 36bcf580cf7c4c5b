// The languages.json the program ships: every key the program uses, in every language
// it offers, and the copy beside the executables matches the source.
#include "CountText.h"
#include "JsonFirstNameReader.h"
#include "LanguageChoice.h"
#include "TestFiles.h"
#include "uLocale.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
// Every plain text key the program uses. Each language table must hold exactly these plus its
// count keys, so a key added here must be added for every language in languages.json, and the size
// pinned in initTestCase must be raised.
const QStringList TextKeys{
    "appTitle",
    "language",
    "save",
    "delete",
    "changeMaster",
    "lock",
    "about",
    "columnSite",
    "columnLogin",
    "fieldPassword",
    "columnUpdated",
    "copyPassword",
    "copyLogin",
    "copy",
    "edit",
    "enterCurrentMaster",
    "wrongCurrentMaster",
    "enterNewMaster",
    "passphraseTooShort",
    "repeatNewMaster",
    "passphrasesMismatch",
    "changeMasterFailed",
    "changeMasterDone",
    "aboutTitle",
    "ok",
    "cancel",
    "dataFolderFailed",
    "vaultUnreadable",
    "vaultInUse",
    "vaultInUseComputer",
    "vaultInUseFile",
    "replace",
    "merge",
    "mergeKeepsTwice",
    "mergedWithDisk",
    "mergeFromOther",
    "mergeRemovedByOther",
    "mergeKeptTwice",
    "vaultOtherPassphrase",
    "updatedFromDisk",
    "copiesMerged",
    "vaultUnopened",
    "copyUnopened",
    "openOtherPassphrase",
    "enterOtherPassphrase",
    "otherPassphraseMerge",
    "keepThisPassphrase",
    "keepOtherPassphrase",
    "discard",
    "unsavedChanges",
    "generatePassword",
    "languageName",
    "entries",
    "hidden",
    "emptyCell",
    "cellActions",
    "minimize",
    "maximize",
    "restore",
    "close",
    "find",
    "entriesShown",
    "savedAt",
    "notSaved",
};

// Texts with a number: one key per plural form the language's rule gives, and "other".
const QStringList CountKeys{"entryCount"};

// Builds the count keys one language table must hold. It starts with "other", asks PluralCategory
// for each sample number, and adds each category not seen before, keeping first-seen order. Every
// CountKeys entry is then paired with every category. For example, if the rule gives "one" for 1
// and "other" otherwise, the result is "entryCount.other" and "entryCount.one".
QStringList CountKeysOf(const QString &code) {
    QStringList categories{QStringLiteral("other")};
    // The samples vary in last digit, teens, hundreds and size. Only categories the rule gives for
    // one of these numbers are required.
    for (const qint64 n : {0, 1, 2, 3, 5, 11, 12, 21, 22, 25, 101, 111, 1000, 1000000, 2000000})
        if (!categories.contains(PluralCategory(code, n)))
            categories << PluralCategory(code, n);
    QStringList keys;
    for (const QString &key : CountKeys)
        for (const QString &category : categories)
            keys << key + QLatin1Char('.') + category;
    return keys;
}

} // namespace

// Reads the shipped catalog once in initTestCase. The later slots check its keys, duplicates and
// copy against that one reading.
class tst_ShippedCatalog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void holdsEveryKeyForEveryCode_data();
    void holdsEveryKeyForEveryCode();
    void noDuplicateNames();
    void copiedBesideExecutables();

private:
    // The raw bytes of the source catalog, kept for byte comparisons and the duplicate search.
    QByteArray FSource;
    // The catalog as the program's own reader parses it, which keeps the first of duplicate names.
    QJsonObject FCatalog;
};

void tst_ShippedCatalog::initTestCase() {
    // Pins the list's length, so a key dropped from TextKeys by mistake fails here.
    QCOMPARE(TextKeys.size(), 64);
    FSource = ReadAll(QStringLiteral(KEYHAVEN_SOURCE_CATALOG));
    QVERIFY(!FSource.isEmpty());
    const auto root = JsonFirstNameReader::Parse(QString::fromUtf8(FSource));
    QVERIFY(root && root->isObject());
    FCatalog = root->toObject();
    // One top-level table per offered code. Together with the per-code check that each table
    // exists, this means there is no extra table.
    QCOMPARE(QStringList(FCatalog.keys()).size(), LanguageCodes().size());
}

// One row per offered language code, named by the code, so a failure shows which language is
// wrong.
void tst_ShippedCatalog::holdsEveryKeyForEveryCode_data() {
    QTest::addColumn<QString>("code");
    for (const QString &code : LanguageCodes())
        QTest::newRow(qPrintable(code)) << code;
}

void tst_ShippedCatalog::holdsEveryKeyForEveryCode() {
    QFETCH(QString, code);
    const QJsonValue table = FCatalog.value(code);
    QVERIFY(table.isObject());
    // Both lists are sorted, so the order of keys in the file does not matter. Only a missing,
    // extra or misspelt key differs.
    QStringList keys = table.toObject().keys();
    QStringList expected = TextKeys + CountKeysOf(code);
    keys.sort();
    expected.sort();
    QCOMPARE(keys, expected); // no key missing, none misspelt

    for (const QString &key : expected) {
        const QJsonValue text = table.toObject().value(key);
        QVERIFY2(text.isString(), qPrintable(key));
        QVERIFY2(!text.toString().isEmpty(), qPrintable(key));
        // Leading or trailing blanks or line breaks in a text are rejected as well as empty texts.
        QVERIFY2(text.toString() == text.toString().trimmed(), qPrintable(key));
    }
}

void tst_ShippedCatalog::noDuplicateNames() {
    // A standard reader keeps the last of duplicate names, ours the first: they agree
    // only when every name is unique.
    const QJsonDocument standard = QJsonDocument::fromJson(FSource);
    // Equal only when no name repeats with different content. The byte count below also catches a
    // table repeated with the same content.
    QCOMPARE(standard.object(), FCatalog);
    for (const QString &code : LanguageCodes()) {
        // The pattern is the quoted code directly followed by a colon. It only matches where the
        // file writes no blank between a table's name and its colon.
        const QByteArray table = "\"" + code.toUtf8() + "\":";
        QCOMPARE(FSource.count(table), 1);
    }
}

// The copy next to the test executable must be byte-for-byte the source file, not merely
// equivalent JSON.
void tst_ShippedCatalog::copiedBesideExecutables() {
    const QString besideTests = QCoreApplication::applicationDirPath() + "/languages.json";
    QCOMPARE(ReadAll(besideTests), FSource);

    // The program's own lookup finds a translated text for every key.
    QVERIFY(LoadLanguageCatalog(QCoreApplication::applicationDirPath()));
    for (const QString &code : LanguageCodes()) {
        // Checks every code through SetCurrentLanguage and LookupText against the test's own
        // parse, so loading, code handling and lookup all agree with the file. Only TextKeys are
        // compared.
        SetCurrentLanguage(code);
        for (const QString &key : TextKeys)
            QVERIFY2(LookupText(key) == FCatalog.value(code).toObject().value(key).toString(), qPrintable(key));
    }
}

// A test main without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(tst_ShippedCatalog)
#include "tst_ShippedCatalog.moc"
