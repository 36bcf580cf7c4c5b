// Start-up of the main window as a person meets it: the passphrase prompts of a first
// run and of an existing vault, every way they can fail, and what is left on disk.
#include "ModalAnswerer.h"
#include "VaultFolder.h"
#include "uMainForm.h"
#include "uTheme.h"

#include <QFile>
#include <QTest>

using Steps = QList<ModalAnswerer::Step>;

namespace {

const QString Passphrase = QStringLiteral("correct horse");
const QString OneEntry =
    QStringLiteral(R"([{"Name":"mail","Login":"ann","Password":"pw1","UpdatedAt":"2026-01-02 03:04:05"}])");

// What vault.dat holds at start-up: a vault of the row's document, that vault with one
// byte changed, or no bytes at all.
enum class VaultContent { Intact, Damaged, Empty };

} // namespace

class tst_MainFormStartup : public QObject {
    Q_OBJECT
private slots:
    // Fonts are registered once, before any window of the test functions below is built.
    void initTestCase() { RegisterThemeFonts(); }
    void firstRun_data();
    void firstRun();
    void existingVault_data();
    void existingVault();
    void storedLanguageAndPlacement();
    void unexpectedFailureIsReported();
};

// Each row holds the answers given to the modal prompts in order, the prompt titles expected to
// appear, and whether start-up succeeds.
void tst_MainFormStartup::firstRun_data() {
    QTest::addColumn<Steps>("answers");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("startupOk");

    const QString askNew = QStringLiteral("appTitle: enterNewMaster");
    const QString askRepeat = QStringLiteral("appTitle: repeatNewMaster");
    using A = ModalAnswerer;
    // Ten characters is the shortest accepted length and nine is refused, as the "nine characters"
    // row shows; spaces count like any other character.
    QTest::newRow("ten characters") << Steps{A::Type("abcdefghij"), A::Type("abcdefghij")}
                                    << QStringList{askNew, askRepeat} << true;
    QTest::newRow("ten spaces") << Steps{A::Type(QString(10, ' ')), A::Type(QString(10, ' '))}
                                << QStringList{askNew, askRepeat} << true;
    // Builds nine characters from outside the BMP. Each one takes two UTF-16 code units, so the
    // string's length is 18 and it passes the ten-character limit.
    const QString nineKeys = QString(9, QChar(0xD83D)).replace(QChar(0xD83D), QStringLiteral("\U0001F511"));
    QTest::newRow("nine characters outside the BMP count as 18")
        << Steps{A::Type(nineKeys), A::Type(nineKeys)} << QStringList{askNew, askRepeat} << true;
    // Enter dismisses the "too short" box; the repetition prompt never appears.
    QTest::newRow("nine characters") << Steps{A::Type("abcdefghi"), A::Enter()}
                                     << QStringList{askNew, "appTitle: passphraseTooShort"} << false;
    // The two entries are compared with case, so the same letters in upper case do not match.
    QTest::newRow("repetition differs in case")
        << Steps{A::Type("abcdefghij"), A::Type("ABCDEFGHIJ"), A::Enter()}
        << QStringList{askNew, askRepeat, "appTitle: passphrasesMismatch"} << false;
    // Escape on the first prompt ends start-up without a second prompt.
    QTest::newRow("cancel the first prompt") << Steps{A::Escape()} << QStringList{askNew} << false;
    QTest::newRow("cancel the repetition")
        << Steps{A::Type("abcdefghij"), A::Escape()} << QStringList{askNew, askRepeat} << false;
}

// The form lives in an inner scope, so its destructor has run before the folder's files are
// checked.
void tst_MainFormStartup::firstRun() {
    QFETCH(Steps, answers);
    QFETCH(QStringList, shown);
    QFETCH(bool, startupOk);
    VaultFolder folder;
    ModalAnswerer answerer(answers);
    {
        TMainForm form(folder.Path());
        QCOMPARE(form.StartupOk(), startupOk);
        QCOMPARE(answerer.Seen(), shown);
        if (startupOk)
            QCOMPARE(form.Entries().RowHasData(1), false);
    }
    QVERIFY2(!QFile::exists(folder.VaultPath()), "a first run writes no vault before the first save");
    QVERIFY2(QFile::exists(folder.SettingsPath()), "settings are written also after a failed start-up");
}

