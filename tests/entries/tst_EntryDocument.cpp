// The entry document: its exact written form and escapes, identical round trips, the
// load's row layout, documents longer than the usual table, entries without data, and
// refused documents.
#include "EntryDocument.h"
#include "EntryTableFixture.h"
#include "TEntryTable.h"

#include <QTest>

namespace {
// Builds one entry object with the members in the order and spacing EntriesToJson writes. Its
// arguments are put in unescaped, so callers pass text already in written form, as escapes() does
// with framedWritten.
QByteArray Entry(const QString &name, const QString &login, const QString &password, const QString &updated) {
    return QStringLiteral("{\"Name\":\"%1\",\"Login\":\"%2\",\"Password\":\"%3\",\"UpdatedAt\":\"%4\"}")
        .arg(name, login, password, updated)
        .toUtf8();
}

// A document of count entries "e01", "e02", ... as EntriesToJson writes it.
QByteArray NumberedDocument(int count) {
    // The entries are joined by bare commas inside brackets, with no whitespace, which is the form
    // EntriesToJson produces for a table filled by FillRows.
    QByteArrayList entries;
    for (int index = 1; index <= count; ++index) {
        // The field width of 2 is a minimum and pads with zeros: index 7 gives "07" and index 25
        // gives "25". From 100 on, the number takes three digits.
        const QString number = QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0'));
        entries << Entry("e" + number, "login" + number, "pw" + number, "2024-05-01 13:05:09");
    }
    return "[" + entries.join(',') + "]";
}
} // namespace

// QTest runs each private slot as a test. A slot ending in _data supplies the rows for the slot of
// the same name without that ending.
class tst_EntryDocument : public QObject {
    Q_OBJECT

private slots:
    void writesExactDocument();
    void tableWithoutEntriesWritesEmptyArray();
    void escapes_data();
    void escapes();
    void writtenDocumentRoundTripsIdentically();
    void loadingEmptyArray();
    void loadKeepsStampsAndMasksPasswords();
    void loadKeepsMoreThanTwentyEntries();
    void listKeepsEntriesWithoutDataThatNoWriteKeeps();
    void refusesWhatIsNotAnEntryDocument_data();
    void refusesWhatIsNotAnEntryDocument();
    void acceptsExtraMembersAndAnyMemberOrder();
    void largeDocumentReadsAsAWhole_data();
    void largeDocumentReadsAsAWhole();
    void readsBytesAsDecodedTextDid_data();
    void readsBytesAsDecodedTextDid();
    void importedDocumentIsHeldToJson_data();
    void importedDocumentIsHeldToJson();
    void writtenFormGrowsAtMostThreefold_data();
    void writtenFormGrowsAtMostThreefold();
};

// Rows 4, 5 and 7 are left out of the expected document: a stamp alone, a blank Name and a
// password of spaces only do not make an entry. Rows 2 and 9 keep their surrounding spaces as they
// were typed.
void tst_EntryDocument::writesExactDocument() {
    TEntryTable table(FixedStampSource());
    PutEntry(table, 2, {" a ", "me", "", "s1"});
    PutEntry(table, 4, {"", "", "", "only a stamp"});
    PutEntry(table, 5, {" "});
    PutEntry(table, 7, {"", "", "   "});
    PutEntry(table, 9, {"site", "", "  pw  ", ""});
    // The spacer row is written when it holds data.
    PutEntry(table, 20, {"last"});

    QCOMPARE(EntriesToJson(table), "[" + Entry(" a ", "me", "", "s1") + "," + Entry("site", "", "  pw  ", "") + "," +
                                       Entry("last", "", "", "") + "]");
}

// A table with no rows filled and a row holding only blanks and a stamp both write an empty array.
void tst_EntryDocument::tableWithoutEntriesWritesEmptyArray() {
    TEntryTable table(FixedStampSource());
    QCOMPARE(EntriesToJson(table), QByteArray("[]"));
    PutEntry(table, 1, {" ", "\t", "  ", FixedStamp});
    QCOMPARE(EntriesToJson(table), QByteArray("[]"));
}

