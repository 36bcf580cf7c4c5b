// The language catalog: which candidate file is used, lookups and their fallbacks, the
// current language code and the built-in about texts.
#include "AppException.h"
#include "ProgramInfo.h"
#include "TestFiles.h"
#include "uLocale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Writes the file, creating its folders first.
void WriteFileAndFolders(const QString &path, const QByteArray &content) {
    // Creates the parent folders first, so nested candidate paths such as a/b/c/KeyhavenSrc can be
    // written. A failed QVERIFY here only returns from this helper, but the failure is recorded
    // and the calling test fails.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(WriteAll(path, content));
}

// A minimal catalog whose English appTitle is the given name, so Translate("appTitle") tells which
// candidate was loaded. The name is pasted unescaped and must hold no quote or backslash.
QByteArray CatalogNamed(const char *name) {
    return QByteArray(R"({"en": {"appTitle": ")") + name + "\"}}";
}

// The three places a catalog is looked for, relative to a folder three levels above the
// program's folder a/b/c.
const QString Beside = QStringLiteral("a/b/c/languages.json");
// Lies in the top folder itself. The program reaches it as a/b/c/../../../languages.json, as the
// expected problem text shows.
const QString ThreeUp = QStringLiteral("languages.json");
// A candidate inside the program's folder, under KeyhavenSrc.
const QString SourceFolder = QStringLiteral("a/b/c/KeyhavenSrc/languages.json");
using CandidateFiles = QMap<QString, QByteArray>;

// One catalog with every case the lookup has to tell apart.
const QByteArray LookupFixture = R"({
  "en": {"ok": "OK", "save": "Save", "emptyInDe": "English", "onlyEn": "English only",
         "numberInDe": "English number", "nullInDe": "English null"},
  "de": {"ok": "Gut", "emptyInDe": "", "numberInDe": 5, "nullInDe": null, "dup": "first", "dup": "second",)"
                                 // Backslashes stay out of the raw string: moc misreads them there.
                                 "\"escaped\": \"\\u00c4\\n\\\"q\\\"\\\\ \\ud83d\\udd11\"},"
                                 R"(
  "EN": {"capsTable": "from the capitalised table"},
  "it": ["not", "a", "table"],
  "ru": {"save": "first ru table"},
  "ru": {"save": "second ru table"}
})";
} // namespace

// Tests the language catalog functions, which keep their state between calls. init resets that
// state before every test function, so no test sees another's catalog or language.
class tst_uLocale : public QObject {
    Q_OBJECT

private slots:
    void init();
    void loadUsesFirstUsableCandidate_data();
    void loadUsesFirstUsableCandidate();
    void problemNamesFileAndReason_data();
    void problemNamesFileAndReason();
    void failedAttemptDropsPreviousCatalog();
    void folderNamedLikeCatalogSkipped();
    void unreadableCandidateReachesCaller();
    void catalogOutsideTheProgramMustBeOwned_data();
    void catalogOutsideTheProgramMustBeOwned();
    void lookup_data();
    void lookup();
    void noCatalogShowsKeys();
    void setCurrentLanguageNormalizes_data();
    void setCurrentLanguageNormalizes();
    void aboutText_data();
    void aboutText();

private:
    // Shared temporary folder for tests that need only a file path. Tests that need a program
    // folder tree make their own.
    QTemporaryDir FRoot;
};

void tst_uLocale::init() {
    QVERIFY(FRoot.isValid());
    // Loading a missing file fails, and a failed load drops any catalog (see
    // failedAttemptDropsPreviousCatalog). So each test starts with no catalog loaded.
    QVERIFY(!TryLoadCatalog(FRoot.filePath("no-such-file.json")));
    SetCurrentLanguage(QStringLiteral("en"));
}

