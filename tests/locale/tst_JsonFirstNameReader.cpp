// The catalog's JSON reader: it must accept what JSON allows, refuse the rest, and keep
// the first of two members with the same name.
#include "JsonFirstNameReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Parse is checked against Qt's own parser on valid text, on scalar roots, on invalid text, on
// duplicate names and on deep nesting.
class tst_JsonFirstNameReader : public QObject {
    Q_OBJECT

private slots:
    void agreesWithQtOnValidText_data();
    void agreesWithQtOnValidText();
    void readsScalarRoots_data();
    void readsScalarRoots();
    void refusesInvalidText_data();
    void refusesInvalidText();
    void keepsFirstOfDuplicateNames();
    void deepNestingRefusedWithoutCrash();
};

void tst_JsonFirstNameReader::agreesWithQtOnValidText_data() {
    QTest::addColumn<QByteArray>("json");

    // Each row is text that Qt accepts; the test compares both results, so Qt's parser is the
    // reference for these rows.
    QTest::newRow("empty object") << QByteArray("{}");
    QTest::newRow("empty array") << QByteArray(" [ ] ");
    QTest::newRow("catalog shape") << QByteArray(R"({"en": {"ok": "OK", "cancel": "Cancel"}, "de": {"ok": "OK"}})");
    QTest::newRow("all kinds") << QByteArray(
        R"({"a": [1, -2.5, 3e2, 0.5E-1, 0, -0], "b": true, "c": false, "d": null})");
    QTest::newRow("escapes") << QByteArray(R"(["\" \\ \/ \b \f \n \r \t", "\u0041\u00e9\u4e2d"])");
    QTest::newRow("surrogate pair") << QByteArray(R"(["\ud83d\udd11"])");
    // The raw UTF-8 bytes pass through QString::fromUtf8 before Parse sees them.
    QTest::newRow("raw UTF-8") << QByteArray("{\"jp\": \"\xE3\x83\xAD\xE3\x83\x83\xE3\x82\xAF\"}");
    QTest::newRow("all whitespace kinds") << QByteArray("\t\r\n {\n\"k\"\t:\r\"v\" } \n");
}

void tst_JsonFirstNameReader::agreesWithQtOnValidText() {
    QFETCH(QByteArray, json);
    QJsonParseError error;
    const QJsonDocument expected = QJsonDocument::fromJson(json, &error);
    // A row that Qt itself rejects fails here, so a bad row cannot pass as agreement.
    QCOMPARE(error.error, QJsonParseError::NoError);

    // Parse takes a QString and returns an optional JSON value that is empty when the text is
    // refused.
    const auto parsed = JsonFirstNameReader::Parse(QString::fromUtf8(json));
    QVERIFY(parsed.has_value());
    // Only object and array roots occur in these rows; scalar roots are covered by
    // readsScalarRoots.
    if (expected.isObject())
        QCOMPARE(parsed->toObject(), expected.object());
    else
        QCOMPARE(parsed->toArray(), expected.array());
}

void tst_JsonFirstNameReader::readsScalarRoots_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QJsonValue>("value");

    // A root that is neither object nor array is accepted, with blanks allowed around it.
    QTest::newRow("string") << " \"text\" " << QJsonValue("text");
    // -12.5e1 is -125, so the exponent applies to the fraction.
    QTest::newRow("number") << "-12.5e1" << QJsonValue(-125.0);
    QTest::newRow("true") << "true" << QJsonValue(true);
    QTest::newRow("null") << "null" << QJsonValue(QJsonValue::Null);
}

void tst_JsonFirstNameReader::readsScalarRoots() {
    QFETCH(QString, json);
    QFETCH(QJsonValue, value);
    const auto parsed = JsonFirstNameReader::Parse(json);
    QVERIFY(parsed.has_value());
    QCOMPARE(*parsed, value);
}

void tst_JsonFirstNameReader::refusesInvalidText_data() {
    QTest::addColumn<QString>("json");

    // Empty and blank input is refused; a root value is required.
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << "  \n";
    QTest::newRow("trailing comma in object") << R"({"a": 1,})";
    QTest::newRow("trailing comma in array") << "[1,]";
    QTest::newRow("missing colon") << R"({"a" 1})";
    QTest::newRow("missing comma") << R"({"a": 1 "b": 2})";
    QTest::newRow("unquoted name") << "{a: 1}";
    QTest::newRow("single quotes") << "{'a': 'b'}";
    QTest::newRow("unterminated string") << R"({"a": "b)";
    QTest::newRow("unclosed object") << R"({"a": {"b": "c"})";
    QTest::newRow("raw line break in string") << "[\"a\nb\"]";
    QTest::newRow("unknown escape") << R"(["\x41"])";
    QTest::newRow("short unicode escape") << R"(["\u12"])";
    QTest::newRow("bad hex digit") << R"(["\u12g4"])";
    // Numbers follow the JSON grammar strictly: no leading zero, no sign without digits, no dot or
    // exponent without digits and no leading plus.
    QTest::newRow("leading zero") << "[01]";
    QTest::newRow("bare minus") << "[-]";
    QTest::newRow("dot without digits") << "[1.]";
    QTest::newRow("exponent without digits") << "[1e+]";
    QTest::newRow("leading plus") << "[+1]";
    QTest::newRow("capitalised literal") << "[True]";
    QTest::newRow("cut literal") << "[nul]";
    // Anything after the root value except whitespace is refused, whether text, a second value or
    // a comment.
    QTest::newRow("text after the value") << R"({"a": 1} x)";
    QTest::newRow("second value") << "{} {}";
    QTest::newRow("comment") << "{} // note";
}

void tst_JsonFirstNameReader::refusesInvalidText() {
    QFETCH(QString, json);
    QVERIFY(!JsonFirstNameReader::Parse(json).has_value());
}

void tst_JsonFirstNameReader::keepsFirstOfDuplicateNames() {
    // The inner "ok" and the root's "en" and "x" each occur twice; the first of each wins and
    // later ones add no member, so the root holds 2 members.
    const auto parsed = JsonFirstNameReader::Parse(
        uR"({"en": {"ok": "first", "ok": "second"}, "x": 1, "en": {"ok": "other table"}, "x": 2})");
    QVERIFY(parsed.has_value());
    const QJsonObject root = parsed->toObject();
    QCOMPARE(root.size(), 2);
    QCOMPARE(root.value("en").toObject().value("ok"), QJsonValue("first"));
    QCOMPARE(root.value("x"), QJsonValue(1));
}

void tst_JsonFirstNameReader::deepNestingRefusedWithoutCrash() {
    const int depth = 100000;
    // 100000 levels must give an empty result instead of exhausting the stack, while 100 levels
    // must still parse, so the depth limit lies between the two.
    QVERIFY(!JsonFirstNameReader::Parse(QString(depth, u'[') + QString(depth, u']')).has_value());
    const int usable = 100;
    QVERIFY(JsonFirstNameReader::Parse(QString(usable, u'[') + QString(usable, u']')).has_value());
}

QTEST_GUILESS_MAIN(tst_JsonFirstNameReader)
#include "tst_JsonFirstNameReader.moc"
