// Start-up of the main window as a person meets it: the passphrase prompts of a first
// run and of an existing vault, every way they can fail, and what is left on disk.
#include "DataFolderFailure.h"
#include "ModalAnswerer.h"
#include "VaultFolder.h"
#include "uLocale.h"
#include "uMainForm.h"
#include "uTheme.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using Steps = QList<ModalAnswerer::Step>;
using A = ModalAnswerer;
using Outcome = TMainForm::TStartupOutcome;

// Each slot builds a TMainForm while a ModalAnswerer plays scripted answers to the modal dialogs
// the form raises and records what they showed. The checks then cover the start-up outcome, the
// dialogs seen in order, and the files found on disk once the form is gone.
class tst_MainFormStartup : public QObject {
    Q_OBJECT
private slots:
    // Registers the theme's fonts once, before any slot constructs a form that draws text.
    void initTestCase() { RegisterThemeFonts(); }
    void firstRun_data();
    void firstRun();
    void existingVault_data();
    void existingVault();
    void storedLanguageAndPlacement();
    void hostileWindowSizeFitsTheDesktop();
    void unexpectedFailureIsReported();
    void userFilesInDataFolder_data();
    void userFilesInDataFolder();
    void dataFolderFailureIsReported();
    void settingsWriteFailureAtExitIsReported();
    void settingsWriteFailureWhenTheWindowGoes_data();
    void settingsWriteFailureWhenTheWindowGoes();
};

// Each row scripts the answers for a folder with no vault. Rows that end in failure add an Enter
// to close the error box that follows the last prompt, and cancelled rows stop at the Escape.
void tst_MainFormStartup::firstRun_data() {
    QTest::addColumn<Steps>("answers");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<Outcome>("outcome");

    const QString askNew = QStringLiteral("appTitle: enterNewMaster");
    const QString askRepeat = QStringLiteral("appTitle: repeatNewMaster");
    // Ten characters is the shortest accepted passphrase: nine is refused below, and ten spaces
    // pass, so whitespace counts as typed and is not trimmed.
    QTest::newRow("ten characters") << Steps{A::Type("abcdefghij"), A::Type("abcdefghij")}
                                    << QStringList{askNew, askRepeat} << Outcome::Opened;
    QTest::newRow("ten spaces") << Steps{A::Type(QString(10, ' ')), A::Type(QString(10, ' '))}
                                << QStringList{askNew, askRepeat} << Outcome::Opened;
    // Builds nine lone high surrogates and replaces each with a character outside the Basic
    // Multilingual Plane, giving nine code points held in 18 UTF-16 units; the row expects the
    // vault to open, so the length is taken in those units and 18 clears the limit of ten.
    const QString nineKeys = QString(9, QChar(0xD83D)).replace(QChar(0xD83D), QStringLiteral("\U0001F511"));
    QTest::newRow("nine characters outside the BMP count as 18")
        << Steps{A::Type(nineKeys), A::Type(nineKeys)} << QStringList{askNew, askRepeat} << Outcome::Opened;
    QTest::newRow("nine characters") << Steps{A::Type("abcdefghi"), A::Enter()}
                                     << QStringList{askNew, "appTitle: passphraseTooShort"} << Outcome::Failed;
    // Only the letter case differs and the mismatch box shows, so the two entries are compared
    // case-sensitively.
    QTest::newRow("repetition differs in case")
        << Steps{A::Type("abcdefghij"), A::Type("ABCDEFGHIJ"), A::Enter()}
        << QStringList{askNew, askRepeat, "appTitle: passphrasesMismatch"} << Outcome::Failed;
    QTest::newRow("cancel the first prompt") << Steps{A::Escape()} << QStringList{askNew} << Outcome::Cancelled;
    QTest::newRow("cancel the repetition")
        << Steps{A::Type("abcdefghij"), A::Escape()} << QStringList{askNew, askRepeat} << Outcome::Cancelled;
}