// Candidates are tried beside the program, then three levels up, then in KeyhavenSrc. An unusable
// file is passed over for the next one, and "loaded" is false only when none can be used.
void tst_uLocale::loadUsesFirstUsableCandidate_data() {
    // The files present, by their place relative to a temporary top folder; the program
    // folder is a/b/c, three levels below the top.
    QTest::addColumn<CandidateFiles>("files");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("title");

    // The UTF-8 byte-order mark. The row using it expects a file starting with it to be loaded,
    // not passed over.
    const QByteArray bom = "\xEF\xBB\xBF";
    // With no catalog, Translate gives back the key itself.
    QTest::newRow("missing everywhere") << CandidateFiles{} << false << "appTitle";
    QTest::newRow("beside wins") << CandidateFiles{{Beside, CatalogNamed("beside")},
                                                   {ThreeUp, CatalogNamed("up")},
                                                   {SourceFolder, CatalogNamed("src")}}
                                 << true << "beside";
    QTest::newRow("three levels up") << CandidateFiles{{ThreeUp, CatalogNamed("up")},
                                                       {SourceFolder, CatalogNamed("src")}}
                                     << true << "up";
    QTest::newRow("source folder") << CandidateFiles{{SourceFolder, CatalogNamed("src")}} << true << "src";
    QTest::newRow("byte-order mark skipped")
        << CandidateFiles{{Beside, bom + CatalogNamed("bom")}, {ThreeUp, CatalogNamed("up")}} << true << "bom";
    // Valid JSON whose root is an array is unusable, so the candidate three levels up is used.
    QTest::newRow("array root skipped") << CandidateFiles{{Beside, R"([{"en": {"appTitle": "array"}}])"},
                                                          {ThreeUp, CatalogNamed("up")}}
                                        << true << "up";
    QTest::newRow("syntax error skipped")
        << CandidateFiles{{Beside, R"({"en": {"appTitle": "broken",}})"}, {SourceFolder, CatalogNamed("src")}} << true
        << "src";
    // A second value after the root object makes the whole file invalid.
    QTest::newRow("text after the root skipped")
        << CandidateFiles{{Beside, CatalogNamed("trailing") + " {}"}, {SourceFolder, CatalogNamed("src")}} << true
        << "src";
    // Valid JSON padded with MaxCatalogBytes blanks is longer than the limit by the catalog's own
    // length, so only its size rejects it.
    QTest::newRow("larger than the limit skipped")
        << CandidateFiles{{Beside, CatalogNamed("big") + QByteArray(MaxCatalogBytes, ' ')},
                          {ThreeUp, CatalogNamed("up")}}
        << true << "up";
    QTest::newRow("empty file skipped") << CandidateFiles{{Beside, ""}, {ThreeUp, CatalogNamed("up")}} << true << "up";
    // String and number roots are rejected like arrays. With no third file, loading fails.
    QTest::newRow("string and number roots")
        << CandidateFiles{{Beside, R"("text")"}, {ThreeUp, "42"}} << false << "appTitle";
    QTest::newRow("invalid everywhere") << CandidateFiles{{Beside, "{"}, {ThreeUp, "null"}, {SourceFolder, "[]"}}
                                        << false << "appTitle";
}

void tst_uLocale::loadUsesFirstUsableCandidate() {
    QFETCH(CandidateFiles, files);
    QFETCH(bool, loaded);
    QFETCH(QString, title);

    // A fresh top folder per row, so files from one row never reach another.
    QTemporaryDir top;
    const QString appDir = top.filePath("a/b/c");
    QVERIFY(QDir().mkpath(appDir));
    // Every file is written before loading, so the map's order does not affect which candidate
    // wins.
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        WriteFileAndFolders(top.filePath(file.key()), file.value());

    QCOMPARE(LoadLanguageCatalog(appDir), loaded);
    QCOMPARE(Translate("appTitle"), title);
}