void tst_EntryDocument::escapes_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");

    QTest::newRow("quotation mark") << "\""
                                    << "\\\"";
    QTest::newRow("backslash") << "\\"
                               << "\\\\";
    QTest::newRow("slash") << "/"
                           << "\\/";
    QTest::newRow("tab") << "\t"
                         << "\\t";
    QTest::newRow("line feed") << "\n"
                               << "\\n";
    QTest::newRow("carriage return") << "\r"
                                     << "\\r";
    QTest::newRow("backspace") << "\b"
                               << "\\b";
    QTest::newRow("form feed") << "\f"
                               << "\\f";
    QTest::newRow("other control character in upper-case hex") << "\x1f"
                                                               << "\\u001F";
    QTest::newRow("null character") << QString(QChar(0)) << "\\u0000";
    QTest::newRow("delete is kept") << "\x7f"
                                    << "\x7f";
    QTest::newRow("plain ASCII is kept") << "az AZ 09 ~{}[]:,"
                                         << "az AZ 09 ~{}[]:,";
    QTest::newRow("accented letter") << QString::fromUtf8("\xC3\xA9") << "\\u00E9";
    QTest::newRow("first code unit above ASCII") << QString(QChar(0x80)) << "\\u0080";
    QTest::newRow("CJK") << QString::fromUtf8("\xE6\x97\xA5") << "\\u65E5";
    QTest::newRow("outside the Basic Multilingual Plane") << QString::fromUtf8("\xF0\x9F\x98\x80") << "\\uD83D\\uDE00";
}

void tst_EntryDocument::escapes() {
    QFETCH(QString, value);
    QFETCH(QString, written);

    // Framed by letters so that values of control characters alone still make an entry.
    const QString framed = "<" + value + ">";
    const QString framedWritten = "<" + written + ">";
    TEntryTable table(FixedStampSource());
    // The same framed value goes into all four fields, so Name, Login, the password set through
    // SetRowPassword, and Updated all pass through the escaping.
    PutEntry(table, 1, {framed, framed, framed, framed});

    const QByteArray document = EntriesToJson(table);
    QCOMPARE(document, "[" + Entry(framedWritten, framedWritten, framedWritten, framedWritten) + "]");

    TEntryTable reread(FixedStampSource());
    // Reading the written form back must give the original characters in every field, including
    // the real password.
    QVERIFY(LoadEntriesFromJson(reread, document));
    QCOMPARE(EntryAt(reread, 1), (QStringList{framed, framed, framed, framed}));
}

void tst_EntryDocument::writtenDocumentRoundTripsIdentically() {
    TEntryTable table(FixedStampSource());
    // Twenty-two rows leave room for FillRows' rows 1 to 20 without it having to grow the table.
    table.SetRowCount(22);
    FillRows(table, 20);
    // Clearing rows 3 and 11 and reducing row 8 to a stamp removes three of the twenty entries,
    // which leaves the 17 that are written.
    table.ClearRow(3);
    table.ClearRow(11);
    PutEntry(table, 6,
             {QString::fromUtf8("caf\xC3\xA9 / \"bar\""), "a\\b", QString::fromUtf8("\xF0\x9F\x94\x91\t"), ""});
    PutEntry(table, 8, {"", "", "", "stamp of a blank row"});
    const QByteArray written = EntriesToJson(table);

    TEntryTable reread(FixedStampSource());
    QVERIFY(LoadEntriesFromJson(reread, written));
    // A second write must match the first byte for byte, which is the point of the round trip.
    QCOMPARE(EntriesToJson(reread), written);
    // Loading compacts: 17 entries in rows 1 to 17, the gaps and the stamp-only row gone.
    QCOMPARE(EntryAt(reread, 5), EntryAt(table, 6));
    QCOMPARE(EntryAt(reread, 17), EntryAt(table, 20));
    // With rows counted from 0, 22 rows leave rows 18 to 21 after the 17 entries. These are the
    // four blank rows checked next.
    QCOMPARE(reread.RowCount(), 22);
    QCOMPARE(reread.BlankRowCount(), 4);
}