void tst_MainFormStartup::firstRun() {
    QFETCH(Steps, answers);
    QFETCH(QStringList, shown);
    QFETCH(Outcome, outcome);
    // Only Opened counts as a good start, so the expected outcome alone decides what StartupOk
    // must return.
    const bool startupOk = outcome == Outcome::Opened;
    VaultFolder folder;
    // The answerer exists before the form because the prompts are raised inside the form's
    // constructor: the outcome and the dialogs seen are checked right after construction.
    ModalAnswerer answerer(answers);
    {
        // The same folder serves as both the program folder and the data folder, the two paths the
        // constructor takes.
        TMainForm form(folder.Path(), folder.Path());
        QCOMPARE(form.StartupOk(), startupOk);
        QCOMPARE(form.StartupOutcome(), outcome);
        QCOMPARE(answerer.Seen(), shown);
        // A new vault opens with no data in row 1 of the entry table.
        if (startupOk)
            QCOMPARE(form.Entries().RowHasData(1), false);
    }
    // Checked after the block, once the form has been destroyed: a first run leaves settings.ini
    // but no vault.dat, whether start-up opened, failed or was cancelled.
    QVERIFY2(!QFile::exists(folder.VaultPath()), "a first run writes no vault before the first save");
    QVERIFY2(QFile::exists(folder.SettingsPath()), "settings are written also after a failed start-up");
}

void tst_MainFormStartup::existingVault_data() {
    QTest::addColumn<QByteArray>("fileBytes"); // empty: the vault file is a link to fileLink
    QTest::addColumn<QString>("fileLink");
    QTest::addColumn<Steps>("answers");
    QTest::addColumn<QStringList>("shown"); // "{vault}" stands for the vault's path
    QTest::addColumn<Outcome>("outcome");

    // The scratch folder lives only while the table is built; it holds the vault that vaultOf
    // writes and reads back.
    QTemporaryDir scratch;
    const QString scratchVault = scratch.filePath(QStringLiteral("vault.dat"));
    // Encrypts a document under Passphrase into the scratch file and returns the file's bytes, or
    // an empty array when saving fails.
    const auto vaultOf = [&](const QString &document) {
        QString error;
        return SaveVaultBytes(scratchVault, Passphrase, document.toUtf8(), error) ? ReadAll(scratchVault)
                                                                                  : QByteArray();
    };
    const QByteArray valid = vaultOf(OneEntry);
    // Copies the valid vault with one byte replaced, so each damaged row differs from a working
    // file in a single place.
    const auto changed = [&](qsizetype offset, char value) {
        QByteArray bytes = valid;
        bytes[offset] = value;
        return bytes;
    };

    const QString askCurrent = QStringLiteral("appTitle: enterCurrentMaster");
    const QString refused = QStringLiteral("appTitle: wrongCurrentMaster");
    // Ends in a newline; each damaged row appends its own reason after it.
    const QString unreadable = QStringLiteral("appTitle: vaultUnreadable\n");
    // For rows where a box follows the prompt: the passphrase is typed, then Enter closes the box.
    const Steps rightThenOk{A::Type(Passphrase), A::Enter()};
    // No Enter follows here, since a right passphrase opens the vault with no further box.
    QTest::newRow("right passphrase") << valid << QString() << Steps{A::Type(Passphrase)} << QStringList{askCurrent}
                                      << Outcome::Opened;
    QTest::newRow("wrong passphrase") << valid << QString() << Steps{A::Type("correct horsE"), A::Enter()}
                                      << QStringList{askCurrent, refused} << Outcome::Failed;
    // Enter on the empty prompt submits nothing, which is refused like a wrong passphrase; the
    // second Enter closes the refusal.
    QTest::newRow("empty passphrase") << valid << QString() << Steps{A::Enter(), A::Enter()}
                                      << QStringList{askCurrent, refused} << Outcome::Failed;
    QTest::newRow("cancelled") << valid << QString() << Steps{A::Escape()} << QStringList{askCurrent}
                               << Outcome::Cancelled;
    // Flipping the low bit of one byte brings the same refusal as a wrong passphrase, so damaged
    // ciphertext is not told apart from a wrong key.
    QTest::newRow("changed ciphertext byte") << changed(50, char(valid[50] ^ 0x01)) << QString() << rightThenOk
                                             << QStringList{askCurrent, refused} << Outcome::Failed;
    // Files that no passphrase opens are named as damaged, with the reason.
    QTest::newRow("zero-byte vault") << QByteArray("", 0) << QString() << rightThenOk
                                     << QStringList{askCurrent, unreadable + "Vault file is too small."}
                                     << Outcome::Failed;
    // Dropping the last 16 bytes yields the length-mismatch reason rather than a passphrase
    // refusal.
    QTest::newRow("cut short") << valid.chopped(16) << QString() << rightThenOk
                               << QStringList{askCurrent, unreadable + "Vault file length mismatch."}
                               << Outcome::Failed;
    QTest::newRow("another format") << changed(3, '1') << QString() << rightThenOk
                                    << QStringList{askCurrent, unreadable + "Unsupported vault format."}
                                    << Outcome::Failed;
    QTest::newRow("another version") << changed(4, '\3') << QString() << rightThenOk
                                     << QStringList{askCurrent, unreadable + "Unsupported vault version."}
                                     << Outcome::Failed;
    QTest::newRow("iteration count out of range")
        << changed(5, '\x7f') << QString() << rightThenOk
        << QStringList{askCurrent, unreadable + "Unsupported vault iteration count."} << Outcome::Failed;
    // Reading it fails with an I/O error, as a failing disk does, also for root.
    QTest::newRow("read error") << QByteArray() << QStringLiteral("/proc/self/mem") << rightThenOk
                                << QStringList{askCurrent,
                                               unreadable + "Cannot read file \"{vault}\": Input/output error"}
                                << Outcome::Failed;
    // What no program here takes for a vault is refused before any prompt, and left as it is.
    QTest::newRow("link to a device") << QByteArray() << QStringLiteral("/dev/zero") << Steps{A::Enter()}
                                      << QStringList{unreadable +
                                                     "Vault file \"{vault}\" is not a regular file but a device."}
                                      << Outcome::Failed;
    QTest::newRow("link to a folder") << QByteArray() << QStringLiteral("/") << Steps{A::Enter()}
                                      << QStringList{unreadable +
                                                     "Vault file \"{vault}\" is not a regular file but a directory."}
                                      << Outcome::Failed;
    // A vault that decrypts under the right passphrase but holds a JSON object rather than an
    // array is still refused, with the entry-document reason.
    QTest::newRow("decrypts to something other than entries")
        << vaultOf(QStringLiteral(R"({"Name":"x"})")) << QString() << rightThenOk
        << QStringList{askCurrent, unreadable + "The vault holds no entry document: not a JSON array."}
        << Outcome::Failed;
}