void tst_uLocale::problemNamesFileAndReason_data() {
    QTest::addColumn<CandidateFiles>("files");
    QTest::addColumn<QString>("problem"); // %TOP% stands for the top folder

    // When no candidate exists, the problem names no file.
    QTest::newRow("none anywhere") << CandidateFiles{} << "no languages.json beside the program";
    // The problem of the first existing candidate is reported, even though a later one is also
    // bad. Its path is given as built from the program folder, with the ".." steps kept.
    QTest::newRow("first that exists") << CandidateFiles{{ThreeUp, "{"}, {SourceFolder, "[]"}}
                                       << "%TOP%/a/b/c/../../../languages.json: not valid JSON";
    QTest::newRow("root not an object") << CandidateFiles{{Beside, "[]"}}
                                        << "%TOP%/a/b/c/languages.json: its root is not an object";
    // One byte over the limit, so the size check alone decides. The reported reason states the
    // limit in MiB.
    QTest::newRow("too large") << CandidateFiles{{Beside, QByteArray(MaxCatalogBytes + 1, ' ')}}
                               << "%TOP%/a/b/c/languages.json: larger than 4 MiB";
}

void tst_uLocale::problemNamesFileAndReason() {
    QFETCH(CandidateFiles, files);
    QFETCH(QString, problem);
    QTemporaryDir top;
    const QString appDir = top.filePath("a/b/c");
    QVERIFY(QDir().mkpath(appDir));
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        WriteFileAndFolders(top.filePath(file.key()), file.value());
    QString reported;
    QVERIFY(!LoadLanguageCatalog(appDir, &reported));
    // The placeholder is replaced with this row's temporary top folder before comparing.
    QCOMPARE(reported, QString(problem).replace("%TOP%", top.path()));
}

// A failed load leaves no catalog at all, not the previously loaded one, so Translate falls back
// to the key.
void tst_uLocale::failedAttemptDropsPreviousCatalog() {
    const QString good = FRoot.filePath("good.json");
    const QString bad = FRoot.filePath("bad.json");
    WriteFileAndFolders(good, CatalogNamed("loaded"));
    WriteFileAndFolders(bad, "[]");
    QVERIFY(TryLoadCatalog(good));
    QCOMPARE(Translate("appTitle"), "loaded");
    QVERIFY(!TryLoadCatalog(bad));
    QCOMPARE(Translate("appTitle"), "appTitle");
}

void tst_uLocale::folderNamedLikeCatalogSkipped() {
    // A folder is not a catalog file: it counts as missing and the next candidate is used.
    const QString appDir = FRoot.filePath("app");
    // Creates a folder with the catalog's name beside the program.
    QVERIFY(QDir().mkpath(appDir + "/languages.json"));
    WriteFileAndFolders(appDir + "/KeyhavenSrc/languages.json", CatalogNamed("src"));
    QVERIFY(LoadLanguageCatalog(appDir));
    QCOMPARE(Translate("appTitle"), "src");
}