// Starting from 30 rows and 25 entries, an empty array clears every row, shrinks the table to 21
// rows and empties the password map.
void tst_EntryDocument::loadingEmptyArray() {
    TEntryTable table(FixedStampSource());
    table.SetRowCount(30);
    FillRows(table, 25);

    QVERIFY(LoadEntriesFromJson(table, "[]"));
    QCOMPARE(table.RowCount(), 21);
    QVERIFY(table.PasswordByRow().isEmpty());
    for (int row = 1; row < table.RowCount(); ++row)
        QCOMPARE(EntryAt(table, row), EmptyEntry);
    // Once the load returns, the table must no longer be in an internal grid update.
    QVERIFY(!table.InInternalGridUpdate());
}

void tst_EntryDocument::loadKeepsStampsAndMasksPasswords() {
    // The stamp source gives distinctive text. If the load stamped rows itself, that text would
    // show up in place of the stamps the document holds.
    TEntryTable table([] { return QStringLiteral("a stamp made during the load"); });
    QVERIFY(LoadEntriesFromJson(table, "[" + Entry("one", "", "secret", "2020-01-02 03:04:05") + "," +
                                           Entry("two", "me", "", "") + "]"));

    QCOMPARE(EntryAt(table, 1), (QStringList{"one", "", "secret", "2020-01-02 03:04:05"}));
    // An empty UpdatedAt stays empty and is not filled from the stamp source.
    QCOMPARE(EntryAt(table, 2), (QStringList{"two", "me", "", ""}));
    // The password cell shows only the masked form, while EntryAt reads the real password through
    // PasswordForRow.
    QCOMPARE(table.Cell(TEntryTable::PasswordColumn, 1), TEntryTable::MaskPassword("secret"));
    QCOMPARE(table.Cell(TEntryTable::PasswordColumn, 2), QString());
    // Only row 1 has a password, so only row 1 is a key: an empty password puts no row in the map.
    QCOMPARE(table.PasswordByRow().keys(), QList<int>{1});
    // Two entries still leave 21 rows, the same count an empty load leaves.
    QCOMPARE(table.RowCount(), 21);
}

void tst_EntryDocument::loadKeepsMoreThanTwentyEntries() {
    const QByteArray document = NumberedDocument(25);
    TEntryTable table(FixedStampSource());
    QVERIFY(LoadEntriesFromJson(table, document));

    // The entries, a blank row for the next one and the blank spacer row.
    QCOMPARE(table.RowCount(), 28);
    // Row 25 is the last entry. Row 0, 25 entries, one blank row and one spacer row give the 28
    // checked above.
    QCOMPARE(EntryAt(table, 25), (QStringList{"e25", "login25", "pw25", FixedStamp}));
    // Each of the 25 entries has a non-empty password, so each has a key in the map.
    QCOMPARE(table.PasswordByRow().size(), 25);
    // Entries past row 20 must be written back as well, byte for byte.
    QCOMPARE(EntriesToJson(table), document);

    // A tidy-up, as every save runs, keeps them all too.
    table.TidyTable();
    QCOMPARE(EntriesToJson(table), document);
}

void tst_EntryDocument::listKeepsEntriesWithoutDataThatNoWriteKeeps() {
    const QByteArray kept = Entry("one", "", "secret", "s1");
    const QByteArray last = Entry("", "", "  pw  ", "");
    // The middle entry has a Name of one space and a Login of one tab, written as an escape in the
    // document. Blanks and a stamp alone are not data.
    const QByteArray document = "[" + kept + "," + Entry(" ", "\\t", "", "only a stamp") + "," + last + "]";
    TEntryList entries;
    // The list load keeps every element, even one without data, so the count is 3.
    QVERIFY(LoadEntriesFromJson(entries, document));
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[1].Updated, QStringLiteral("only a stamp"));
    QVERIFY(!EntryHasData(entries[1]));
    // Writing the list drops the middle entry. The last entry is kept because its padded password
    // holds a non-blank character.
    QCOMPARE(EntriesToJson(entries), "[" + kept + "," + last + "]");

    // In the table the entry without data is a blank row between the two, and the table
    // hands back the entries that hold data, as a save writes them.
    TEntryTable table(FixedStampSource());
    // ReplaceEntries puts each list element into its own row in order, starting at row 1,
    // including the element without data.
    table.ReplaceEntries(entries);
    QCOMPARE(EntryAt(table, 2), (QStringList{" ", "\t", "", "only a stamp"}));
    QCOMPARE(EntryAt(table, 3), (QStringList{"", "", "  pw  ", ""}));
    // Entries() returns only rows with data, so the list read back has two elements.
    const TEntryList back = table.Entries();
    QCOMPARE(back.size(), 2);
    QCOMPARE(back[1].Password, QStringLiteral("  pw  "));
    QCOMPARE(EntriesToJson(back), "[" + kept + "," + last + "]");
}