void tst_MainFormStartup::existingVault() {
    QFETCH(QByteArray, fileBytes);
    QFETCH(QString, fileLink);
    QFETCH(Steps, answers);
    QFETCH(QStringList, shown);
    QFETCH(Outcome, outcome);
    const bool startupOk = outcome == Outcome::Opened;
    VaultFolder folder;
    // The choice rests on fileLink alone, so the zero-byte row, with empty bytes and no link,
    // writes an empty vault.dat rather than a link.
    if (fileLink.isEmpty())
        QVERIFY(folder.WriteFile(QStringLiteral("vault.dat"), fileBytes));
    else
        QVERIFY(QFile::link(fileLink, folder.VaultPath()));
    // Expected texts may hold the {vault} marker, replaced here by this row's vault path.
    shown.replaceInStrings(QStringLiteral("{vault}"), folder.VaultPath());

    ModalAnswerer answerer(answers);
    {
        TMainForm form(folder.Path(), folder.Path());
        QCOMPARE(form.StartupOk(), startupOk);
        QCOMPARE(form.StartupOutcome(), outcome);
        QCOMPARE(answerer.Seen(), shown);
        if (startupOk) {
            // The opened vault's table shows the one entry's expected cell text and password.
            QCOMPARE(form.Entries().Cell(0, 1), QStringLiteral("mail"));
            QCOMPARE(form.Entries().PasswordForRow(1), QStringLiteral("pw1"));
        }
    }
    // A vault refused before any prompt leaves no file behind, settings.ini included.
    const bool prompted = shown.value(0) == QStringLiteral("appTitle: enterCurrentMaster");
    // Whether the first dialog was the current-passphrase prompt tells a file refused before any
    // prompt from the rest; settings.ini must exist exactly when a prompt appeared.
    QCOMPARE(QFile::exists(folder.SettingsPath()), prompted);
    // Whatever the outcome, the vault is left untouched: written bytes are still there byte for
    // byte, and a link still points at its target.
    if (fileLink.isEmpty())
        QCOMPARE(folder.VaultBytes(), fileBytes);
    else
        QCOMPARE(QFileInfo(folder.VaultPath()).symLinkTarget(), fileLink);
}

