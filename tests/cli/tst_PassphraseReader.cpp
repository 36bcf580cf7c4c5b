// Passphrases as keyhaven-vault reads them: one line of standard input each, read in
// blocks but handed out line by line, at most 64 KiB, UTF-8 only; on a terminal with a
// prompt and without echo.
#include "MemoryConsole.h"
#include "PassphraseReader.h"

#include <QTest>

namespace {

// Rows built from this value test a line exactly at the limit and one byte past it.
constexpr qsizetype Limit = PassphraseReader::MaxPassphraseBytes;
// The prompt is shown only on a terminal. readsOneLineEach checks that standard error stays empty
// without one.
const QString Prompt = QStringLiteral("Passphrase: ");

// Reads passphrases until one fails; the passphrases read and the failure's text.
QStringList ReadAllPassphrases(MemoryConsole &console, QString &failure) {
    // One reader serves every read, because bytes read past a line ending must be kept for the
    // next Read, as "three lines, in one block" needs.
    PassphraseReader reader(console);
    QStringList passphrases;
    QString passphrase;
    // Read returns false once no line is left or a line is refused. failure then holds the reason
    // the test compares.
    while (reader.Read(Prompt, passphrase, failure))
        passphrases << passphrase;
    return passphrases;
}

} // namespace

class tst_PassphraseReader : public QObject {
    Q_OBJECT

private slots:
    void readsOneLineEach_data();
    void readsOneLineEach();
    void refusesBadInput_data();
    void refusesBadInput();
    void overlongLineIsNotReadToItsEnd();
    void terminalIsAskedWithoutEcho();
};

void tst_PassphraseReader::readsOneLineEach_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<qint64>("readSize");
    QTest::addColumn<QStringList>("passphrases");

    // A line of exactly Limit bytes is accepted. Rows of Limit + 1 bytes are refused.
    const QByteArray atLimit(Limit, 'k');
    QTest::newRow("line feed") << QByteArray("one two\n") << qint64(4096) << QStringList{"one two"};
    QTest::newRow("carriage return and line feed") << QByteArray("one\r\n") << qint64(4096) << QStringList{"one"};
    QTest::newRow("no line ending") << QByteArray("one") << qint64(4096) << QStringList{"one"};
    QTest::newRow("three lines, in one block") << QByteArray("a\r\nb\nc") << qint64(4096) << QStringList{"a", "b", "c"};
    // With one byte per read, the result must match the single-block row. Line splitting does not
    // depend on where blocks end.
    QTest::newRow("three lines, a byte per read") << QByteArray("a\r\nb\nc") << qint64(1) << QStringList{"a", "b", "c"};
    QTest::newRow("empty line is an empty passphrase") << QByteArray("\nx\n") << qint64(4096) << QStringList{"", "x"};
    // Only a carriage return directly before the line feed is removed. "a\rb\r\r\n" keeps
    // "a\rb\r".
    QTest::newRow("only the line ending's carriage return goes")
        << QByteArray("a\rb\r\r\n") << qint64(4096) << QStringList{"a\rb\r"};
    // The length 9 is given because the NUL byte would otherwise end the literal. The byte-order
    // mark, the spaces and the NUL all stay in the passphrase.
    QTest::newRow("spaces, byte-order mark and NUL kept")
        << QByteArray(" \xEF\xBB\xBFp\0q \n", 9) << qint64(4096)
        << QStringList{QStringLiteral(" \uFEFFp") + QChar(0) + QStringLiteral("q ")};
    // Reads of 3 bytes cut the two-byte Cyrillic letters and the four-byte key character across
    // blocks. Decoding therefore happens on the whole line, not per block.
    QTest::newRow("Cyrillic and astral characters")
        << QByteArray("пароль 🔑\n") << qint64(3) << QStringList{QStringLiteral("пароль 🔑")};
    QTest::newRow("64 KiB exactly") << atLimit + "\nnext\n" << qint64(4096) << QStringList{atLimit, "next"};
    // With reads of 1000 bytes, the 65 536-byte line ends at byte 536 of the 66th block, and the
    // CR LF spans into it. The carriage return does not count toward the limit.
    QTest::newRow("64 KiB and CR LF, odd pieces") << atLimit + "\r\n" << qint64(1000) << QStringList{atLimit};
    QTest::newRow("64 KiB without line ending") << atLimit << qint64(4096) << QStringList{atLimit};
}

