// The main window's own frame, toolbar and language selector, driven with the pointer
// (offscreen, where the window system moves and resizes nothing, so the window's own
// fallback does): caption buttons, moving and resizing, the toolbar backs, switching the
// language and what the switch changes.
#include "DesignedLayout.h"
#include "DialogTestSupport.h"
#include "ModalAnswerer.h"
#include "TEntryGrid.h"
#include "TOwnerDrawList.h"
#include "TSpeedButton.h"
#include "ToolbarLayout.h"
#include "VaultFolder.h"
#include "uLocale.h"
#include "uMainForm.h"
#include "uTheme.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {
using namespace DesignedLayout;

// A first run in a folder with the shipped catalog, the window shown at the design size.
class ChromeFixture {
public:
    explicit ChromeFixture(const QByteArray &settings = {}) {
        // A constructor cannot stop the test that builds it: a fixture it cannot set up ends the run.
        if (!FFolder.WriteFile(QStringLiteral("languages.json"), ReadAll(QStringLiteral(KEYHAVEN_SOURCE_CATALOG))) ||
            (!settings.isEmpty() && !FFolder.WriteFile(QStringLiteral("settings.ini"), settings)))
            qFatal("the test folder could not be written");
        FAnswerer.SetSteps({ModalAnswerer::Type(Passphrase), ModalAnswerer::Type(Passphrase)});
        FForm = std::make_unique<TMainForm>(FFolder.Path(), FFolder.Path());
        FForm->show();
        if (!QTest::qWaitForWindowExposed(FForm.get()))
            qFatal("the window was not exposed");
    }
    [[nodiscard]] TMainForm &Form() { return *FForm; }
    [[nodiscard]] ModalAnswerer &Answerer() { return FAnswerer; }
    [[nodiscard]] const VaultFolder &Folder() const { return FFolder; }
    template <class T = QWidget> [[nodiscard]] T *Child(const char *name) {
        auto *child = FForm->findChild<T *>(QLatin1String(name));
        Q_ASSERT(child);
        return child;
    }

private:
    VaultFolder FFolder;
    ModalAnswerer FAnswerer;
    std::unique_ptr<TMainForm> FForm;
};

// The centre of a caption button: its glyph is drawn around it.
constexpr QPoint GlyphCentre(CaptionButtonSize.width() / 2, CaptionButtonSize.height() / 2);

QColor PixelOf(QWidget *widget, QPoint point) {
    return Snapshot(widget).pixelColor(point);
}

// Moves the pointer onto a control and then onto another, as a person would.
void PointAt(QWidget *window, QWidget *control) {
    QTest::mouseMove(window, control->mapTo(window, QPoint(control->width() / 2, 3)));
}

} // namespace

class tst_MainFormChrome : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterThemeFonts(); }
    void captionButtonsLightUnderThePointer();
    void maximizeTwiceRestores();
    void closeButtonClosesTheWindow();
    void dragAboveTheCardMovesTheWindow();
    void edgesResizeDownToTheMinimum();
    void cursorFollowsTheResizeZones();
    void oneToolbarBackLitAtATime();
    void backClickRunsTheButtonsAction();
    void emptyCaptionCentresTheIcon();
    void selectorHighlightsAndSwitches();
    void switchChangesEveryText();
    void failedSettingsWriteIsShownAndTheSwitchStays();
    void storedLanguageGreetsFirst();
    void toolbarFitsInEveryLanguage_data();
    void toolbarFitsInEveryLanguage();
};