void tst_MainFormStartup::storedLanguageAndPlacement() {
    VaultFolder folder;
    // CRLF line endings, spaces around an upper-case language code and an unknown [other] section
    // test how leniently settings are read, and whether rewriting keeps what it does not use.
    QVERIFY(folder.WriteFile(QStringLiteral("settings.ini"),
                             "[ui]\r\nlanguage= FR \r\n[window]\r\nleft=40\r\ntop=30\r\nwidth=900\r\nheight=560\r\n"
                             "maximized=0\r\n[other]\r\nkept=yes\r\n"));
    // Escape cancels the passphrase prompt; the stored geometry is applied all the same, so it can
    // be checked on the cancelled form.
    ModalAnswerer answerer({ModalAnswerer::Escape()});
    {
        TMainForm form(folder.Path(), folder.Path());
        // With maximized=0 the stored left, top, width and height are used as they stand.
        QCOMPARE(form.geometry(), QRect(40, 30, 900, 560));
    }
    // Read after the form's block, once the file has been rewritten.
    QFile settings(folder.SettingsPath());
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QByteArray written = settings.readAll();
    QVERIFY2(written.contains("language=en"), written.constData()); // an unknown code falls back to English
    QVERIFY(written.contains("width=900"));
    QVERIFY(written.contains("[other]\r\nkept=yes"));
}

void tst_MainFormStartup::hostileWindowSizeFitsTheDesktop() {
    VaultFolder folder;
    // Width and height set to the largest 32-bit int must not yield a window of that size.
    QVERIFY(folder.WriteFile(QStringLiteral("settings.ini"),
                             "[window]\r\nleft=0\r\ntop=0\r\nwidth=2147483647\r\nheight=2147483647\r\n"));
    ModalAnswerer answerer({A::Escape()});
    TMainForm form(folder.Path(), folder.Path());
    // The desktop is the union of every screen's rectangle, so several screens count as one area.
    QRect desktop;
    for (const QScreen *screen : QGuiApplication::screens())
        desktop |= screen->geometry();
    // As large as the desktop, or as the window's minimum size where that is larger.
    QCOMPARE(form.size(), desktop.size().expandedTo(QSize(TMainForm::MinimumWidth, TMainForm::MinimumHeight)));
    // The window is moved to the desktop's top-left corner.
    QCOMPARE(form.pos(), desktop.topLeft());
}

void tst_MainFormStartup::unexpectedFailureIsReported() {
    VaultFolder folder;
    // A logo60.png holding text instead of an image makes loading the logo fail during
    // construction.
    QVERIFY(folder.WriteFile(QStringLiteral("logo60.png"), "not a picture"));
    // One Enter closes the error box.
    ModalAnswerer answerer({ModalAnswerer::Enter()});
    {
        TMainForm form(folder.Path(), folder.Path());
        QVERIFY(!form.StartupOk());
    }
    QCOMPARE(answerer.Seen().size(), 1); // the error box, and no passphrase prompt after it
    // The error text names the file that could not be loaded.
    QVERIFY2(answerer.Seen().first().contains(QStringLiteral("logo60.png")), qPrintable(answerer.Seen().first()));
    QVERIFY2(QFile::exists(folder.SettingsPath()), "settings are written also after a failed start-up");
}