void tst_uLocale::unreadableCandidateReachesCaller() {
    // A file that exists but cannot be opened is the caller's problem, not a silent skip.
    // Root opens any file, so the attempt runs in a child without root's rights.
    QTemporaryDir shared;
    // The folder is open to the owner. Group and others may pass through but not list it, so an
    // unprivileged child can still reach the file by name.
    QVERIFY(QFile::setPermissions(shared.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                     QFile::ExeGroup | QFile::ExeOther));
    const QString locked = shared.filePath("languages.json");
    WriteFileAndFolders(locked, CatalogNamed("locked"));
    // Leaves the file write-only for its owner, so no user but root can open it for reading.
    QVERIFY(QFile::setPermissions(locked, QFile::WriteOwner));

    // The rights are dropped in a forked child so the test process keeps its own. The child's exit
    // code reports the result: 0 means the exception reached the caller, 1 means the load returned
    // without throwing, 2 means the rights could not be dropped.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        const uid_t nobody = 65534;
        // Only when running as root: groups, then gid, then uid are dropped, in that order because
        // after setuid the process may no longer change its groups or gid. As a normal user, the
        // owner already lacks read rights.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(2);
        try {
            (void)TryLoadCatalog(locked);
        } catch (const AppException &) {
            // _exit ends the forked copy without running the parent's exit handlers or static
            // destructors a second time.
            _exit(0);
        }
        _exit(1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so a normal exit is checked first.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

// A title of "appTitle" means the catalog must be rejected. Any other title means it must be
// loaded.
void tst_uLocale::catalogOutsideTheProgramMustBeOwned_data() {
    QTest::addColumn<QString>("catalog");       // relative to the folder three levels up
    QTest::addColumn<bool>("linkSourceFolder"); // KeyhavenSrc is a link to the folder "elsewhere"
    QTest::addColumn<uint>("owner");
    QTest::addColumn<QString>("title");

    const uint otherUser = 65534;
    const QString elsewhere = QStringLiteral("elsewhere/languages.json");
    QTest::newRow("three levels up, root's") << ThreeUp << false << 0u << "found";
    QTest::newRow("three levels up, another user's") << ThreeUp << false << otherUser << "appTitle";
    // Inside the program's folder, a file owned by another user is still accepted.
    QTest::newRow("inside the program's folder, another user's") << SourceFolder << false << otherUser << "found";
    // KeyhavenSrc links outside the program's folder, so the file's owner matters as it does three
    // levels up.
    QTest::newRow("linked from inside to outside, another user's") << elsewhere << true << otherUser << "appTitle";
    QTest::newRow("linked from inside to outside, root's") << elsewhere << true << 0u << "found";
}

void tst_uLocale::catalogOutsideTheProgramMustBeOwned() {
    QFETCH(QString, catalog);
    QFETCH(bool, linkSourceFolder);
    QFETCH(uint, owner);
    QFETCH(QString, title);
    // Giving a file to another user with chown needs root, so without it the whole test is
    // skipped.
    if (geteuid() != 0)
        QSKIP("needs root to give a file to another user");

    QTemporaryDir top;
    const QString appDir = top.filePath("a/b/c");
    QVERIFY(QDir().mkpath(appDir));
    if (linkSourceFolder)
        QVERIFY(QFile::link(top.filePath("elsewhere"), appDir + "/KeyhavenSrc"));
    WriteFileAndFolders(top.filePath(catalog), CatalogNamed("found"));
    // Sets both the user and the group of the catalog file to the row's owner.
    QCOMPARE(chown(QFile::encodeName(top.filePath(catalog)).constData(), owner, owner), 0);

    // Loading must succeed exactly when the expected title is not the bare key.
    QCOMPARE(LoadLanguageCatalog(appDir), title != "appTitle");
    QCOMPARE(Translate("appTitle"), title);
}

// "lookup" is LookupText's raw result, which is empty when no usable text is found. "translated"
// is what Translate shows, falling back to the key.
void tst_uLocale::lookup_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("lookup");
    QTest::addColumn<QString>("translated");

    QTest::newRow("current language") << "de"
                                      << "ok"
                                      << "Gut"
                                      << "Gut";
    QTest::newRow("missing in current, English used") << "de"
                                                      << "onlyEn"
                                                      << "English only"
                                                      << "English only";
    // An empty German text does not fall back to English. LookupText gives the empty text, and
    // Translate then shows the key.
    QTest::newRow("empty text shows the key") << "de"
                                              << "emptyInDe"
                                              << ""
                                              << "emptyInDe";
    QTest::newRow("missing everywhere") << "de"
                                        << "nowhere"
                                        << ""
                                        << "nowhere";
    QTest::newRow("keys keep their case") << "de"
                                          << "OK"
                                          << ""
                                          << "OK";
    // The current code is lowercase and the table is named "EN". Table names are matched exactly,
    // so that table is never used.
    QTest::newRow("capitalised code never found") << "en"
                                                  << "capsTable"
                                                  << ""
                                                  << "capsTable";
    // A code with no table in the catalog falls back to the English table.
    QTest::newRow("unknown code uses English") << "fr"
                                               << "save"
                                               << "Save"
                                               << "Save";
    // A language table that is not an object is treated as missing, so English is used.
    QTest::newRow("table that is not an object") << "it"
                                                 << "ok"
                                                 << "OK"
                                                 << "OK";
    QTest::newRow("number is not a text") << "de"
                                          << "numberInDe"
                                          << "English number"
                                          << "English number";
    QTest::newRow("null is not a text") << "de"
                                        << "nullInDe"
                                        << "English null"
                                        << "English null";
    // JSON escapes are decoded, including a surrogate pair joined into one character.
    QTest::newRow("escapes decoded") << "de"
                                     << "escaped" << QString::fromUtf8("Ä\n\"q\"\\ 🔑")
                                     << QString::fromUtf8("Ä\n\"q\"\\ 🔑");
    // With repeated names, the first is kept, for keys within a table and for whole tables alike.
    QTest::newRow("first of two keys") << "de"
                                       << "dup"
                                       << "first"
                                       << "first";
    QTest::newRow("first of two tables") << "ru"
                                         << "save"
                                         << "first ru table"
                                         << "first ru table";
}

void tst_uLocale::lookup() {
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(QString, lookup);
    QFETCH(QString, translated);

    // The fixture is written and loaded again for each row. Loading must succeed despite its
    // duplicates and malformed tables.
    const QString path = FRoot.filePath("lookup.json");
    WriteFileAndFolders(path, LookupFixture);
    QVERIFY(TryLoadCatalog(path));
    SetCurrentLanguage(language);
    QCOMPARE(LookupText(key), lookup);
    QCOMPARE(Translate(key), translated);
}

void tst_uLocale::noCatalogShowsKeys() {
    // No catalog is loaded here, so every key shows as itself. The about text is built in and
    // still appears in the current language.
    SetCurrentLanguage("de");
    for (const char *key : {"appTitle", "save", "ok"})
        QCOMPARE(Translate(key), QString::fromLatin1(key));
    QVERIFY(AboutText(QString()).contains("Autor: Larkmoor Works"));
}

// A code is trimmed of blanks and control characters at both ends, and only ASCII letters are
// lowered. An empty result becomes "en", while unknown codes and inner blanks are kept as given.
void tst_uLocale::setCurrentLanguageNormalizes_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("current");

    QTest::newRow("capitals with blanks") << " DE "
                                          << "de";
    QTest::newRow("control characters") << "\t\r\nEsP\x01\n"
                                        << "esp";
    QTest::newRow("empty") << ""
                           << "en";
    QTest::newRow("blank") << " \t "
                           << "en";
    QTest::newRow("unknown code kept") << "fr"
                                       << "fr";
    QTest::newRow("inner blank kept") << " r u "
                                      << "r u";
    QTest::newRow("only ASCII lowered") << QString::fromUtf8("ÄB") << QString::fromUtf8("Äb");
}