void tst_MainFormChrome::captionButtonsLightUnderThePointer() {
    ChromeFixture fixture;
    for (const char *name : {"FWinMin", "FWinMax", "FWinClose"}) {
        auto *button = fixture.Child(name);
        QCOMPARE(PixelOf(button, QPoint(2, 2)), ThemeBackground);
        PointAt(&fixture.Form(), button);
        const QColor hot = QByteArray(name) == "FWinClose" ? ThemeAccent : ThemeOutline;
        QTRY_COMPARE(PixelOf(button, QPoint(2, 2)), hot);
        QTest::mouseMove(&fixture.Form(), QPoint(600, 300));
        QTRY_COMPARE(PixelOf(button, QPoint(2, 2)), ThemeBackground);
    }
    // The close glyph's strokes start at (cx - 5, cy - 4).
    QCOMPARE(PixelOf(fixture.Child("FWinClose"), GlyphCentre + QPoint(-5, -4)), ThemeText);
    QCOMPARE(fixture.Child("FWinClose")->geometry(), CaptionButtonFor(DesignWindowSize.width(), 0));
}

void tst_MainFormChrome::maximizeTwiceRestores() {
    ChromeFixture fixture;
    const QRect normal = fixture.Form().geometry();
    auto *maximize = fixture.Child("FWinMax");
    // Not maximized: one square from (cx - 5, cy - 4); nothing at the restore glyph's corner.
    const QPoint backSquare = GlyphCentre + QPoint(-2, -5);
    QCOMPARE(PixelOf(maximize, GlyphCentre + QPoint(-5, -4)), ThemeText);
    QCOMPARE(PixelOf(maximize, backSquare), ThemeBackground);
    QTest::mouseClick(maximize, Qt::LeftButton);
    QTRY_VERIFY(fixture.Form().isMaximized());
    QTRY_COMPARE(PixelOf(maximize, backSquare), ThemeText);               // the back square of the two
    QCOMPARE(PixelOf(maximize, GlyphCentre + QPoint(-5, -2)), ThemeText); // the front square
    QTest::mouseClick(maximize, Qt::LeftButton);
    QTRY_VERIFY(!fixture.Form().isMaximized());
    QTRY_COMPARE(fixture.Form().geometry(), normal);
    QTRY_COMPARE(PixelOf(maximize, backSquare), ThemeBackground);
}

void tst_MainFormChrome::closeButtonClosesTheWindow() {
    ChromeFixture fixture;
    QTest::mouseClick(fixture.Child("FWinClose"), Qt::LeftButton);
    QTRY_VERIFY(!fixture.Form().isVisible());
}

void tst_MainFormChrome::dragAboveTheCardMovesTheWindow() {
    ChromeFixture fixture;
    const QRect before = fixture.Form().geometry();
    // The band above the card (CardMargin high) drags; a right press does not.
    DragFrom(&fixture.Form(), QPoint(400, 10), QPoint(30, 20), Qt::RightButton);
    QCOMPARE(fixture.Form().geometry(), before);
    DragFrom(&fixture.Form(), QPoint(400, 10), QPoint(30, 20));
    QTRY_COMPARE(fixture.Form().geometry(), before.translated(30, 20));
    // Inside the card nothing moves.
    DragFrom(&fixture.Form(), QPoint(400, 300), QPoint(30, 20));
    QCOMPARE(fixture.Form().geometry(), before.translated(30, 20));
    // Maximized, the band does not drag.
    fixture.Form().showMaximized();
    QTRY_VERIFY(fixture.Form().isMaximized());
    const QRect maximized = fixture.Form().geometry();
    DragFrom(&fixture.Form(), QPoint(400, 2), QPoint(30, 20));
    QCOMPARE(fixture.Form().geometry(), maximized);
}

void tst_MainFormChrome::edgesResizeDownToTheMinimum() {
    ChromeFixture fixture;
    const QRect before = fixture.Form().geometry();
    DragFrom(&fixture.Form(), QPoint(1237, 300), QPoint(40, 0));
    QTRY_COMPARE(fixture.Form().geometry(), before.adjusted(0, 0, 40, 0));
    DragFrom(&fixture.Form(), QPoint(2, 2), QPoint(-10, -20));
    QTRY_COMPARE(fixture.Form().geometry(), before.adjusted(-10, -20, 40, 0));
    const QRect grown = fixture.Form().geometry();
    // Dragging the bottom-right corner far inward stops at the minimum size.
    DragFrom(&fixture.Form(), QPoint(grown.width() - 2, grown.height() - 2), QPoint(-800, -500));
    QTRY_COMPARE(fixture.Form().geometry(), QRect(grown.topLeft(), MinimumWindowSize));
    // The frame follows: the close button still ends its inset from the right edge.
    QCOMPARE(fixture.Child("FWinClose")->geometry().right() + 1, MinimumWindowSize.width() - CaptionButtonInset);
}