void tst_MainFormStartup::userFilesInDataFolder_data() {
    QTest::addColumn<QString>("programLogo"); // "picture", "broken" or empty: no logo60.png
    QTest::addColumn<QString>("dataLogo");
    QTest::addColumn<QString>("failingLogo"); // whose logo is reported: "program", "data" or none

    // Four rows: no logo, a broken logo on each side alone, and a working program logo beside a
    // broken data logo.
    QTest::newRow("no logo") << ""
                             << ""
                             << "";
    QTest::newRow("logo beside the program") << "broken"
                                             << ""
                                             << "program";
    QTest::newRow("logo beside the vault") << ""
                                           << "broken"
                                           << "data";
    // The program folder's logo is looked at first: a valid picture there means the broken one in
    // the data folder is never reported.
    QTest::newRow("the program's logo first") << "picture"
                                              << "broken"
                                              << "";
}

void tst_MainFormStartup::userFilesInDataFolder() {
    QFETCH(QString, programLogo);
    QFETCH(QString, dataLogo);
    QFETCH(QString, failingLogo);
    VaultFolder program;
    VaultFolder data;
    QVERIFY(data.WriteVault(Passphrase, OneEntry));
    const QByteArray vaultBefore = data.VaultBytes();
    // Applies each row's setting to its folder: "broken" writes text under the picture's name,
    // "picture" saves an 8×8 red image, and empty writes nothing.
    for (const auto &[folder, logo] : {std::pair{&program, programLogo}, std::pair{&data, dataLogo}}) {
        if (logo == QLatin1String("broken"))
            QVERIFY(folder->WriteFile(QStringLiteral("logo60.png"), "not a picture"));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        if (logo == QLatin1String("picture"))
            QVERIFY(picture.save(QDir(folder->Path()).filePath(QStringLiteral("logo60.png"))));
    }

    // A single Escape answers whichever dialog comes first, the prompt or the error box, so
    // start-up never succeeds.
    ModalAnswerer answerer({ModalAnswerer::Escape()});
    {
        TMainForm form(program.Path(), data.Path());
        QVERIFY(!form.StartupOk());
    }
    QCOMPARE(answerer.Seen().size(), 1);
    if (failingLogo.isEmpty()) // the vault in the data folder is the one asked for
        QCOMPARE(answerer.Seen().first(), QStringLiteral("appTitle: enterCurrentMaster"));
    else
        QVERIFY2(answerer.Seen().first().contains((failingLogo == QLatin1String("program") ? program : data).Path()),
                 qPrintable(answerer.Seen().first()));
    // Only the data folder gains settings.ini; the program folder gets neither settings nor vault,
    // and the vault stays byte for byte as written.
    QVERIFY(QFile::exists(data.SettingsPath()));
    QVERIFY(!QFile::exists(program.SettingsPath()));
    QVERIFY(!QFile::exists(program.VaultPath()));
    QCOMPARE(data.VaultBytes(), vaultBefore);
}

void tst_MainFormStartup::dataFolderFailureIsReported() {
    // Whatever language was current, the report comes in the one chosen without settings.
    SetCurrentLanguage(QStringLiteral("de"));
    ModalAnswerer answerer({ModalAnswerer::Enter()});
    // Called directly, without a form; the folder path and the reason are passed in as a failed
    // creation would give them.
    ReportDataFolderFailure(QCoreApplication::applicationDirPath(),
                            DataFolder{QStringLiteral("/home/ann/.local/share/keyhaven"), "Permission denied"});
    // The text joins the program's title, the folder path in quotes and the system's reason.
    QCOMPARE(answerer.Seen(), QStringList{QStringLiteral(
                                  "Keyhaven: Could not create the data folder \"/home/ann/.local/share/keyhaven\": "
                                  "Permission denied")});
}