void tst_EntryDocument::refusesWhatIsNotAnEntryDocument_data() {
    QTest::addColumn<QString>("text");

    // One complete entry, reused to build documents that are well formed up to a later fault.
    const QString valid = QString::fromUtf8(Entry("a", "b", "c", "d"));
    QTest::newRow("empty text") << "";
    QTest::newRow("blanks") << "  \n";
    QTest::newRow("plain text") << "hello";
    QTest::newRow("object") << "{\"Name\":\"a\"}";
    QTest::newRow("null") << "null";
    QTest::newRow("number") << "42";
    QTest::newRow("string") << "\"[]\"";
    QTest::newRow("truncated") << "[{\"Name\":\"a\",\"Login\":";
    QTest::newRow("unclosed array") << "[" + valid;
    QTest::newRow("garbage after the array") << "[] x";
    QTest::newRow("two arrays") << "[][]";
    // A run of 100000 opening brackets must be refused like any other malformed text, not parsed.
    QTest::newRow("deeply nested") << QString(100000, '[');
    QTest::newRow("number element") << "[1]";
    QTest::newRow("null element") << "[" + valid + ",null]";
    QTest::newRow("array element") << "[[]]";
    QTest::newRow("empty object") << "[{}]";
    // The four members are each required. A member spelled "Updated", the name of the entry's
    // field, does not take the place of "UpdatedAt".
    QTest::newRow("Name missing") << "[{\"Login\":\"\",\"Password\":\"\",\"UpdatedAt\":\"\"}]";
    QTest::newRow("Login missing") << "[{\"Name\":\"\",\"Password\":\"\",\"UpdatedAt\":\"\"}]";
    QTest::newRow("Password missing") << "[{\"Name\":\"\",\"Login\":\"\",\"UpdatedAt\":\"\"}]";
    QTest::newRow("UpdatedAt missing, Updated instead")
        << "[{\"Name\":\"\",\"Login\":\"\",\"Password\":\"\",\"Updated\":\"\"}]";
    QTest::newRow("number member") << "[{\"Name\":1,\"Login\":\"\",\"Password\":\"\",\"UpdatedAt\":\"\"}]";
    QTest::newRow("null member") << "[{\"Name\":\"\",\"Login\":null,\"Password\":\"\",\"UpdatedAt\":\"\"}]";
    QTest::newRow("object member") << "[{\"Name\":\"\",\"Login\":\"\",\"Password\":{},\"UpdatedAt\":\"\"}]";
    QTest::newRow("boolean member") << "[{\"Name\":\"\",\"Login\":\"\",\"Password\":\"\",\"UpdatedAt\":true}]";
    // A fault in the third element refuses the whole document. The two valid entries before it are
    // not loaded.
    QTest::newRow("bad entry after good ones") << "[" + valid + "," + valid + ",{\"Name\":\"x\"}]";
}