void tst_MainFormChrome::cursorFollowsTheResizeZones() {
    ChromeFixture fixture;
    QWindow *window = fixture.Form().windowHandle();
    QTest::mouseMove(&fixture.Form(), QPoint(1237, 300));
    QCOMPARE(window->cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(&fixture.Form(), QPoint(2, 2));
    QCOMPARE(window->cursor().shape(), Qt::SizeFDiagCursor);
    QTest::mouseMove(&fixture.Form(), QPoint(600, 617));
    QCOMPARE(window->cursor().shape(), Qt::SizeVerCursor);
    QTest::mouseMove(&fixture.Form(), QPoint(600, 300));
    QVERIFY(window->cursor().shape() != Qt::SizeVerCursor);
}

void tst_MainFormChrome::oneToolbarBackLitAtATime() {
    ChromeFixture fixture;
    auto *save = fixture.Child("btnSaveBack");
    auto *remove = fixture.Child("btnDeleteBack");
    const QPoint top(save->width() / 2, 3);
    QCOMPARE(PixelOf(save, top), ThemeControl);
    PointAt(&fixture.Form(), save);
    QTRY_COMPARE(PixelOf(save, top), ThemeAccent);
    PointAt(&fixture.Form(), remove);
    QTRY_COMPARE(PixelOf(remove, QPoint(remove->width() / 2, 3)), ThemeAccent);
    QCOMPARE(PixelOf(save, top), ThemeControl);
    // Each back covers its button with room to spare on every side.
    QCOMPARE(save->geometry(), ToolbarBackOf(fixture.Child("btnSave")->geometry()));
    QCOMPARE(save->height(), ToolbarButtonHeight + 2 * ToolbarBackOverlap);
}

void tst_MainFormChrome::backClickRunsTheButtonsAction() {
    ChromeFixture fixture;
    // Lock saves and ends the program, as the button's own click does.
    QTest::mouseClick(fixture.Child("btnLockBack"), Qt::LeftButton);
    QTRY_VERIFY(!fixture.Form().isVisible());
    QCOMPARE(fixture.Folder().ReadVault(Passphrase), QStringLiteral("[]"));
}

void tst_MainFormChrome::emptyCaptionCentresTheIcon() {
    ChromeFixture fixture;
    auto *button = fixture.Child<TSpeedButton>("btnAbout");
    auto *back = fixture.Child("btnAboutBack");
    button->setText(QString());
    const QImage image = Snapshot(back);
    // The info circle is inscribed in the icon's cell, which starts at (W - cell) / 2.
    const int radius = ToolbarIconCell / 2;
    const int cx = (back->width() - ToolbarIconCell) / 2 + radius;
    const int cy = back->height() / 2;
    QCOMPARE(image.pixelColor(cx, cy - 4), ThemeText); // the dot
    QVERIFY(image.pixelColor(cx - radius, cy) != ThemeControl);
    QVERIFY(image.pixelColor(cx + radius, cy) != ThemeControl);
    QCOMPARE(image.pixelColor(cx + 20, cy), ThemeControl); // no caption after it
}

void tst_MainFormChrome::selectorHighlightsAndSwitches() {
    ChromeFixture fixture(QByteArrayLiteral("[ui]\r\nlanguage=esp\r\n"));
    auto *list = fixture.Child<TOwnerDrawList>("FLanguageList");
    auto *menu = fixture.Child("FLanguageMenuBack");
    QCOMPARE(fixture.Child<QLabel>("FLanguageText")->text(), QStringLiteral("esp"));
    QCOMPARE(list->Items().size(), 7);
    QCOMPARE(menu->geometry(), LanguageMenuInCard(7).translated(CardFor(DesignWindowSize).topLeft()));
    QCOMPARE(list->geometry(), menu->geometry().adjusted(LanguageMenuBorder, LanguageMenuPadding, -LanguageMenuBorder,
                                                         -LanguageMenuPadding));

    // The arrow opens and closes it; opening highlights the current language.
    QTest::mouseClick(fixture.Child("FLanguageArrow"), Qt::LeftButton);
    QVERIFY(menu->isVisible() && list->isVisible());
    QCOMPARE(list->ItemIndex(), 5);
    QCOMPARE(PixelOf(list, QPoint(4, 5 * LanguageMenuRowHeight + 15)), ThemeSelection);
    QCOMPARE(PixelOf(list, QPoint(4, 4 * LanguageMenuRowHeight + 15)), ThemeControl);
    QTest::mouseClick(fixture.Child("FLanguageArrow"), Qt::LeftButton);
    QVERIFY(!menu->isVisible() && !list->isVisible());

    // A press elsewhere closes it; a press on the box itself toggles it.
    QTest::mouseClick(fixture.Child("FLanguageBack"), Qt::LeftButton);
    QVERIFY(list->isVisible());
    QTest::mousePress(fixture.Child("FPreviewCard"), Qt::LeftButton, Qt::NoModifier, QPoint(700, 400));
    QVERIFY(!list->isVisible());

    // The highlight follows the pointer: 5 pixels into item 3 is "cn"; a click switches to it.
    QTest::mouseClick(fixture.Child("FLanguageBack"), Qt::LeftButton);
    QTest::mouseMove(list, QPoint(20, 0));
    QCOMPARE(list->ItemIndex(), 0);
    const int inCn = 3 * LanguageMenuRowHeight + 5;
    QTest::mouseMove(list, QPoint(20, inCn));
    QCOMPARE(list->ItemIndex(), 3);
    QCOMPARE(PixelOf(list, QPoint(4, inCn)), ThemeSelection);
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(20, inCn));
    QVERIFY(!list->isVisible());
    QCOMPARE(fixture.Child<QComboBox>("cbLanguage")->currentText(), QStringLiteral("cn"));
    QCOMPARE(fixture.Child<QLabel>("FLanguageText")->text(), QStringLiteral("cn"));
}

