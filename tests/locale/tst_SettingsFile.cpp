// settings.ini: what is read back, what is written, and when a stored window placement
// may be restored on the desktop.
#include "AppException.h"
#include "FileSizeLimit.h"
#include "IniFile.h"
#include "SettingsFile.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

namespace {
// maximized defaults to 0 so rows pass it only when it matters.
StoredWindowPlacement Placement(int left, int top, int width, int height, int maximized = 0) {
    return {left, top, width, height, maximized};
}
} // namespace

// The declaration lets QTest columns and QFETCH carry StoredWindowPlacement values.
Q_DECLARE_METATYPE(StoredWindowPlacement)

class tst_SettingsFile : public QObject {
    Q_OBJECT

private slots:
    void noFileGivesNothing();
    void readsStoredValues_data();
    void readsStoredValues();
    void clipboardClearSeconds_data();
    void clipboardClearSeconds();
    void savesAndReadsBack();
    void saveKeepsForeignContent();
    void languageOnlySaveLeavesWindowKeys();
    void saveFailureThrows();
    void saveReplacesAnOversizedFile();
    void saveOnAFullDiskKeepsOldFile_data();
    void saveOnAFullDiskKeepsOldFile();
    void placementRules_data();
    void placementRules();
    void restoredWindowFitsTheDesktop_data();
    void restoredWindowFitsTheDesktop();

private:
    // Temporary folder shared by every slot; tests that need an empty folder make their own
    // QTemporaryDir.
    QTemporaryDir FDir;
};

void tst_SettingsFile::noFileGivesNothing() {
    // A missing file gives an empty optional rather than default settings.
    QVERIFY(!SettingsFile::Load(FDir.filePath("absent.ini"), "en").has_value());
}

void tst_SettingsFile::readsStoredValues_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("language");
    QTest::addColumn<StoredWindowPlacement>("window");

    // A negative top is kept as stored; placement rules decide later whether it can be used.
    QTest::newRow("all values") << QByteArray("[ui]\nlanguage=de\n[window]\nleft=10\ntop=-20\nwidth=900\n"
                                              "height=600\nmaximized=1\n")
                                << "de" << Placement(10, -20, 900, 600, 1);
    // The language is trimmed of blanks and tabs and lower-cased; window keys that are absent read
    // as -1.
    QTest::newRow("language in capitals with blanks")
        << QByteArray("[ui]\nlanguage= \t ESP \t\n") << "esp" << Placement(-1, -1, -1, -1);
    // An absent language key keeps the default passed to Load, which readsStoredValues sets to jp.
    QTest::newRow("missing language keeps the default")
        << QByteArray("[window]\nleft=5\n") << "jp" << Placement(5, -1, -1, -1);
    // A language key present but empty stays empty instead of taking the default.
    QTest::newRow("empty language stays empty") << QByteArray("[ui]\nlanguage=\n") << "" << Placement(-1, -1, -1, -1);
    // Every value that is not a plain decimal integer reads as if absent: -1 for the placement
    // fields and 0 for maximized.
    QTest::newRow("values that are not integers")
        << QByteArray("[window]\nleft=abc\ntop=12px\nwidth=\nheight=1.5\nmaximized=0x1\n") << "jp"
        << Placement(-1, -1, -1, -1, 0);
    // 2147483648 is one past the int maximum, so left reads as -1, while 2147483647 itself is
    // kept.
    QTest::newRow("out of the integer range") << QByteArray("[window]\nleft=2147483648\nwidth=2147483647\n") << "jp"
                                              << Placement(-1, -1, std::numeric_limits<int>::max(), -1);
    // A leading plus is accepted and -0 reads as 0.
    QTest::newRow("signs") << QByteArray("[window]\nleft=+7\ntop=-0\n") << "jp" << Placement(7, 0, -1, -1);
    QTest::newRow("names without case") << QByteArray("[UI]\nLANGUAGE=RU\n[Window]\nWidth=800\n") << "ru"
                                        << Placement(-1, -1, 800, -1);
    // The file exceeds MaxIniFileBytes, so Load still returns settings but with every value at its
    // default, as if the file were empty.
    QTest::newRow("larger than the limit counts as absent")
        << QByteArray("[ui]\nlanguage=de\n") + QByteArray(MaxIniFileBytes, ';') << "jp" << Placement(-1, -1, -1, -1);
}