void tst_EntryDocument::refusesWhatIsNotAnEntryDocument() {
    QFETCH(QString, text);

    TEntryTable table(FixedStampSource());
    // Row 2 holds an entry before the load, so that any change a refused load makes would show.
    PutEntry(table, 2, {"kept", "me", "secret", FixedStamp});
    const QByteArray before = EntriesToJson(table);

    QString problem;
    // A refused load must also give a non-empty reason through the problem pointer.
    QVERIFY(!LoadEntriesFromJson(table, text.toUtf8(), &problem));
    QVERIFY(!problem.isEmpty());
    // The table is left exactly as it was, so nothing the user had is lost.
    QCOMPARE(EntriesToJson(table), before);
    QCOMPARE(EntryAt(table, 2), (QStringList{"kept", "me", "secret", FixedStamp}));
    // The row count stays at 21 as well, and the grid update flag is not left set.
    QCOMPARE(table.RowCount(), 21);
    QVERIFY(!table.InInternalGridUpdate());

    // The list is brace-initialised in the order Name, Login, Password, Updated. A refused list
    // load must leave its one element and its password as they were.
    TEntryList entries{{"kept", "me", "secret", FixedStamp}};
    QVERIFY(!LoadEntriesFromJson(entries, text.toUtf8()));
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].Password, QStringLiteral("secret"));
}

void tst_EntryDocument::acceptsExtraMembersAndAnyMemberOrder() {
    TEntryTable table(FixedStampSource());
    // The document has whitespace around the array, an extra numeric "Note" member, and the four
    // members in reverse order. It loads anyway and is written back in the fixed order without
    // "Note".
    QVERIFY(LoadEntriesFromJson(
        table, " [ {\"UpdatedAt\":\"u\", \"Password\":\"p\", \"Note\":3, \"Login\":\"l\", \"Name\":\"n\"} ]\n"));
    QCOMPARE(EntryAt(table, 1), (QStringList{"n", "l", "p", "u"}));
    QCOMPARE(EntriesToJson(table), "[" + Entry("n", "l", "p", "u") + "]");
}

// A large document is parsed a run of entries at a time: values and other members that
// hold brackets, braces, commas and escaped quotes must not cut it in the wrong place, and
// a fault anywhere is reported as a parse of the whole document reports it.
void tst_EntryDocument::largeDocumentReadsAsAWhole_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("imported");
    QTest::addColumn<QString>("problem"); // empty when it loads; "not valid JSON" for any such reason
    QByteArrayList elements;
    // Three thousand elements make a document large enough to be read in runs.
    for (int index = 0; index < 3000; ++index)
        elements << QByteArrayLiteral(R"({"Note":[1,{"x":"]},[\""}],"Name":"a,b]}{\"[)") + QByteArray::number(index) +
                        R"(","Login":"\\","Password":"p\u00e9","UpdatedAt":"u"})";
    const QByteArray good = " [" + elements.join(",\n") + "]\n";
    QTest::newRow("brackets, commas and escapes in strings") << good << false << QString();
    QTest::newRow("imported") << good << true << QString();
    QByteArrayList notObject = elements;
    // Element 2500 counts from 0, while the reason counts entries from 1, which gives "entry
    // 2501".
    notObject[2500] = "[]";
    QTest::newRow("entry 2501 not an object")
        << "[" + notObject.join(',') + "]" << false << "entry 2501 is not an object";
    QByteArrayList missing = elements;
    // Renaming the member in element 1700 leaves it without "Login", reported as entry 1701.
    missing[1700].replace("\"Login\"", "\"Logon\"");
    QTest::newRow("entry 1701 without a Login")
        << "[" + missing.join(',') + "]" << false << "entry 1701: member \"Login\" is missing";
    QTest::newRow("trailing comma") << "[" + elements.join(',') + ",]" << false << "not valid JSON";
    QByteArrayList doubled = elements;
    // A comma put before element 2600 and then joined with commas gives ",," in the middle of the
    // array.
    doubled[2600].prepend(',');
    QTest::newRow("doubled comma") << "[" + doubled.join(',') + "]" << false << "not valid JSON";
    QTest::newRow("garbage after the array") << "[" + elements.join(',') + "] x" << false << "not valid JSON";
    QTest::newRow("unclosed") << "[" + elements.join(',') << false << "not valid JSON";
    QByteArrayList control = elements;
    // The last element gets a raw tab inside UpdatedAt. The import refuses it, and the
    // stored-document load accepts it.
    control[2999].replace("\"u\"", "\"u\tv\"");
    QTest::newRow("raw tab, imported") << "[" + control.join(',') + "]" << true << "not valid JSON";
    QTest::newRow("raw tab, stored") << "[" + control.join(',') + "]" << false << QString();
}

