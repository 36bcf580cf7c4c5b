// The one escaping of keyhaven-vault's output: every character a terminal would act on,
// or that would turn text around, shows as an escape, and no two texts show alike.
#include "ArgumentText.h"
#include "VisibleText.h"

#include <QTest>

// Each test function is paired with a _data slot of the same name. QTest runs the function once
// per row the slot adds, and QFETCH gives it that row's columns.
class tst_VisibleText : public QObject {
    Q_OBJECT

private slots:
    void escapesWhatATerminalWouldActOn_data();
    void escapesWhatATerminalWouldActOn();
    void argumentsShowEveryByte_data();
    void argumentsShowEveryByte();
};

// Each row holds an input text, the exact text VisibleText must return for it, and whether
// HoldsControlCharacter must flag the input. The rows cover C0 and DEL, the C1 range, the
// bidirectional formatting ranges and their neighbours, and surrogate cases.
void tst_VisibleText::escapesWhatATerminalWouldActOn_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("visible");
    QTest::addColumn<bool>("holdsControl");

    // Builds a QString from raw UTF-16 code units. This way a row can hold lone or reversed
    // surrogates and C1 characters, which a narrow string literal would turn into other units
    // through UTF-8.
    const auto units = [](std::initializer_list<char16_t> codes) {
        QString text;
        for (const char16_t code : codes)
            text += QChar(code);
        return text;
    };
    // Non-ASCII letters and a surrogate pair pass through unchanged, so a correct pair is never
    // split into escapes.
    QTest::newRow("plain ASCII") << "mail.example.org"
                                 << "mail.example.org" << false;
    QTest::newRow("letters and an astral character") << "Ünïcode 🔑"
                                                     << "Ünïcode 🔑" << false;
    QTest::newRow("the escapes list always had") << "a\\b\tc\nd\re"
                                                 << "a\\\\b\\tc\\nd\\re" << true;
    QTest::newRow("window title") << "\x1b]0;owned\x07"
                                  << "\\u001B]0;owned\\u0007" << true;
    QTest::newRow("screen cleared") << "\x1b[2J"
                                    << "\\u001B[2J" << true;
    QTest::newRow("colours") << "\x1b[31mred\x1b[0m"
                             << "\\u001B[31mred\\u001B[0m" << true;
    QTest::newRow("NUL and unit separator") << QString::fromLatin1("a\0b\x1f", 4) << "a\\u0000b\\u001F" << true;
    QTest::newRow("DEL") << "\x7f"
                         << "\\u007F" << true;
    // Both ends of the C1 range and 0x9B in between are escaped. 0x9B is the one-unit form of CSI,
    // so the whole range is treated like C0.
    QTest::newRow("C1 controls, first, CSI, last") << units({0x80, 0x9B, 0x9F}) << "\\u0080\\u009B\\u009F" << true;
    // Bidirectional formatting characters are escaped because they reorder what is displayed. Here
    // the override would show the text after it reversed.
    QTest::newRow("right-to-left override") << "evil\u202Emoc.elpmaxe"
                                            << "evil\\u202Emoc.elpmaxe" << true;
    QTest::newRow("embeddings, overrides, pop")
        << units({0x202A, 0x202B, 0x202C, 0x202D}) << "\\u202A\\u202B\\u202C\\u202D" << true;
    QTest::newRow("isolates") << units({0x2066, 0x2067, 0x2068, 0x2069}) << "\\u2066\\u2067\\u2068\\u2069" << true;
    QTest::newRow("direction marks") << units({0x200E, 0x200F}) << "\\u200E\\u200F" << true;
    // Just outside each range: no-break space, joiner, separators, narrow space, U+206A.
    QTest::newRow("neighbours kept") << units({0xA0, 0x200D, 0x2029, 0x202F, 0x2065, 0x206A})
                                     << units({0xA0, 0x200D, 0x2029, 0x202F, 0x2065, 0x206A}) << false;
    // The escape's own form, typed literally, does not read as the character.
    QTest::newRow("an escape written out") << "\\u001B\\xFF"
                                           << "\\\\u001B\\\\xFF" << false;
    QTest::newRow("lone high surrogate") << units({u'a', 0xD800, u'b'}) << "a\\uD800b" << false;
    QTest::newRow("pair reversed") << units({0xDC00, 0xD800}) << "\\uDC00\\uD800" << false;
    QTest::newRow("byte that is not UTF-8, as a message holds it") << units({0xDCFF}) << "\\xFF" << false;
}

void tst_VisibleText::escapesWhatATerminalWouldActOn() {
    QFETCH(QString, text);
    QFETCH(QString, visible);
    QFETCH(bool, holdsControl);
    QCOMPARE(VisibleText(text), visible);
    QCOMPARE(HoldsControlCharacter(text), holdsControl);
    // Checks that escaping is complete: for every row, the escaped text holds nothing
    // HoldsControlCharacter would report.
    QVERIFY(!HoldsControlCharacter(VisibleText(text)));
}

// Pairs raw argument bytes with their display after ArgumentForMessage and then VisibleText. Valid
// UTF-8 stays readable, and each byte that is not part of a valid sequence shows as \x and two hex
// digits.
void tst_VisibleText::argumentsShowEveryByte_data() {
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QString>("shown");

    QTest::newRow("ASCII") << QByteArray("list") << "list";
    QTest::newRow("UTF-8 kept") << QByteArray("caf\xC3\xA9") << "café";
    // A U+FFFD typed as real UTF-8 stays U+FFFD, so it can never be confused with an invalid byte,
    // which shows as a \x escape.
    QTest::newRow("replacement character as typed") << QByteArray("\xEF\xBF\xBD") << "\uFFFD";
    QTest::newRow("byte FF") << QByteArray("l\xFFst") << "l\\xFFst";
    // Only bytes outside a valid sequence are escaped. 0xC3 expects a continuation byte but gets
    // '(', so it becomes \xC3 and '(' is kept.
    QTest::newRow("sequence cut short") << QByteArray("\xC3(") << "\\xC3(";
    // ED A0 80 would encode the surrogate U+D800, and the next row's C0 80 is an overlong NUL.
    // Strict UTF-8 decoding rejects both, so every one of their bytes is shown escaped.
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << "\\xED\\xA0\\x80";
    QTest::newRow("overlong NUL") << QByteArray("\xC0\x80") << "\\xC0\\x80";
    // Valid bytes that are control characters still pass through VisibleText's control escaping,
    // so the two steps compose.
    QTest::newRow("control sequence") << QByteArray("\x1b[2J") << "\\u001B[2J";
    // A backslash in the argument is doubled, so a typed "\xFF" cannot pass for an escaped byte.
    QTest::newRow("backslash") << QByteArray("a\\xFF") << "a\\\\xFF";
}

void tst_VisibleText::argumentsShowEveryByte() {
    QFETCH(QByteArray, argument);
    QFETCH(QString, shown);
    QCOMPARE(VisibleText(ArgumentForMessage(argument)), shown);
}

QTEST_GUILESS_MAIN(tst_VisibleText)
#include "tst_VisibleText.moc"