void tst_SettingsFile::readsStoredValues() {
    QFETCH(QByteArray, content);
    QFETCH(QString, language);
    QFETCH(StoredWindowPlacement, window);

    const QString path = FDir.filePath("read.ini");
    QVERIFY(WriteAll(path, content));
    // jp as default lets the rows tell a kept default from a stored value.
    const auto settings = SettingsFile::Load(path, "jp");
    QVERIFY(settings.has_value());
    QCOMPARE(settings->FLanguage, language);
    QCOMPARE(settings->FWindow.FLeft, window.FLeft);
    QCOMPARE(settings->FWindow.FTop, window.FTop);
    QCOMPARE(settings->FWindow.FWidth, window.FWidth);
    QCOMPARE(settings->FWindow.FHeight, window.FHeight);
    QCOMPARE(settings->FWindow.FMaximized, window.FMaximized);
}

void tst_SettingsFile::clipboardClearSeconds_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("seconds");
    // Only a whole number from 0 to 3600 under [security] is taken; a value above, negative,
    // fractional, with a unit or in another section gives 0.
    QTest::newRow("absent") << QByteArray("[ui]\nlanguage=en\n") << 0;
    QTest::newRow("zero") << QByteArray("[security]\nclipboardClearSeconds=0\n") << 0;
    QTest::newRow("lowest") << QByteArray("[security]\nclipboardClearSeconds=1\n") << 1;
    QTest::newRow("highest, names without case") << QByteArray("[SECURITY]\nClipboardClearSeconds= 3600 \n") << 3600;
    QTest::newRow("above the range") << QByteArray("[security]\nclipboardClearSeconds=3601\n") << 0;
    QTest::newRow("negative") << QByteArray("[security]\nclipboardClearSeconds=-5\n") << 0;
    QTest::newRow("not a whole number") << QByteArray("[security]\nclipboardClearSeconds=1.5\n") << 0;
    QTest::newRow("with a unit") << QByteArray("[security]\nclipboardClearSeconds=30s\n") << 0;
    QTest::newRow("in another section") << QByteArray("[ui]\nclipboardClearSeconds=30\n") << 0;
}

void tst_SettingsFile::clipboardClearSeconds() {
    QFETCH(QByteArray, content);
    QFETCH(int, seconds);
    const QString path = FDir.filePath("security.ini");
    QVERIFY(WriteAll(path, content));
    const auto settings = SettingsFile::Load(path, "en");
    QVERIFY(settings.has_value());
    QCOMPARE(settings->FClipboardClearSeconds, seconds);
}

void tst_SettingsFile::savesAndReadsBack() {
    const QString path = FDir.filePath("roundtrip.ini");
    // Save writes [ui] then [window] with the keys left, top, width, height and maximized in that
    // order, true written as 1.
    SettingsFile::Save(path, "de", WindowStateToSave{QRect(-30, 40, 1000, 700), true});
    QCOMPARE(ReadAll(path), QByteArray("[ui]\nlanguage=de\n[window]\nleft=-30\ntop=40\nwidth=1000\nheight=700\n"
                                       "maximized=1\n"));

    // A switch rewrites the file at once; the next read sees the new values.
    SettingsFile::Save(path, "jp", WindowStateToSave{QRect(5, 6, 801, 601), false});
    // A second save over the file replaces each value, and the next Load sees them all, maximized
    // false read back as 0.
    const auto settings = SettingsFile::Load(path, "en");
    QVERIFY(settings.has_value());
    QCOMPARE(settings->FLanguage, "jp");
    QCOMPARE(settings->FWindow.FLeft, 5);
    QCOMPARE(settings->FWindow.FTop, 6);
    QCOMPARE(settings->FWindow.FWidth, 801);
    QCOMPARE(settings->FWindow.FHeight, 601);
    QCOMPARE(settings->FWindow.FMaximized, 0);
}

void tst_SettingsFile::saveKeepsForeignContent() {
    const QString path = FDir.filePath("foreign.ini");
    QVERIFY(WriteAll(path, "; written by hand\r\n[ui]\r\nlanguage=ru\r\ntheme=dark\r\n\r\n[window]\r\nleft=1\r\n"
                           "monitor=2\r\n[plugins]\r\nlist=a,b\r\n"));
    SettingsFile::Save(path, "it", WindowStateToSave{QRect(100, 200, 900, 540), false});
    // Existing keys change in place, so left stays above monitor, and the missing top, width,
    // height and maximized follow the section's last line; the comment, theme, blank line,
    // [plugins] and CR LF endings stay.
    QCOMPARE(ReadAll(path), QByteArray("; written by hand\r\n[ui]\r\nlanguage=it\r\ntheme=dark\r\n\r\n[window]\r\n"
                                       "left=100\r\nmonitor=2\r\ntop=200\r\nwidth=900\r\nheight=540\r\nmaximized=0\r\n"
                                       "[plugins]\r\nlist=a,b\r\n"));
}