void tst_EntryDocument::largeDocumentReadsAsAWhole() {
    QFETCH(QByteArray, document);
    QFETCH(bool, imported);
    QFETCH(QString, problem);
    TEntryList entries;
    QString reason;
    // The imported flag picks which loader reads the document.
    const bool loaded = imported ? LoadImportedEntriesFromJson(entries, document, &reason)
                                 : LoadEntriesFromJson(entries, document, &reason);
    QCOMPARE(loaded, problem.isEmpty());
    if (!loaded) {
        // The reason must begin with the expected text. For a JSON fault, more is checked next.
        QVERIFY2(reason.startsWith(problem), qPrintable(reason));
        // Offsets are those of the whole document, not of a run.
        if (problem == "not valid JSON")
            QVERIFY2(reason.section(QStringLiteral("offset "), 1).chopped(1).toLongLong() > document.size() / 2,
                     qPrintable(reason));
        return;
    }
    QCOMPARE(entries.size(), 3000);
    // The checks cover the first and last entries and three around index 1000.
    for (int index : {0, 999, 1000, 1001, 2999}) {
        QCOMPARE(entries[index].Name, QStringLiteral("a,b]}{\"[%1").arg(index));
        QCOMPARE(entries[index].Login, QStringLiteral("\\"));
        QCOMPARE(entries[index].Password, QString::fromUtf8("p\xC3\xA9"));
    }
}

// A document reads as its decoding from UTF-8 reads, although the parser gets the bytes:
// an invalid sequence becomes U+FFFD rather than a refusal, and one leading byte-order
// mark is dropped before the parser drops another.
void tst_EntryDocument::readsBytesAsDecodedTextDid_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("name");

    const QString replacement(QChar(0xFFFD));
    const auto withName = [](const QByteArray &name) {
        return "[{\"Name\":\"" + name + "\",\"Login\":\"l\",\"Password\":\"p\",\"UpdatedAt\":\"u\"}]";
    };
    // The literal is split because a \x escape takes every hex digit that follows it, and "b" is a
    // hex digit.
    QTest::newRow("invalid byte in a string") << withName("a\xFF"
                                                          "b")
                                              << "a" + replacement + "b";
    // The leading byte \xC3 has no continuation byte before the closing quote, so it decodes as
    // one replacement character.
    QTest::newRow("sequence cut short at a string's end") << withName("a\xC3") << "a" + replacement;
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + withName("n") << "n";
    QTest::newRow("two byte-order marks") << "\xEF\xBB\xBF\xEF\xBB\xBF" + withName("n") << "n";
    // With the byte-order mark dropped, the bare continuation byte \x80 still becomes U+FFFD.
    QTest::newRow("byte-order mark and an invalid byte") << "\xEF\xBB\xBF" + withName("\x80") << replacement;
    QTest::newRow("valid multi-byte text") << withName("caf\xC3\xA9") << QString::fromUtf8("caf\xC3\xA9");
}

void tst_EntryDocument::readsBytesAsDecodedTextDid() {
    QFETCH(QByteArray, document);
    QFETCH(QString, name);

    TEntryTable table(FixedStampSource());
    QString problem;
    QVERIFY2(LoadEntriesFromJson(table, document, &problem), qPrintable(problem));
    QCOMPARE(EntryAt(table, 1), (QStringList{name, "l", "p", "u"}));
}

