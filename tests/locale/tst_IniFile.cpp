// The INI reader and writer: values as the platform's profile files read them, and
// writes that change only the key they set.
#include "AppException.h"
#include "IniFile.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
// One fixture serves every row: a key before any section, a commented line, padded key and value,
// a repeated key, a quoted and a half-quoted value, a line with no '=', a section name inside
// blanks, and a second section differing from the first only in case.
const QByteArray ReadFixture = "top=outside any section\n"
                               "[UI]\n"
                               "; language=commented\n"
                               "  Language  =  de  \n"
                               "language=second\n"
                               "quoted=\"  spaced  \"\n"
                               "half=\"open\n"
                               "noequals\n"
                               "[ window ]\n"
                               "left=10\n"
                               "[ui]\n"
                               "extra=from the second ui section\n";
} // namespace

class tst_IniFile : public QObject {
    Q_OBJECT

private slots:
    void readsValues_data();
    void readsValues();
    void writesOnlyTheKeyItSets_data();
    void writesOnlyTheKeyItSets();
    void createsMissingFile();
    void writeFailureThrows();

private:
    // Temporary folder shared by all slots of this object; each test uses its own file name in it,
    // and the rows of one test overwrite the same file.
    QTemporaryDir FDir;
};

void tst_IniFile::readsValues_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("value");

    // The fixture has "  Language  =  de  " before "language=second"; expecting de shows the first
    // matching key wins, names match without case and the value is trimmed.
    QTest::newRow("names without case, value trimmed") << "ui"
                                                       << "LANGUAGE" << true << "de";
    // Only a value wrapped in a matching pair of quotes loses them; blanks inside the quotes stay.
    QTest::newRow("quotes removed") << "ui"
                                    << "quoted" << true << "  spaced  ";
    // With no closing quote the value is kept as written, opening quote included.
    QTest::newRow("unmatched quote kept") << "ui"
                                          << "half" << true << "\"open";
    QTest::newRow("blanks around section name") << "window"
                                                << "left" << true << "10";
    // Keys above the first section header belong to no section, so top is not found under ui.
    QTest::newRow("key outside any section") << "ui"
                                             << "top" << false << "";
    QTest::newRow("line without equals") << "ui"
                                         << "noequals" << false << "";
    // extra sits under [ui], equal to [UI] apart from case; expecting it absent shows only the
    // first section of a given name is read.
    QTest::newRow("second section of the same name ignored") << "ui"
                                                             << "extra" << false << "";
    QTest::newRow("key of another section") << "window"
                                            << "language" << false << "";
    QTest::newRow("missing section") << "other"
                                     << "left" << false << "";
}

void tst_IniFile::readsValues() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, present);
    QFETCH(QString, value);

    // The fixture is written afresh for each row, so the rows do not depend on one another.
    const QString path = FDir.filePath("read.ini");
    QVERIFY(WriteAll(path, ReadFixture));
    // Value returns an optional: an empty one means absent, which the rows tell apart from an
    // empty string.
    const auto read = IniFile::Load(path).Value(section, key);
    QCOMPARE(read.has_value(), present);
    if (present)
        QCOMPARE(*read, value);
}

