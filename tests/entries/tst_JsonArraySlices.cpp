// Splitting a JSON array's text into runs of elements: cuts only at top-level commas, never
// inside strings (escaped quotes included) or nested values, and no runs at all for a text
// the whole parse must judge.
#include "JsonArraySlices.h"

#include <QByteArrayList>
#include <QTest>

class tst_JsonArraySlices : public QObject {
    Q_OBJECT

private slots:
    void runs_data();
    void runs();
};

// Each row gives the array text, how many elements go into a run, and the expected runs, each
// without the enclosing brackets.
void tst_JsonArraySlices::runs_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("perRun");
    QTest::addColumn<QByteArrayList>("runs"); // empty: no runs

    QTest::newRow("one at a time") << QByteArray("[1,2,3]") << 1 << QByteArrayList{"1", "2", "3"};
    QTest::newRow("two at a time") << QByteArray("[1,2,3]") << 2 << QByteArrayList{"1,2", "3"};
    // With more per run than there are elements, all of them come out in a single run.
    QTest::newRow("all in one run") << QByteArray("[1,2,3]") << 5 << QByteArrayList{"1,2,3"};
    // Whitespace outside the brackets is dropped, but whitespace around each element stays inside
    // its run.
    QTest::newRow("whitespace around") << QByteArray(" \n[ 1 ,\t2 ]\r\n ") << 1 << QByteArrayList{" 1 ", "\t2 "};
    // Commas, brackets and braces inside a string must not cut the text or change the nesting
    // depth.
    QTest::newRow("commas and brackets in strings")
        << QByteArray(R"(["a,]","b}{[",1])") << 1 << QByteArrayList{R"("a,]")", R"("b}{[")", "1"};
    // The escaped quote does not end the first string, and in "c\\" the backslash is itself
    // escaped, so the quote after it does end the string.
    QTest::newRow("escaped quote and backslash")
        << QByteArray(R"(["a\",b","c\\",2])") << 1 << QByteArrayList{R"("a\",b")", R"("c\\")", "2"};
    // Commas inside nested objects and arrays are below the top level, so each nested value stays
    // whole.
    QTest::newRow("nested values") << QByteArray(R"([{"a":[1,2]},[3,{"b":4}],5])") << 1
                                   << QByteArrayList{R"({"a":[1,2]})", R"([3,{"b":4}])", "5"};
    QTest::newRow("not an array") << QByteArray(R"({"a":1})") << 1 << QByteArrayList{};
    // An empty array yields no runs at all, not one empty run.
    QTest::newRow("empty array") << QByteArray("[ ]") << 1 << QByteArrayList{};
    // Each malformed text below yields no runs rather than a partial list.
    QTest::newRow("trailing comma") << QByteArray("[1,2,]") << 1 << QByteArrayList{};
    QTest::newRow("doubled comma") << QByteArray("[1,,2]") << 1 << QByteArrayList{};
    QTest::newRow("garbage after") << QByteArray("[1,2] x") << 1 << QByteArrayList{};
    QTest::newRow("two arrays") << QByteArray("[1][2]") << 1 << QByteArrayList{};
    QTest::newRow("unclosed") << QByteArray("[1,[2]") << 1 << QByteArrayList{};
    QTest::newRow("unclosed string") << QByteArray(R"([1,"2])") << 1 << QByteArrayList{};
    // The text ends straight after a backslash inside an open string.
    QTest::newRow("escape at the end") << QByteArray(R"(["\)") << 1 << QByteArrayList{};
    QTest::newRow("stray brace") << QByteArray("[1}") << 1 << QByteArrayList{};
    // An empty byte array yields no runs.
    QTest::newRow("nothing") << QByteArray() << 1 << QByteArrayList{};
}

void tst_JsonArraySlices::runs() {
    QFETCH(QByteArray, json);
    QFETCH(int, perRun);
    QFETCH(QByteArrayList, runs);
    QByteArrayList found;
    // Each run is a view, copied into a byte array here so that the list can be compared with the
    // expected runs.
    for (const QByteArrayView run : JsonArraySlices(json, perRun))
        found << run.toByteArray();
    QCOMPARE(found, runs);
}

QTEST_GUILESS_MAIN(tst_JsonArraySlices)
#include "tst_JsonArraySlices.moc"