void tst_PassphraseReader::readsOneLineEach() {
    QFETCH(QByteArray, input);
    QFETCH(qint64, readSize);
    QFETCH(QStringList, passphrases);
    // A console built from input alone is not a terminal, so no prompt is written.
    MemoryConsole console(input);
    console.SetReadSize(readSize);

    QString failure;
    QCOMPARE(ReadAllPassphrases(console, failure), passphrases);
    // Once every line is handed out, the next Read fails with this text.
    QCOMPARE(failure, QStringLiteral("No passphrase given."));
    QCOMPARE(console.Error(), QByteArray()); // no prompt without a terminal
}

void tst_PassphraseReader::refusesBadInput_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("readFailure");
    QTest::addColumn<QStringList>("passphrases");
    QTest::addColumn<QString>("failure");

    const QString tooLong = QStringLiteral("Passphrase too long.");
    const QString notUtf8 = QStringLiteral("The passphrase is not valid UTF-8.");
    QTest::newRow("no input at all") << QByteArray() << QString() << QStringList() << "No passphrase given.";
    QTest::newRow("one byte over 64 KiB") << QByteArray(Limit + 1, 'k') + '\n' << QString() << QStringList() << tooLong;
    QTest::newRow("one byte over, no line ending")
        << QByteArray(Limit + 1, 'k') << QString() << QStringList() << tooLong;
    // The first line is still handed out before the second, Limit + 2 bytes long, is refused.
    QTest::newRow("second line too long")
        << "ok\n" + QByteArray(Limit + 2, 'k') << QString() << QStringList{"ok"} << tooLong;
    // Each once became U+FFFD, so that all of them opened the same vault.
    QTest::newRow("byte FF") << QByteArray("abc\xFF\n") << QString() << QStringList() << notUtf8;
    QTest::newRow("byte FE") << QByteArray("abc\xFE\n") << QString() << QStringList() << notUtf8;
    QTest::newRow("cut-off sequence") << QByteArray("abc\xD0\n") << QString() << QStringList() << notUtf8;
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF\n") << QString() << QStringList() << notUtf8;
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80\n") << QString() << QStringList() << notUtf8;
    // "ok" is handed out. The injected failure then stops the read of the unfinished line, and its
    // text follows "Cannot read the passphrase: ".
    QTest::newRow("read failure") << QByteArray("ok\nunfinished") << QStringLiteral("Input/output error")
                                  << QStringList{"ok"} << "Cannot read the passphrase: Input/output error";
}

void tst_PassphraseReader::refusesBadInput() {
    QFETCH(QByteArray, input);
    QFETCH(QString, readFailure);
    QFETCH(QStringList, passphrases);
    QFETCH(QString, failure);
    MemoryConsole console(input);
    console.SetReadFailure(readFailure);

    QString readFailureText;
    QCOMPARE(ReadAllPassphrases(console, readFailureText), passphrases);
    QCOMPARE(readFailureText, failure);
}

void tst_PassphraseReader::overlongLineIsNotReadToItsEnd() {
    // A 64 MB first line once took minutes and hundreds of megabytes.
    MemoryConsole console(QByteArray(64 * 1000 * 1000, 'k') + '\n');
    PassphraseReader reader(console);
    QString passphrase;
    QString failure;
    QVERIFY(!reader.Read(Prompt, passphrase, failure));
    QCOMPARE(failure, QStringLiteral("Passphrase too long."));
    // Input consumed must stay below 2 × Limit, that is 131 072 bytes, so the reader stops once
    // the line passes the limit instead of reading on to its line ending.
    QVERIFY2(console.InputConsumed() < 2 * Limit, qPrintable(QString::number(console.InputConsumed())));
}

void tst_PassphraseReader::terminalIsAskedWithoutEcho() {
    // With true, the console acts as a terminal, so prompts are written to its Error.
    MemoryConsole console("first\nsecond\n", true);
    PassphraseReader reader(console);
    QString passphrase;
    QString failure;
    QVERIFY(reader.Read(QStringLiteral("One: "), passphrase, failure));
    QCOMPARE(passphrase, QStringLiteral("first"));
    QVERIFY(reader.Read(QStringLiteral("Two: "), passphrase, failure));
    QCOMPARE(passphrase, QStringLiteral("second"));
    QVERIFY(!reader.Read(QStringLiteral("Three: "), passphrase, failure));
    QCOMPARE(failure, QStringLiteral("No passphrase given."));

    // Each prompt, then the line break the user's unechoed Enter did not make.
    QCOMPARE(console.Error(), QByteArray("One: \nTwo: \nThree: \n"));
    // No read happened with echo on, and echo is back on after the last read.
    QCOMPARE(console.EchoedReads(), 0);
    QVERIFY(!console.EchoIsOff());
    // Prompts never go to standard output, which a script may capture.
    QCOMPARE(console.Output(), QByteArray());
}

QTEST_GUILESS_MAIN(tst_PassphraseReader)
#include "tst_PassphraseReader.moc"
