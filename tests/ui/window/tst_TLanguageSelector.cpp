// The language selector on a bare surface, without the window or a vault: the box in the
// card's row, the drop-down it opens with the current code lit, a choice, and the label
// and arrow that open it as the box does, and the keys that open it with its focus ring.
#include "DesignedLayout.h"
#include "DialogTestSupport.h"
#include "TLanguageSelector.h"
#include "TOwnerDrawList.h"
#include "TPopupList.h"
#include "uTheme.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {
using namespace DesignedLayout;

// Seven codes, listed in the order of the drop-down's rows; index 2 is "de", the one the fixture
// makes current.
const QStringList Codes{"ru", "en", "de", "cn", "it", "esp", "jp"};
// Where the test lays out the card's top row.
const QPoint Origin(40, 40);

// A place in the card, for a top row laid out from Origin.
QRect InRow(const QRect &inCard) {
    // Shifts a card-relative rectangle by Origin minus CardRowOrigin, which is where
    // Layout(Origin) puts the row.
    return inCard.translated(Origin - CardRowOrigin);
}

// Builds the selector on a 900 by 540 surface with index 2 and language "de", lays it out at
// Origin, and waits until the surface is active so that clicks and keys reach it; a surface that
// never activates stops the whole run.
struct TSelectorFixture {
    TSelectorFixture() {
        FSurface.resize(900, 540);
        FSelector = new TLanguageSelector(&FSurface);
        FSelector->SetCodes(Codes);
        FSelector->SetCurrentIndex(2);
        FSelector->ApplyLook();
        FSelector->ApplyLanguage(QStringLiteral("de"));
        FSelector->Layout(Origin);
        FSurface.show();
        FSurface.activateWindow();
        if (!QTest::qWaitForWindowActive(&FSurface))
            qFatal("the surface did not show");
    }
    // Finds a child by object name anywhere under the surface; in debug builds a wrong name stops
    // at the assertion instead of giving back null.
    template <class T = QWidget> [[nodiscard]] T *Child(const char *name) const {
        auto *child = FSurface.findChild<T *>(QLatin1String(name));
        Q_ASSERT(child);
        return child;
    }

    // The selector is created with the surface as its parent, so Qt deletes it together with the
    // surface when the fixture goes.
    QWidget FSurface;
    TLanguageSelector *FSelector = nullptr;
};

} // namespace

class tst_TLanguageSelector : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterThemeFonts(); }
    void placesItsParts();
    void opensOnTheCurrentCode_data();
    void opensOnTheCurrentCode();
    void choiceIsEmitted();
    void keysOpenTheFocusedBox_data();
    void keysOpenTheFocusedBox();
};

void tst_TLanguageSelector::placesItsParts() {
    TSelectorFixture fixture;
    QCOMPARE(fixture.FSelector->geometry(), InRow(LanguageBoxInCard));
    QCOMPARE(fixture.Child<QLabel>("FLanguageText")->text(), QStringLiteral("de"));
    // The drop-down's back is sized for the number of codes, here seven.
    QCOMPARE(fixture.Child("FLanguageMenuBack")->geometry(), InRow(LanguageMenuInCard(int(Codes.size()))));
    QVERIFY(fixture.FSelector->Covers(InRow(LanguageBoxInCard).topLeft()));
    // Origin + (130, 100) lies where the open drop-down appears; opensOnTheCurrentCode checks that
    // the same point is covered once the menu is open.
    QVERIFY2(!fixture.FSelector->Covers(Origin + QPoint(130, 100)), "a closed drop-down covers nothing");
    QCOMPARE(fixture.FSelector->Controls().size(), 4);
}

void tst_TLanguageSelector::opensOnTheCurrentCode_data() {
    QTest::addColumn<QString>("clicked");
    QTest::newRow("box") << "FLanguageBack";
    QTest::newRow("code") << "FLanguageText";
    QTest::newRow("arrow") << "FLanguageArrow";
}

void tst_TLanguageSelector::opensOnTheCurrentCode() {
    QFETCH(QString, clicked);
    TSelectorFixture fixture;
    // The first click on the given part opens the menu, and the second click on the same part
    // closes it again.
    ClickChild(&fixture.FSurface, qPrintable(clicked));
    QVERIFY(fixture.FSelector->MenuOpen());
    auto *list = fixture.Child<TOwnerDrawList>("FLanguageList");
    QCOMPARE(list->ItemIndex(), 2);
    // A point 15 pixels below the top of row 2, at x 4, must have the selection colour, which
    // shows that the current code "de" is lit.
    QCOMPARE(Snapshot(list).pixelColor(4, 2 * LanguageMenuRowHeight + 15), ThemeSelection);
    QVERIFY(fixture.FSelector->Covers(Origin + QPoint(130, 100)));
    ClickChild(&fixture.FSurface, qPrintable(clicked));
    QVERIFY(!fixture.FSelector->MenuOpen());
}

void tst_TLanguageSelector::choiceIsEmitted() {
    TSelectorFixture fixture;
    QSignalSpy chosen(fixture.FSelector, &TLanguageSelector::languageChosen);
    ClickChild(&fixture.FSurface, "FLanguageBack");
    auto *list = fixture.Child<TOwnerDrawList>("FLanguageList");
    // Row 5 is "esp" (ru 0, en 1, de 2, cn 3, it 4, esp 5); the pointer moves onto that row before
    // the click lands on the same point.
    QTest::mouseMove(list, QPoint(20, 5 * LanguageMenuRowHeight + 5));
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(20, 5 * LanguageMenuRowHeight + 5));
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(fixture.FSelector->CurrentCode(), QStringLiteral("esp"));
    QVERIFY(!fixture.FSelector->MenuOpen());
}

void tst_TLanguageSelector::keysOpenTheFocusedBox_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
}

void tst_TLanguageSelector::keysOpenTheFocusedBox() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TSelectorFixture fixture;
    // The top centre, 3 pixels down, is where the focus ring is drawn.
    const QPoint ring(fixture.FSelector->width() / 2, 3);
    fixture.FSelector->clearFocus();
    // Without focus the ring point shows the plain control colour; once tab focus is given it
    // shows the text colour.
    QCOMPARE(Snapshot(fixture.FSelector).pixelColor(ring), ThemeControl);
    fixture.FSelector->setFocus(Qt::TabFocusReason);
    QCOMPARE(Snapshot(fixture.FSelector).pixelColor(ring), ThemeText);
    // A plain Down is no opening key.
    QTest::keyClick(fixture.FSelector, Qt::Key_Down);
    QVERIFY(!fixture.FSelector->MenuOpen());
    // The data columns hold ints, so they are cast back to a key and modifiers here.
    QTest::keyClick(fixture.FSelector, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(fixture.FSelector->MenuOpen());
    QVERIFY(fixture.FSelector->Menu()->hasFocus());
    // The open menu takes focus and starts its highlight on the current index, 2.
    QCOMPARE(fixture.FSelector->Menu()->Highlighted(), 2);
}

QTEST_MAIN(tst_TLanguageSelector)
#include "tst_TLanguageSelector.moc"