void tst_SettingsFile::languageOnlySaveLeavesWindowKeys() {
    // Without a window state (the placement query failed) only the language changes.
    const QString path = FDir.filePath("language-only.ini");
    const QByteArray window = "[window]\nleft=1\ntop=2\nwidth=801\nheight=601\nmaximized=1\n";
    QVERIFY(WriteAll(path, "[ui]\nlanguage=ru\n" + window));
    // CN is stored lower-cased, and std::nullopt leaves every window key as it was.
    SettingsFile::Save(path, "CN", std::nullopt);
    QCOMPARE(ReadAll(path), "[ui]\nlanguage=cn\n" + window);
}

void tst_SettingsFile::saveReplacesAnOversizedFile() {
    const QString path = FDir.filePath("huge.ini");
    // The 12 MiB of filler makes the file oversized; the expected result shows the save keeps none
    // of the old content, not even the old language line.
    QVERIFY(WriteAll(path, QByteArray("[ui]\nlanguage=de\n") + QByteArray(12 * 1024 * 1024, ';')));
    SettingsFile::Save(path, "it", std::nullopt);
    QCOMPARE(ReadAll(path), QByteArray("[ui]\nlanguage=it\n"));
}

void tst_SettingsFile::saveFailureThrows() {
    // A missing parent folder makes Save throw AppException.
    QVERIFY_THROWS_EXCEPTION(AppException, SettingsFile::Save(FDir.filePath("missing/settings.ini"), "en",
                                                              WindowStateToSave{QRect(0, 0, 900, 540), false}));
}

void tst_SettingsFile::saveOnAFullDiskKeepsOldFile_data() {
    QTest::addColumn<int>("commentLength"); // a line of the user's own, kept by every save
    QTest::addColumn<int>("limit");         // bytes a file may reach, inside the new file

    // In both rows the limit is smaller than the file a save would write, so the write fails; the
    // file sizes sit on either side of 16 KiB.
    QTest::newRow("file below 16 KiB") << 4 * 1024 << 1024;
    QTest::newRow("file above 16 KiB") << 40 * 1024 << 20 * 1024;
}

void tst_SettingsFile::saveOnAFullDiskKeepsOldFile() {
    QFETCH(int, commentLength);
    QFETCH(int, limit);
    QTemporaryDir folder;
    const QString path = folder.filePath("settings.ini");
    const QByteArray before = "; " + QByteArray(commentLength, 'c') + "\n[ui]\nlanguage=ru\n";
    QVERIFY(WriteAll(path, before));

    QString failure;
    {
        // The inner block ends fullDisk's lifetime before the file is read back and the folder
        // listed.
        FileSizeLimit fullDisk(limit);
        QVERIFY(fullDisk.IsApplied());
        try {
            SettingsFile::Save(path, "de", WindowStateToSave{QRect(0, 0, 900, 540), false});
        } catch (const AppException &error) {
            // The exception is caught rather than checked with QVERIFY_THROWS_EXCEPTION so that
            // its message can be compared below.
            failure = error.Message();
        }
    }
    // The message names the path and the system's reason for the failure.
    QCOMPARE(failure, QStringLiteral("Cannot write file \"%1\": File too large").arg(path));
    QCOMPARE(ReadAll(path), before);
    // The old bytes must remain and no leftover file may stay beside them; hidden entries are
    // listed as well.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"settings.ini"});
}