void tst_IniFile::writesOnlyTheKeyItSets_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("after");

    const QByteArray bom = "\xEF\xBB\xBF";
    // The padded line " Language = ru " is rewritten whole as plain key=value using the key as
    // SetValue was given it, while CR LF endings and every other line, including the same key in
    // [other], stay.
    QTest::newRow("value replaced in place, other lines kept")
        << QByteArray("; keep me\r\n[other]\r\nlanguage=xx\r\n[ui]\r\n Language = ru \r\ntheme=dark\r\n") << "ui"
        << "language" << QByteArray("; keep me\r\n[other]\r\nlanguage=xx\r\n[ui]\r\nlanguage=NEW\r\ntheme=dark\r\n");
    // The new key goes after the section's last key line, ahead of the blank line that separated
    // it from [window].
    QTest::newRow("key added after the section's last line")
        << QByteArray("[ui]\nlanguage=ru\n\n[window]\nleft=5\n") << "ui"
        << "theme" << QByteArray("[ui]\nlanguage=ru\ntheme=NEW\n\n[window]\nleft=5\n");
    // The file ends in a header without a line break: one is added after the header, and the new
    // key line gets its own.
    QTest::newRow("key added to an empty last section without final line break")
        << QByteArray("[a]\nx=1\n[window]") << "window"
        << "top" << QByteArray("[a]\nx=1\n[window]\ntop=NEW\n");
    // The writer follows the file's CR LF endings for the break after the unterminated last line
    // and for both added lines.
    QTest::newRow("section added at the end, CR LF followed")
        << QByteArray("[other]\r\nk=v") << "window"
        << "left" << QByteArray("[other]\r\nk=v\r\n[window]\r\nleft=NEW\r\n");
    // The bytes before the first header must survive the save as they were.
    QTest::newRow("byte-order mark kept") << bom + "[ui]\nlanguage=ru\n"
                                          << "ui"
                                          << "language" << bom + "[ui]\nlanguage=NEW\n";
    // Only the first of the duplicate keys changes, matching the reader, which also takes the
    // first.
    QTest::newRow("first of duplicate keys replaced") << QByteArray("[ui]\nlanguage=a\nlanguage=b\n") << "ui"
                                                      << "language" << QByteArray("[ui]\nlanguage=NEW\nlanguage=b\n");
    // Bytes that are not valid UTF-8 in another section must come back byte for byte after the
    // save.
    QTest::newRow("non-UTF-8 bytes elsewhere kept")
        << QByteArray("[x]\nname=\xE9t\xE9\n[ui]\n") << "ui"
        << "language" << QByteArray("[x]\nname=\xE9t\xE9\n[ui]\nlanguage=NEW\n");
}

void tst_IniFile::writesOnlyTheKeyItSets() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QByteArray, after);

    const QString path = FDir.filePath("write.ini");
    QVERIFY(WriteAll(path, before));
    IniFile ini = IniFile::Load(path);
    ini.SetValue(section, key, "NEW");
    ini.Save(path);
    // Each row checks the exact bytes on disk and then that a fresh Load reads the new value back.
    QCOMPARE(ReadAll(path), after);
    QCOMPARE(IniFile::Load(path).Value(section, key), QString("NEW"));
}

void tst_IniFile::createsMissingFile() {
    const QString path = FDir.filePath("new.ini");
    QVERIFY(!QFile::exists(path));
    // Loading a missing file gives an empty IniFile rather than an error, so settings can be
    // created from nothing.
    IniFile ini = IniFile::Load(path);
    QVERIFY(!ini.Value("ui", "language").has_value());
    ini.SetValue("ui", "language", "de");
    ini.SetValue("window", "left", "10");
    ini.SetValue("ui", "theme", "dark");
    ini.Save(path);
    // Sections appear in the order they were first set, theme joins the existing [ui] section
    // instead of opening a second one, and with no file to follow the lines end in LF.
    QCOMPARE(ReadAll(path), QByteArray("[ui]\nlanguage=de\ntheme=dark\n[window]\nleft=10\n"));
}

void tst_IniFile::writeFailureThrows() {
    IniFile ini;
    ini.SetValue("ui", "language", "de");
    // A missing parent folder makes Save throw AppException instead of failing silently.
    QVERIFY_THROWS_EXCEPTION(AppException, ini.Save(FDir.filePath("no-such-folder/settings.ini")));

    // A folder in the way of the file: the write fails and the folder stays.
    const QString blocked = FDir.filePath("blocked.ini");
    QVERIFY(QDir().mkpath(blocked));
    QVERIFY_THROWS_EXCEPTION(AppException, ini.Save(blocked));
    // The failed save must neither remove nor replace the folder standing at the target path.
    QVERIFY(QFileInfo(blocked).isDir());
}

QTEST_GUILESS_MAIN(tst_IniFile)
#include "tst_IniFile.moc"