// What `import` reads is held to JSON and to text, where a stored document is read as it
// always was: a raw control character inside a string is refused with its offset, and a
// lone surrogate escape, which no command line can name, reads as U+FFFD.
void tst_EntryDocument::importedDocumentIsHeldToJson_data() {
    QTest::addColumn<QByteArray>("name");  // as the document holds it
    QTest::addColumn<QString>("imported"); // the Name import reads, or the reason it refuses
    QTest::addColumn<QString>("stored");   // the Name the window reads, as before

    const QString replacement(QChar(0xFFFD));
    // Builds a QString from raw UTF-16 code units, so that an expected value can hold a lone
    // surrogate, which valid UTF-8 cannot encode.
    const auto units = [](std::initializer_list<char16_t> codes) {
        QString text;
        for (const char16_t code : codes)
            text += QChar(code);
        return text;
    };
    // The Name's first byte is at offset 10.
    const QString refused =
        QStringLiteral("not valid JSON (control character U+%1 not escaped in a string at offset %2)");
    // "a" sits at offset 10, so the ESC after it is at offset 11. The stored load keeps the ESC as
    // read.
    QTest::newRow("raw escape sequence") << QByteArray("a\x1b[2J") << refused.arg("001B").arg(11) << "a\x1b[2J";
    // The length argument is needed because a QByteArray built from a plain char pointer stops at
    // the first NUL.
    QTest::newRow("raw NUL") << QByteArray("\0", 1) << refused.arg("0000").arg(10) << QString(QChar(0));
    QTest::newRow("raw tab") << QByteArray("a\tb") << refused.arg("0009").arg(11) << "a\tb";
    QTest::newRow("raw line feed") << QByteArray("a\n") << refused.arg("000A").arg(11) << "a\n";
    // The escaped quote takes offsets 10 and 11, so the unit separator is at 12. The stored load
    // reads a quotation mark and then the separator.
    QTest::newRow("raw unit separator after escapes")
        << QByteArray("\\\"\x1f") << refused.arg("001F").arg(12) << "\"\x1f";
    QTest::newRow("escaped control characters") << QByteArray("\\u001b\\t") << "\x1b\t"
                                                << "\x1b\t";
    QTest::newRow("raw DEL, which JSON allows") << QByteArray("a\x7f") << "a\x7f"
                                                << "a\x7f";
    // The import turns the lone surrogate into U+FFFD, while the stored load keeps the unpaired
    // code unit.
    QTest::newRow("lone high surrogate") << QByteArray("a\\ud800b") << "a" + replacement + "b"
                                         << units({u'a', 0xD800, u'b'});
    QTest::newRow("lone low surrogate at the end")
        << QByteArray("a\\udc00") << "a" + replacement << units({u'a', 0xDC00});
    QTest::newRow("pair reversed") << QByteArray("\\ude00\\ud83d") << replacement + replacement
                                   << units({0xDE00, 0xD83D});
    // The first high surrogate has no low surrogate after it, so the import replaces it. The
    // second pairs with the low surrogate that follows.
    QTest::newRow("two high surrogates, then a pair")
        << QByteArray("\\ud83d\\ud83d\\ude00") << replacement + QStringLiteral("\U0001F600")
        << units({0xD83D, 0xD83D, 0xDE00});
}

void tst_EntryDocument::importedDocumentIsHeldToJson() {
    QFETCH(QByteArray, name);
    QFETCH(QString, imported);
    QFETCH(QString, stored);
    const QByteArray document = "[{\"Name\":\"" + name + "\",\"Login\":\"l\",\"Password\":\"p\",\"UpdatedAt\":\"u\"}]";
    const bool refused = imported.startsWith(QStringLiteral("not valid JSON"));

    TEntryTable importedTable(FixedStampSource());
    QString problem;
    QCOMPARE(LoadImportedEntriesFromJson(importedTable, document, &problem), !refused);
    if (refused)
        QCOMPARE(problem, imported);
    else
        QCOMPARE(EntryAt(importedTable, 1), (QStringList{imported, "l", "p", "u"}));

    TEntryTable storedTable(FixedStampSource());
    QVERIFY(LoadEntriesFromJson(storedTable, document));
    QCOMPARE(EntryAt(storedTable, 1), (QStringList{stored, "l", "p", "u"}));
}