void tst_SettingsFile::placementRules_data() {
    QTest::addColumn<StoredWindowPlacement>("stored");
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<bool>("restore");
    QTest::addColumn<bool>("maximize");

    // A single screen whose left edge is at 0.
    const QRect screen(0, 0, 1920, 1080);
    const QRect twoScreens(-1280, 0, 3200, 1080); // a second monitor left of the primary one
    const QRect shifted(500, 0, 1920, 1080);      // desktop starting right of 0
    const int huge = std::numeric_limits<int>::max();

    // Width must exceed 400 and height 300 (400 and 300 are refused, 401 and 301 restored); the
    // stored -1 defaults are refused.
    QTest::newRow("ordinary") << Placement(100, 100, 900, 600) << screen << true << false;
    QTest::newRow("defaults") << Placement(-1, -1, -1, -1) << screen << false << false;
    QTest::newRow("width 400") << Placement(100, 100, 400, 600) << screen << false << false;
    QTest::newRow("width 401") << Placement(100, 100, 401, 600) << screen << true << false;
    QTest::newRow("height 300") << Placement(100, 100, 900, 300) << screen << false << false;
    QTest::newRow("height 301") << Placement(100, 100, 900, 301) << screen << true << false;
    QTest::newRow("left 0") << Placement(0, 100, 900, 600) << twoScreens << true << false;
    // Left -1 is refused even though the two-screen desktop reaches to -1280, while the
    // bottom-edge rows below accept a top of -300.
    QTest::newRow("negative left on the desktop") << Placement(-1, 100, 900, 600) << twoScreens << false << false;
    // The window must overlap the desktop by more than 50 pixels on each side: here 0 + 550 ends
    // 50 pixels right of the desktop's left edge at 500, and 551 ends 51 pixels right of it.
    QTest::newRow("right edge 50 right of desktop left") << Placement(0, 100, 550, 600) << shifted << false << false;
    QTest::newRow("right edge 51 right of desktop left") << Placement(0, 100, 551, 600) << shifted << true << false;
    QTest::newRow("bottom edge 50 below desktop top") << Placement(100, -300, 900, 350) << screen << false << false;
    QTest::newRow("bottom edge 51 below desktop top") << Placement(100, -300, 900, 351) << screen << true << false;
    // 1920 - 1870 leaves a 50-pixel overlap and is refused; 1869 leaves 51 and is restored.
    QTest::newRow("left 50 from desktop right") << Placement(1870, 100, 900, 600) << screen << false << false;
    QTest::newRow("left 51 from desktop right") << Placement(1869, 100, 900, 600) << screen << true << false;
    QTest::newRow("top 50 from desktop bottom") << Placement(100, 1030, 900, 600) << screen << false << false;
    QTest::newRow("top 51 from desktop bottom") << Placement(100, 1029, 900, 600) << screen << true << false;
    // Only a stored maximized of 1 maximizes; 2 restores the rectangle without maximizing, and a
    // refused rectangle is not maximized either.
    QTest::newRow("maximized 1") << Placement(100, 100, 900, 600, 1) << screen << true << true;
    QTest::newRow("maximized 2") << Placement(100, 100, 900, 600, 2) << screen << true << false;
    QTest::newRow("maximized 1 with a rejected rectangle")
        << Placement(100, 100, 400, 600, 1) << screen << false << false;
    // left + width would overflow int here; the expected refusal shows the edge arithmetic must
    // not wrap into a value that looks valid.
    QTest::newRow("left near the integer limit") << Placement(huge, 100, huge, 600) << screen << false << false;
}

void tst_SettingsFile::placementRules() {
    QFETCH(StoredWindowPlacement, stored);
    QFETCH(QRect, desktop);
    QFETCH(bool, restore);
    QFETCH(bool, maximize);

    // The decision is a pure function of the stored values and the desktop rectangle, so no screen
    // is needed.
    const WindowPlacementDecision decision = DecideWindowPlacement(stored, desktop);
    QCOMPARE(decision.FRestore, restore);
    QCOMPARE(decision.FMaximize, maximize);
    // Bounds are compared only for restored rows, and for these rows they equal the stored
    // rectangle.
    if (restore)
        QCOMPARE(decision.FBounds, QRect(stored.FLeft, stored.FTop, stored.FWidth, stored.FHeight));
}

void tst_SettingsFile::restoredWindowFitsTheDesktop_data() {
    QTest::addColumn<StoredWindowPlacement>("stored");
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QRect>("bounds");

    const QRect screen(0, 0, 1920, 1080);
    const QRect twoScreens(-1280, 0, 3200, 1080);
    const int huge = std::numeric_limits<int>::max();
    QTest::newRow("fits: kept as stored") << Placement(100, 100, 900, 600) << screen << QRect(100, 100, 900, 600);
    QTest::newRow("as large as the desktop") << Placement(0, 0, 1920, 1080) << screen << QRect(0, 0, 1920, 1080);
    // A width at the int maximum shrinks to the desktop's 1920 while position and height are kept.
    QTest::newRow("width at the integer limit") << Placement(0, 0, huge, 600) << screen << QRect(0, 0, 1920, 600);
    QTest::newRow("both sizes at the integer limit")
        << Placement(100, 100, huge, huge) << screen << QRect(100, 100, 1920, 1080);
    // Only the width shrinks, to the desktop's 3200; left stays 0 even though the shrunk window
    // then reaches past the desktop's right edge at 1920.
    QTest::newRow("wider than two screens") << Placement(0, 0, 5000, 800) << twoScreens << QRect(0, 0, 3200, 800);
    // Far above the desktop, reaching into it only by its height: moved down so that it
    // still overlaps by 51 pixels once shrunk.
    QTest::newRow("tall, top far above the desktop")
        << Placement(100, -huge + 1000, 900, huge) << screen << QRect(100, 51 - 1080, 900, 1080);
}

void tst_SettingsFile::restoredWindowFitsTheDesktop() {
    QFETCH(StoredWindowPlacement, stored);
    QFETCH(QRect, desktop);
    QFETCH(QRect, bounds);
    const WindowPlacementDecision decision = DecideWindowPlacement(stored, desktop);
    // Every row here must be restored; what is checked is how the rectangle is fitted.
    QVERIFY(decision.FRestore);
    QCOMPARE(decision.FBounds, bounds);
}

QTEST_GUILESS_MAIN(tst_SettingsFile)
#include "tst_SettingsFile.moc"