void tst_MainFormStartup::existingVault_data() {
    QTest::addColumn<VaultContent>("content");
    QTest::addColumn<QString>("document");
    QTest::addColumn<Steps>("answers");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("startupOk");

    const QString askCurrent = QStringLiteral("appTitle: enterCurrentMaster");
    const QString refused = QStringLiteral("appTitle: wrongCurrentMaster");
    using A = ModalAnswerer;
    const VaultContent intact = VaultContent::Intact;
    // The wrong passphrase differs from the right one only in the case of its last letter.
    QTest::newRow("right passphrase") << intact << OneEntry << Steps{A::Type(Passphrase)} << QStringList{askCurrent}
                                      << true;
    QTest::newRow("wrong passphrase") << intact << OneEntry << Steps{A::Type("correct horsE"), A::Enter()}
                                      << QStringList{askCurrent, refused} << false;
    QTest::newRow("empty passphrase") << intact << OneEntry << Steps{A::Enter(), A::Enter()}
                                      << QStringList{askCurrent, refused} << false;
    QTest::newRow("cancelled") << intact << OneEntry << Steps{A::Escape()} << QStringList{askCurrent} << false;
    // An empty file gets the same refusal box as a wrong passphrase.
    QTest::newRow("zero-byte vault") << VaultContent::Empty << QString() << Steps{A::Type(Passphrase), A::Enter()}
                                     << QStringList{askCurrent, refused} << false;
    QTest::newRow("damaged vault") << VaultContent::Damaged << OneEntry << Steps{A::Type(Passphrase), A::Enter()}
                                   << QStringList{askCurrent, refused} << false;
    // The document decrypts, but it is a JSON object rather than an array of entries, and it is
    // refused in the same way.
    QTest::newRow("decrypts to something other than entries")
        << intact << QStringLiteral(R"({"Name":"x"})") << Steps{A::Type(Passphrase), A::Enter()}
        << QStringList{askCurrent, refused} << false;
}

void tst_MainFormStartup::existingVault() {
    QFETCH(VaultContent, content);
    QFETCH(QString, document);
    QFETCH(Steps, answers);
    QFETCH(QStringList, shown);
    QFETCH(bool, startupOk);
    VaultFolder folder;
    if (content == VaultContent::Empty)
        folder.WriteFile(QStringLiteral("vault.dat"), QByteArray());
    else
        folder.WriteVault(Passphrase, document);
    // Flips the lowest bit of byte 50, so the file keeps its length and differs in that one byte.
    if (content == VaultContent::Damaged) {
        QByteArray bytes = folder.VaultBytes();
        bytes[50] = char(bytes[50] ^ 0x01);
        folder.WriteFile(QStringLiteral("vault.dat"), bytes);
    }
    // A snapshot of the file, so the test can show that start-up leaves the vault's bytes
    // untouched whether or not the vault opens.
    const QByteArray before = folder.VaultBytes();

    ModalAnswerer answerer(answers);
    {
        TMainForm form(folder.Path());
        QCOMPARE(form.StartupOk(), startupOk);
        QCOMPARE(answerer.Seen(), shown);
        if (startupOk) {
            // The one entry of OneEntry appears in the grid, with its password.
            QCOMPARE(form.Entries().Cell(0, 1), QStringLiteral("mail"));
            QCOMPARE(form.Entries().PasswordForRow(1), QStringLiteral("pw1"));
        }
    }
    QCOMPARE(folder.VaultBytes(), before);
}

void tst_MainFormStartup::storedLanguageAndPlacement() {
    VaultFolder folder;
    // CRLF line ends, a language value that has spaces and upper case, and a section the program
    // does not use.
    folder.WriteFile(QStringLiteral("settings.ini"),
                     "[ui]\r\nlanguage= FR \r\n[window]\r\nleft=40\r\ntop=30\r\nwidth=1000\r\nheight=560\r\n"
                     "maximized=0\r\n[other]\r\nkept=yes\r\n");
    // With no vault, Escape cancels the first-run prompt. Start-up fails, but the window's
    // placement has already been taken from the settings.
    ModalAnswerer answerer({ModalAnswerer::Escape()});
    {
        TMainForm form(folder.Path());
        QCOMPARE(form.geometry(), QRect(40, 30, 1000, 560));
    }
    QFile settings(folder.SettingsPath());
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QByteArray written = settings.readAll();
    QVERIFY2(written.contains("language=en"), written.constData()); // an unknown code falls back to English
    // The stored size is written back unchanged.
    QVERIFY(written.contains("width=1000"));
    // A section the program does not know survives the rewrite of the settings, together with its
    // CRLF line end.
    QVERIFY(written.contains("[other]\r\nkept=yes"));
}

void tst_MainFormStartup::unexpectedFailureIsReported() {
    VaultFolder folder;
    // A file of this name that is not an image makes start-up fail before any passphrase prompt;
    // Enter dismisses the error box.
    folder.WriteFile(QStringLiteral("logo60.png"), "not a picture");
    ModalAnswerer answerer({ModalAnswerer::Enter()});
    {
        TMainForm form(folder.Path());
        QVERIFY(!form.StartupOk());
    }
    QCOMPARE(answerer.Seen().size(), 1); // the error box, and no passphrase prompt after it
    // The error box's text names the file that could not be used.
    QVERIFY2(answerer.Seen().first().contains(QStringLiteral("logo60.png")), qPrintable(answerer.Seen().first()));
    QVERIFY2(QFile::exists(folder.SettingsPath()), "settings are written also after a failed start-up");
}

QTEST_MAIN(tst_MainFormStartup)
#include "tst_MainFormStartup.moc"