void tst_MainFormStartup::settingsWriteFailureAtExitIsReported() {
    VaultFolder folder;
    const QByteArray settings = "[ui]\r\nlanguage=de\r\n";
    QVERIFY(folder.WriteFile(QStringLiteral("settings.ini"), settings));
    // Owner read-only makes the rewrite of settings.ini fail when the form goes away.
    QVERIFY(QFile::setPermissions(folder.SettingsPath(), QFile::ReadOwner));
    ModalAnswerer answerer({A::Escape()});
    // No window showed: the failure goes to standard error, and the program to its end.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^keyhaven: .*") +
                                                          QRegularExpression::escape(folder.SettingsPath())));
    {
        TMainForm form(folder.Path(), folder.Path());
        QVERIFY(!form.StartupOk());
    }
    // Only the cancelled prompt was shown: the write failure raised no box.
    QCOMPARE(answerer.Seen().size(), 1);
    // Cancelling the first prompt left no vault behind.
    QCOMPARE(folder.VaultBytes(), QByteArray());
    // The read-only settings file keeps its earlier contents.
    QCOMPARE(ReadAll(folder.SettingsPath()), settings);
}

void tst_MainFormStartup::settingsWriteFailureWhenTheWindowGoes_data() {
    QTest::addColumn<QString>("how");
    // "how" picks the way the window goes; inDialog tells whether the settings failure is shown in
    // a box or printed as a warning.
    QTest::addColumn<bool>("inDialog"); // else on standard error
    QTest::newRow("closed") << "close" << true;
    QTest::newRow("locked") << "lock" << true;
    // The auto-lock shows nothing.
    QTest::newRow("auto-lock") << "auto-lock" << false;
}

void tst_MainFormStartup::settingsWriteFailureWhenTheWindowGoes() {
    QFETCH(QString, how);
    QFETCH(bool, inDialog);
    VaultFolder folder;
    // "[]" is an empty entry list, enough for a start-up that opens.
    QVERIFY(folder.WriteVault(Passphrase, "[]"));
    const QByteArray settings = "[ui]\r\nlanguage=en\r\n";
    QVERIFY(folder.WriteFile(QStringLiteral("settings.ini"), settings));
    QVERIFY(QFile::setPermissions(folder.SettingsPath(), QFile::ReadOwner));
    // The form reads the time through the lambda, which captures now by reference, so the test
    // moves the clock by assigning to now.
    QDateTime now = QDateTime::currentDateTime();
    // Typing the passphrase answers the only prompt of start-up.
    ModalAnswerer answerer({A::Type(Passphrase)});
    TMainForm form(folder.Path(), folder.Path(), [&now] { return now; });
    QVERIFY(form.StartupOk());
    // The window must be shown for its going to be seen through isVisible.
    form.show();

    // After start-up the steps are replaced: Enter to close the error box, or none where no box
    // may appear.
    answerer.SetSteps(inDialog ? Steps{A::Enter()} : Steps{});
    if (!inDialog)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^keyhaven: .*") +
                                                              QRegularExpression::escape(folder.SettingsPath())));
    if (how == "close") {
        form.close();
    } else if (how == "lock") {
        form.btnLockClick();
    } else {
        // Five minutes pass on the injected clock before the timer handler runs directly, so the
        // handler finds the window idle long enough to lock it.
        now = now.addSecs(300);
        form.tmrAutoLockTimer();
    }
    // Each of the three ways ends with the window hidden.
    QVERIFY(!form.isVisible());
    if (inDialog) {
        // Told in the program's own dialog while the window still stands.
        QCOMPARE(answerer.Seen().size(), 1);
        QVERIFY2(answerer.Seen().first().startsWith(QStringLiteral("appTitle: ")) &&
                     answerer.Seen().first().contains(folder.SettingsPath()),
                 qPrintable(answerer.Seen().first()));
    } else {
        QVERIFY(answerer.Seen().isEmpty());
    }
    // Writing failed, so the settings file is as it was.
    QCOMPARE(ReadAll(folder.SettingsPath()), settings);
}

QTEST_MAIN(tst_MainFormStartup)
#include "tst_MainFormStartup.moc"