void tst_uLocale::setCurrentLanguageNormalizes() {
    QFETCH(QString, code);
    QFETCH(QString, current);
    SetCurrentLanguage(code);
    QCOMPARE(CurrentLanguage(), current);
}

// "es" is no alias of "esp" and falls back to English, like the unknown "fr".
void tst_uLocale::aboutText_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("donation");
    QTest::addColumn<QString>("terms");
    QTest::addColumn<QString>("autoLock");
    QTest::addColumn<QString>("vaultFile");

    QTest::newRow("ru") << "ru"
                        << "Автор: Larkmoor Works"
                        << "Донат по желанию: USDT (TRC20)"
                        << "Программа распространяется бесплатно и как есть, без гарантий."
                        << "Автоблокировка: 5 минут."
                        << "Файл хранилища:";
    QTest::newRow("en") << "en"
                        << "Author: Larkmoor Works"
                        << "Optional donation: USDT (TRC20)"
                        << "The program is distributed free of charge and as is, without warranties."
                        << "Auto-lock: 5 minutes."
                        << "Vault file:";
    QTest::newRow("de") << "de"
                        << "Autor: Larkmoor Works"
                        << "Freiwillige Spende: USDT (TRC20)"
                        << "Das Programm wird kostenlos und wie besehen, ohne Gewährleistung bereitgestellt."
                        << "Auto-Sperre: 5 Minuten."
                        << "Tresordatei:";
    QTest::newRow("cn") << "cn"
                        << "作者: Larkmoor Works"
                        << "自愿捐赠: USDT (TRC20)"
                        << "本程序免费按原样提供，不提供任何保证。"
                        << "自动锁定: 5 分钟。"
                        << "保险库文件:";
    QTest::newRow("it") << "it"
                        << "Autore: Larkmoor Works"
                        << "Donazione facoltativa: USDT (TRC20)"
                        << "Il programma e' distribuito gratuitamente e cosi' com'e', senza garanzie."
                        << "Blocco automatico: 5 minuti."
                        << "File del vault:";
    QTest::newRow("esp") << "esp"
                         << "Autor: Larkmoor Works"
                         << "Donacion opcional: USDT (TRC20)"
                         << "El programa se distribuye de forma gratuita y tal cual, sin garantias."
                         << "Bloqueo automatico: 5 minutos."
                         << "Archivo del vault:";
    QTest::newRow("jp") << "jp"
                        << "作者: Larkmoor Works"
                        << "任意の寄付: USDT (TRC20)"
                        << "本プログラムは無料で現状のまま、保証なしで配布されます。"
                        << "自動ロック: 5 分。"
                        << "Vault:";
    QTest::newRow("es is not esp") << "es"
                                   << "Author: Larkmoor Works"
                                   << "Optional donation: USDT (TRC20)"
                                   << "The program is distributed free of charge and as is, without warranties."
                                   << "Auto-lock: 5 minutes."
                                   << "Vault file:";
    QTest::newRow("unknown code") << "fr"
                                  << "Author: Larkmoor Works"
                                  << "Optional donation: USDT (TRC20)"
                                  << "The program is distributed free of charge and as is, without warranties."
                                  << "Auto-lock: 5 minutes."
                                  << "Vault file:";
}