void tst_MainFormChrome::switchChangesEveryText() {
    ChromeFixture fixture;
    QCOMPARE(fixture.Child<TSpeedButton>("btnSave")->text(), ToolbarCaptionIndent + QStringLiteral("Save"));
    QTest::mouseClick(fixture.Child("FLanguageBack"), Qt::LeftButton);
    auto *list = fixture.Child<TOwnerDrawList>("FLanguageList");
    QTest::mouseMove(list, QPoint(20, 2 * LanguageMenuRowHeight + 5));
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(20, 2 * LanguageMenuRowHeight + 5));

    // settings.ini has the new language at once, before the program ends.
    QVERIFY(ReadAll(fixture.Folder().SettingsPath()).contains("language=de"));
    SetCurrentLanguage(QStringLiteral("de"));
    QCOMPARE(fixture.Child<TSpeedButton>("btnSave")->text(), ToolbarCaptionIndent + Translate("save"));
    QCOMPARE(fixture.Child<TSpeedButton>("btnChangeMaster")->text(), ToolbarCaptionIndent + Translate("changeMaster"));
    QCOMPARE(fixture.Child<QLabel>("lblLanguage")->text(), Translate("language"));
    QCOMPARE(fixture.Form().Entries().Cell(TEntryTable::NameColumn, 0), Translate("columnSite"));
    QCOMPARE(fixture.Form().Entries().Cell(TEntryTable::UpdatedColumn, 0), Translate("columnUpdated"));
    QCOMPARE(fixture.Form().windowTitle(), Translate("appTitle"));

    // The next dialog speaks German too.
    fixture.Answerer().SetSteps({ModalAnswerer::Escape()});
    fixture.Form().btnChangeMasterClick();
    QCOMPARE(fixture.Answerer().Seen().size(), 1);
    QVERIFY2(fixture.Answerer().Seen().first().contains(Translate("enterCurrentMaster")),
             qPrintable(fixture.Answerer().Seen().first()));
}