// The written form of what `import` accepts (valid UTF-8 JSON) is at most three times as
// long as what was read: the figure behind VaultMaxDocumentBytes. Each row repeats one
// character, as read, inside a password and checks what each repetition adds; a control
// character left raw, which would be written as a six-byte escape, is refused.
void tst_EntryDocument::writtenFormGrowsAtMostThreefold_data() {
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<int>("written"); // -1: the document is refused

    QTest::newRow("ASCII letter") << QByteArray("a") << 1;
    // DEL is allowed raw in JSON and is written raw, so each repetition adds one byte.
    QTest::newRow("delete") << QByteArray("\x7f") << 1;
    QTest::newRow("solidus") << QByteArray("/") << 2;
    QTest::newRow("escaped solidus") << QByteArray("\\/") << 2;
    QTest::newRow("quotation mark") << QByteArray("\\\"") << 2;
    QTest::newRow("line feed") << QByteArray("\\n") << 2;
    // The six-byte escape read for a tab is written as the two-byte \t, which adds 2 per
    // repetition.
    QTest::newRow("tab read as a six-byte escape") << QByteArray("\\u0009") << 2;
    QTest::newRow("other control character") << QByteArray("\\u0001") << 6;
    QTest::newRow("escaped letter") << QByteArray("\\u00e9") << 6;
    QTest::newRow("escaped surrogate pair") << QByteArray("\\ud83d\\ude00") << 12;
    QTest::newRow("U+0080, two bytes") << QByteArray("\xC2\x80") << 6;
    QTest::newRow("U+07FF, two bytes") << QByteArray("\xDF\xBF") << 6;
    // Three bytes read and six written give only twice the length.
    QTest::newRow("U+0800, three bytes") << QByteArray("\xE0\xA0\x80") << 6;
    QTest::newRow("U+FFFF, three bytes") << QByteArray("\xEF\xBF\xBF") << 6;
    // Four bytes read give a pair of six-byte surrogate escapes: 12 bytes, again three times.
    QTest::newRow("U+10000, four bytes") << QByteArray("\xF0\x90\x80\x80") << 12;
    QTest::newRow("U+10FFFF, four bytes") << QByteArray("\xF4\x8F\xBF\xBF") << 12;
    QTest::newRow("lone surrogate, read as U+FFFD") << QByteArray("\\udfff") << 6;
    // A raw control character would be written as a six-byte escape, six times its length, so the
    // import must refuse it.
    QTest::newRow("raw control character") << QByteArray("\x01") << -1;
    QTest::newRow("raw tab") << QByteArray("\t") << -1;
}

void tst_EntryDocument::writtenFormGrowsAtMostThreefold() {
    QFETCH(QByteArray, read);
    QFETCH(int, written);
    constexpr int WorstExpansion = 3;
    // Returns the written size of what the import loaded, or -1 when the import refuses the
    // document.
    const auto writtenFor = [](const QByteArray &document) {
        TEntryTable table(FixedStampSource());
        return LoadImportedEntriesFromJson(table, document) ? EntriesToJson(table).size() : -1;
    };
    const auto documentWith = [&read](int count) {
        return "[{\"Name\":\"n\",\"Login\":\"\",\"Password\":\"" + read.repeated(count) + "\",\"UpdatedAt\":\"\"}]";
    };

    const int count = 100;
    const QByteArray document = documentWith(count);
    QVERIFY(document.isValidUtf8());
    // The size written for an empty password is the fixed framing around it. Subtracting it leaves
    // only what the repetitions add.
    const qsizetype framing = writtenFor(documentWith(0));
    QVERIFY(framing > 0);
    if (written < 0) {
        QCOMPARE(writtenFor(document), -1);
        return;
    }
    QCOMPARE(writtenFor(document) - framing, qsizetype(count) * written);
    // The bound is checked per character, against the bytes that character took when read.
    QVERIFY(written <= WorstExpansion * read.size());
    // The bound also holds for the whole document, framing included.
    QVERIFY(writtenFor(document) <= WorstExpansion * document.size());
}

// Runs the tests with a core application object and no GUI.
QTEST_GUILESS_MAIN(tst_EntryDocument)
#include "tst_EntryDocument.moc"