void tst_uLocale::aboutText() {
    QFETCH(QString, language);
    QFETCH(QString, author);
    QFETCH(QString, donation);
    QFETCH(QString, terms);
    QFETCH(QString, autoLock);
    QFETCH(QString, vaultFile);

    SetCurrentLanguage(language);
    const QString vaultPath = QStringLiteral("/home/ann/.local/share/keyhaven/vault.dat");
    const QString text = AboutText(vaultPath);
    // Lines are separated by CRLF and the text has no trailing line break, so splitting gives
    // exactly ten lines.
    QVERIFY(!text.endsWith('\n'));
    const QStringList lines = text.split("\r\n");
    QCOMPARE(lines.size(), 10);
    const QString joined = lines.join(QString());
    // A lone CR or LF inside a line would survive the split, so the joined lines are checked for
    // both.
    QVERIFY(!joined.contains(u'\r') && !joined.contains(u'\n'));
    QCOMPARE(lines[0], QStringLiteral("Keyhaven ") + QLatin1StringView(ProgramVersion));
    QCOMPARE(lines[1], "");
    QCOMPARE(lines[2], author);
    QCOMPARE(lines[3], donation);
    // The donation address comes from DonationAddress in every language.
    QCOMPARE(lines[4], DonationAddress());
    QCOMPARE(lines[5], "");
    QCOMPARE(lines[6], terms);
    QCOMPARE(lines[7], "");
    QCOMPARE(lines[8], autoLock);
    // The vault line is the label, one blank, then the path exactly as passed in.
    QCOMPARE(lines[9], vaultFile + u' ' + vaultPath);
}

// A test main without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(tst_uLocale)
#include "tst_uLocale.moc"