void tst_MainFormChrome::failedSettingsWriteIsShownAndTheSwitchStays() {
    ChromeFixture fixture;
    // A folder where settings.ini should be: no file can be written there.
    QVERIFY(QDir(fixture.Folder().Path()).mkdir(QStringLiteral("settings.ini")));
    fixture.Answerer().SetSteps({ModalAnswerer::Enter()});
    QTest::mouseClick(fixture.Child("FLanguageBack"), Qt::LeftButton);
    auto *list = fixture.Child<TOwnerDrawList>("FLanguageList");
    QTest::mouseMove(list, QPoint(20, 4 * LanguageMenuRowHeight + 5));
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(20, 4 * LanguageMenuRowHeight + 5));
    QCOMPARE(fixture.Answerer().Seen().size(), 1);
    QVERIFY2(fixture.Answerer().Seen().first().contains(QStringLiteral("settings.ini")),
             qPrintable(fixture.Answerer().Seen().first()));
    QCOMPARE(fixture.Child<QLabel>("FLanguageText")->text(), QStringLiteral("it"));
    SetCurrentLanguage(QStringLiteral("it"));
    QCOMPARE(fixture.Child<TSpeedButton>("btnSave")->text(), ToolbarCaptionIndent + Translate("save"));
    QVERIFY(fixture.Form().isVisible());
}

void tst_MainFormChrome::storedLanguageGreetsFirst() {
    ChromeFixture fixture(QByteArrayLiteral("[ui]\r\nlanguage=de\r\n"));
    SetCurrentLanguage(QStringLiteral("de"));
    QCOMPARE(fixture.Answerer().Seen().size(), 2);
    QVERIFY2(fixture.Answerer().Seen().first().contains(Translate("enterNewMaster")),
             qPrintable(fixture.Answerer().Seen().first()));
    QCOMPARE(fixture.Child<QLabel>("FLanguageText")->text(), QStringLiteral("de"));
    QCOMPARE(fixture.Child<TSpeedButton>("btnLock")->text(), ToolbarCaptionIndent + Translate("lock"));
}

void tst_MainFormChrome::toolbarFitsInEveryLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    for (const char *code : {"ru", "en", "de", "cn", "it", "esp", "jp"})
        for (const QSize size : {MinimumWindowSize, DesignWindowSize})
            QTest::addRow("%s %dx%d", code, size.width(), size.height()) << QString::fromLatin1(code) << size;
}

void tst_MainFormChrome::toolbarFitsInEveryLanguage() {
    QFETCH(QString, language);
    QFETCH(QSize, size);
    ChromeFixture fixture(QStringLiteral("[ui]\r\nlanguage=%1\r\n").arg(language).toUtf8());
    fixture.Form().resize(size);
    const QRect card = fixture.Child("FPreviewCard")->geometry();
    const QRect selector = fixture.Child("FLanguageBack")->geometry();
    QList<QRect> backs;
    for (const char *name : {"btnSaveBack", "btnDeleteBack", "btnChangeMasterBack", "btnLockBack", "btnAboutBack"}) {
        const QRect back = fixture.Child(name)->geometry();
        QVERIFY(card.contains(back));
        QVERIFY(!back.intersects(selector));
        for (const QRect &other : backs)
            QVERIFY(!back.intersects(other));
        backs << back;
    }
}

QTEST_MAIN(tst_MainFormChrome)
#include "tst_MainFormChrome.moc"
