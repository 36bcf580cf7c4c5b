// The toolbar on a bare surface, without the main window or a vault: its row in a card,
// the backs over the buttons, the one lit back, the commands its clicks emit, and the
// icons-only fit with the captions as tooltips.
#include "DialogTestSupport.h"
#include "TSpeedButton.h"
#include "TToolbar.h"
#include "ToolbarLayout.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Puts a TToolbar on a plain widget 32 pixels wider than the card, themed, translated and laid
// out, and shows it before any check.
struct TToolbarFixture {
    explicit TToolbarFixture(int cardWidth = 1208) {
        // Card() leaves a 16-pixel margin on each side, so the default 1208-wide card gives a
        // 1240-wide surface.
        FSurface.resize(cardWidth + 32, 300);
        FToolbar = new TToolbar(&FSurface);
        FToolbar->ApplyLook();
        FToolbar->ApplyLanguage();
        // The second argument is the leftmost x the buttons may take, which rowFitsTheCard checks.
        FToolbar->Layout(Card(), Card().left() + 298);
        FSurface.show();
        // A constructor cannot use QVERIFY, so a surface that never shows ends the run with
        // qFatal.
        if (!QTest::qWaitForWindowExposed(&FSurface))
            qFatal("the surface did not show");
    }
    [[nodiscard]] QRect Card() const { return {16, 16, FSurface.width() - 32, 250}; }
    template <class T = QWidget> [[nodiscard]] T *Child(const QString &name) const {
        auto *child = FSurface.findChild<T *>(name);
        Q_ASSERT(child);
        return child;
    }

    QWidget FSurface;
    TToolbar *FToolbar = nullptr;
};

// The order matches the spies in clicksEmitTheirCommand: a name's index is the command it must
// emit.
const QStringList ButtonNames{"btnSave", "btnDelete", "btnChangeMaster", "btnLock", "btnAbout"};

} // namespace

class tst_TToolbar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterThemeFonts(); }
    void rowFitsTheCard();
    void oneBackLitAtATime();
    void clicksEmitTheirCommand_data();
    void clicksEmitTheirCommand();
    void narrowRowShowsIconsWithTooltips();
};

void tst_TToolbar::rowFitsTheCard() {
    TToolbarFixture fixture;
    const QRect card = fixture.Card();
    QCOMPARE(fixture.Child<TSpeedButton>("btnSave")->text(), ToolbarCaptionIndent + Translate("save"));
    // With the default card, left 16 and width 1208, the last button ends at 16 + 1208 - 48 =
    // 1176, 48 pixels in from the card's right edge.
    QCOMPARE(fixture.Child("btnAbout")->geometry().right() + 1, card.right() + 1 - 48);
    for (const QString &name : ButtonNames) {
        const QRect button = fixture.Child(name)->geometry();
        // Every button's top is 48 below the card's, y = 64 here, and its back is 2 pixels larger
        // on each side.
        QCOMPARE(button.top(), card.top() + 48);
        QCOMPARE(fixture.Child(name + "Back")->geometry(), button.adjusted(-2, -2, 2, 2));
        QVERIFY(button.left() >= card.left() + 298);
    }
    // Bottom is the buttons' top plus 43, here 107; ten controls match the five buttons and their
    // five backs.
    QCOMPARE(fixture.FToolbar->Bottom(), card.top() + 48 + 43);
    QCOMPARE(fixture.FToolbar->Controls().size(), 10);
}

void tst_TToolbar::oneBackLitAtATime() {
    TToolbarFixture fixture;
    QWidget *save = fixture.Child("btnSaveBack");
    QWidget *lock = fixture.Child("btnLockBack");
    // Sampled near the back's top edge, in its horizontal middle.
    const QPoint top(save->width() / 2, 3);
    QCOMPARE(Snapshot(save).pixelColor(top), ThemeControl);
    HoverChild(&fixture.FSurface, "btnSaveBack");
    QCOMPARE(Snapshot(save).pixelColor(top), ThemeAccent);
    // The pointer on a button itself lights its back too, and only that one.
    HoverChild(&fixture.FSurface, "btnLock");
    QCOMPARE(Snapshot(lock).pixelColor(QPoint(lock->width() / 2, 3)), ThemeAccent);
    QCOMPARE(Snapshot(save).pixelColor(top), ThemeControl);
}

void tst_TToolbar::clicksEmitTheirCommand_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("command");
    // Each button gets two rows, one clicking the button and one its back, both expecting the same
    // command.
    for (int i = 0; i < ButtonNames.size(); ++i) {
        QTest::addRow("%s", qPrintable(ButtonNames.at(i))) << ButtonNames.at(i) << i;
        QTest::addRow("%s back", qPrintable(ButtonNames.at(i))) << ButtonNames.at(i) + "Back" << i;
    }
}

void tst_TToolbar::clicksEmitTheirCommand() {
    QFETCH(QString, name);
    QFETCH(int, command);
    TToolbarFixture fixture;
    TToolbar *toolbar = fixture.FToolbar;
    QList<QSignalSpy *> spies{
        new QSignalSpy(toolbar, &TToolbar::saveClicked), new QSignalSpy(toolbar, &TToolbar::deleteClicked),
        new QSignalSpy(toolbar, &TToolbar::changeMasterClicked), new QSignalSpy(toolbar, &TToolbar::lockClicked),
        new QSignalSpy(toolbar, &TToolbar::aboutClicked)};
    // Only this command's spy may see a signal, exactly once; the other four see none.
    QTest::mouseClick(fixture.Child(name), Qt::LeftButton);
    for (int i = 0; i < spies.size(); ++i)
        QCOMPARE(spies.at(i)->size(), i == command ? 1 : 0);
    qDeleteAll(spies);
}

void tst_TToolbar::narrowRowShowsIconsWithTooltips() {
    // A 620-wide card is too narrow for captions, so the row shows icons only.
    TToolbarFixture fixture(620);
    QWidget *back = fixture.Child("btnChangeMasterBack");
    // The caption, trimmed, and the shortcut.
    QCOMPARE(back->toolTip(), Translate("changeMaster") + QStringLiteral(" (Ctrl+Shift+P)"));
    // Icons alone: nothing is drawn right of the centred icon.
    const QImage image = Snapshot(back);
    const int cx = back->width() / 2;
    // 20 pixels right of centre at mid-height, only the plain control colour is drawn.
    QCOMPARE(image.pixelColor(cx + 20, back->height() / 2), ThemeControl);
    // A row with room shows captions again; the tooltip still names the shortcut.
    fixture.FSurface.resize(1240, 300);
    // Laying out again on a 1240-wide surface brings the captions back.
    fixture.FToolbar->Layout(fixture.Card(), fixture.Card().left() + 298);
    QCOMPARE(back->toolTip(), Translate("changeMaster") + QStringLiteral(" (Ctrl+Shift+P)"));
}

QTEST_MAIN(tst_TToolbar)
#include "tst_TToolbar.moc"
