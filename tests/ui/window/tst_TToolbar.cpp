// The toolbar on a bare surface, without the main window or a vault: its row in a card,
// the backs over the buttons, the one lit back, the commands its clicks and keys emit, the
// focus ring, the icons-only fit with the captions as tooltips, and what a screen reader
// reads of the buttons.
#include "Accessibility.h"
#include "DesignedLayout.h"
#include "DialogTestSupport.h"
#include "TSpeedButton.h"
#include "TToolbar.h"
#include "ToolbarLayout.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QAccessible>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {
using namespace DesignedLayout;

// The surface is cardWidth plus CardMargin on each side, so Card() gets exactly cardWidth back as
// width minus 2 * CardMargin; a fixture built with 620 gives a 620-pixel card.
struct TToolbarFixture {
    explicit TToolbarFixture(int cardWidth = CardFor(DesignWindowSize).width()) {
        FSurface.resize(cardWidth + 2 * CardMargin, 300);
        FToolbar = new TToolbar(&FSurface);
        FToolbar->ApplyLook();
        FToolbar->ApplyLanguage();
        // The row is laid out in the card and kept right of the language box's edge.
        FToolbar->Layout(Card(), SelectorRight());
        // The focus starts elsewhere, as in the window, where the table has it.
        FElsewhere = new QLineEdit(&FSurface);
        // Placed at y 270 inside the 300-pixel-high surface, so that it is a real, visible target
        // for focus.
        FElsewhere->setGeometry(16, 270, 100, 24);
        FSurface.show();
        FSurface.activateWindow();
        // Keys and focus checks need an active window; a surface that never activates stops the
        // whole run.
        if (!QTest::qWaitForWindowActive(&FSurface))
            qFatal("the surface did not show");
        // focusedButtonIsRinged relies on this field holding focus at the start, so that it can
        // show that a click does not take it away.
        FElsewhere->setFocus();
    }
    // Reads the surface's current width, so after the surface is resized a new Layout call gets a
    // card of the new width.
    [[nodiscard]] QRect Card() const { return {CardMargin, CardMargin, FSurface.width() - 2 * CardMargin, 250}; }
    // The language box's right edge, which the row keeps clear of.
    [[nodiscard]] int SelectorRight() const { return Card().left() + LanguageBoxInCard.right() + 1; }
    // Finds a child by object name under the surface; in debug builds a wrong name stops at the
    // assertion.
    template <class T = QWidget> [[nodiscard]] T *Child(const QString &name) const {
        auto *child = FSurface.findChild<T *>(name);
        Q_ASSERT(child);
        return child;
    }

    QWidget FSurface;
    TToolbar *FToolbar = nullptr;
    QLineEdit *FElsewhere = nullptr;
};

// Listed left to right in row order, which is also the order of the command signals the click test
// pairs them with by index.
const QStringList ButtonNames{"btnSave", "btnDelete", "btnChangeMaster", "btnLock", "btnAbout"};

} // namespace

class tst_TToolbar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        RegisterThemeFonts();
        InstallAccessibility();
    }
    void rowFitsTheCard();
    void oneBackLitAtATime();
    void clicksEmitTheirCommand_data();
    void clicksEmitTheirCommand();
    void narrowRowShowsIconsWithTooltips();
    void keysWalkAndPressTheRow_data();
    void keysWalkAndPressTheRow();
    void focusedButtonIsRinged();
    void screenReaderReadsTheButtons_data();
    void screenReaderReadsTheButtons();
};

void tst_TToolbar::rowFitsTheCard() {
    TToolbarFixture fixture;
    const QRect card = fixture.Card();
    // The button text is the translated caption with ToolbarCaptionIndent in front of it.
    QCOMPARE(fixture.Child<TSpeedButton>("btnSave")->text(), ToolbarCaptionIndent + Translate("save"));
    // QRect::right() is inclusive, so + 1 gives the first pixel past the edge (x 10, width 100:
    // right() is 109, edge 110); About, the last button, ends ToolbarRightInset in from the card's
    // edge.
    QCOMPARE(fixture.Child("btnAbout")->geometry().right() + 1, card.right() + 1 - ToolbarRightInset);
    for (const QString &name : ButtonNames) {
        const QRect button = fixture.Child(name)->geometry();
        QCOMPARE(button.top(), card.top() + ToolbarTopInCard);
        // Each button has a sibling named with "Back" added, and its geometry follows from the
        // button's geometry through ToolbarBackOf.
        QCOMPARE(fixture.Child(name + "Back")->geometry(), ToolbarBackOf(button));
        // No button starts left of the language box's right edge.
        QVERIFY(button.left() >= fixture.SelectorRight());
    }
    QCOMPARE(fixture.FToolbar->Bottom(), card.top() + ToolbarTopInCard + ToolbarButtonHeight);
    QCOMPARE(fixture.FToolbar->Controls().size(), 10);
}

void tst_TToolbar::oneBackLitAtATime() {
    TToolbarFixture fixture;
    QWidget *save = fixture.Child("btnSaveBack");
    QWidget *lock = fixture.Child("btnLockBack");
    // A point at the top centre, 3 pixels down, where the lit colour shows.
    const QPoint top(save->width() / 2, 3);
    QCOMPARE(Snapshot(save).pixelColor(top), ThemeControl);
    HoverChild(&fixture.FSurface, "btnSaveBack");
    // The pointer on a back lights it in the accent colour.
    QCOMPARE(Snapshot(save).pixelColor(top), ThemeAccent);
    // The pointer on a button itself lights its back too, and only that one.
    HoverChild(&fixture.FSurface, "btnLock");
    QCOMPARE(Snapshot(lock).pixelColor(QPoint(lock->width() / 2, 3)), ThemeAccent);
    QCOMPARE(Snapshot(save).pixelColor(top), ThemeControl);
}

void tst_TToolbar::clicksEmitTheirCommand_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("command");
    // Two rows per name, ten in all: a click on the button and a click on its back must both emit
    // command i, the index into the spies list below.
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
    // The spies are in the same order as ButtonNames, so spy i watches the command of button i.
    QList<QSignalSpy *> spies{
        new QSignalSpy(toolbar, &TToolbar::saveClicked), new QSignalSpy(toolbar, &TToolbar::deleteClicked),
        new QSignalSpy(toolbar, &TToolbar::changeMasterClicked), new QSignalSpy(toolbar, &TToolbar::lockClicked),
        new QSignalSpy(toolbar, &TToolbar::aboutClicked)};
    QTest::mouseClick(fixture.Child(name), Qt::LeftButton);
    // Exactly one signal fires, the clicked part's own; every other spy must stay empty.
    for (int i = 0; i < spies.size(); ++i)
        QCOMPARE(spies.at(i)->size(), i == command ? 1 : 0);
    qDeleteAll(spies);
}

void tst_TToolbar::narrowRowShowsIconsWithTooltips() {
    // A 620-pixel card is narrow enough that the row shows icons only, as the checks below expect.
    TToolbarFixture fixture(620);
    QWidget *back = fixture.Child("btnChangeMasterBack");
    // The caption, trimmed, and the shortcut.
    QCOMPARE(back->toolTip(), Translate("changeMaster") + QStringLiteral(" (Ctrl+Shift+P)"));
    // Icons alone: nothing is drawn right of the centred icon.
    const QImage image = Snapshot(back);
    const int cx = back->width() / 2;
    // 20 pixels right of the centre must still be the plain control colour, which means no caption
    // text is drawn there.
    QCOMPARE(image.pixelColor(cx + 20, back->height() / 2), ThemeControl);
    // A row with room shows captions again; the tooltip still names the shortcut.
    fixture.FSurface.resize(DesignWindowSize.width(), 300);
    fixture.FToolbar->Layout(fixture.Card(), fixture.SelectorRight());
    QCOMPARE(back->toolTip(), Translate("changeMaster") + QStringLiteral(" (Ctrl+Shift+P)"));
}

void tst_TToolbar::keysWalkAndPressTheRow_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("saves");
    // Keys are pressed in order, starting on btnSave; each row names the button expected to hold
    // focus at the end and the number of saves expected.
    QTest::newRow("Right") << QList<int>{Qt::Key_Right} << "btnDelete" << 0;
    QTest::newRow("Left wraps to the end") << QList<int>{Qt::Key_Left} << "btnAbout" << 0;
    // Left wraps from btnSave to btnAbout, then Right wraps from btnAbout back to btnSave.
    QTest::newRow("Right wraps to the start") << QList<int>{Qt::Key_Left, Qt::Key_Right} << "btnSave" << 0;
    QTest::newRow("Enter presses") << QList<int>{Qt::Key_Return} << "btnSave" << 1;
    QTest::newRow("Space presses") << QList<int>{Qt::Key_Space} << "btnSave" << 1;
    // Neither vertical key moves along the row or presses the button.
    QTest::newRow("Up and Down do nothing") << QList<int>{Qt::Key_Up, Qt::Key_Down} << "btnSave" << 0;
}

void tst_TToolbar::keysWalkAndPressTheRow() {
    QFETCH(QList<int>, keys);
    QFETCH(QString, focused);
    QFETCH(int, saves);
    TToolbarFixture fixture;
    QSignalSpy saved(fixture.FToolbar, &TToolbar::saveClicked);
    // Five buttons, one for each name in ButtonNames.
    QCOMPARE(fixture.FToolbar->ButtonsInRowOrder().size(), 5);
    // The first button in row order is btnSave, the one the data rows start from.
    fixture.FToolbar->ButtonsInRowOrder().first()->setFocus(Qt::TabFocusReason);
    // Each key goes to whichever widget holds focus at that moment, so each step starts from where
    // the last one left the focus.
    for (const int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    // After every walk the focus is still inside the toolbar.
    QVERIFY(fixture.FToolbar->HasFocus());
    QCOMPARE(saved.size(), saves);
}

void tst_TToolbar::focusedButtonIsRinged() {
    TToolbarFixture fixture;
    QWidget *back = fixture.Child("btnLockBack");
    const QPoint ring(back->width() / 2, 3);
    // Without focus and without the pointer, the ring point shows the plain control colour.
    QCOMPARE(Snapshot(back).pixelColor(ring), ThemeControl);
    // A click runs the command but leaves the focus where it was.
    QTest::mouseClick(fixture.Child("btnLock"), Qt::LeftButton);
    QVERIFY(fixture.FElsewhere->hasFocus());
    fixture.Child("btnLock")->setFocus(Qt::TabFocusReason);
    // Tab focus draws the ring in the text colour.
    QCOMPARE(Snapshot(back).pixelColor(ring), ThemeText);
    // Lit and focused: the ring stands out on the accent too.
    HoverChild(&fixture.FSurface, "btnLockBack");
    QCOMPARE(Snapshot(back).pixelColor(ring), ThemeText);
    // 10 pixels above the centre the back shows the accent colour, so it is lit under the ring.
    QCOMPARE(Snapshot(back).pixelColor(back->width() / 2, back->height() / 2 - 10), ThemeAccent);
    fixture.FElsewhere->setFocus();
    // Once the focus leaves, the ring point falls back to the hover accent and no longer shows the
    // ring.
    QCOMPARE(Snapshot(back).pixelColor(ring), ThemeAccent);
}

void tst_TToolbar::screenReaderReadsTheButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shortcut");
    // These shortcuts must be exactly what the screen reader reads as the accelerator and as the
    // press action's key binding.
    QTest::newRow("Save") << "btnSave"
                          << "Ctrl+S";
    QTest::newRow("Delete") << "btnDelete"
                            << "Ctrl+Shift+Del";
    QTest::newRow("Change master") << "btnChangeMaster"
                                   << "Ctrl+Shift+P";
    QTest::newRow("Lock") << "btnLock"
                          << "Ctrl+L";
    QTest::newRow("About") << "btnAbout"
                           << "F1";
}

void tst_TToolbar::screenReaderReadsTheButtons() {
    QFETCH(QString, button);
    QFETCH(QString, shortcut);
    TToolbarFixture fixture;
    auto *widget = fixture.Child<TSpeedButton>(button);
    // Asks Qt's accessibility layer for the interface that a screen reader would use for this
    // button.
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(spoken);
    QCOMPARE(spoken->role(), QAccessible::Button);
    // The caption without the blanks that indent it.
    QCOMPARE(spoken->text(QAccessible::Name), widget->text().trimmed());
    QVERIFY(!spoken->text(QAccessible::Name).isEmpty());
    // The accelerator read aloud is the button's shortcut, matching the tooltip text checked
    // earlier for btnChangeMaster.
    QCOMPARE(spoken->text(QAccessible::Accelerator), shortcut);
    QVERIFY(spoken->state().focusable);
    QAccessibleActionInterface *actions = spoken->actionInterface();
    QVERIFY(actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The press action is bound to that one shortcut and to nothing else.
    QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()), QStringList{shortcut});
    QSignalSpy clicked(widget, &QAbstractButton::clicked);
    // Pressing through the accessibility action must emit clicked exactly once, as a mouse click
    // would.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicked.size(), 1);
}

QTEST_MAIN(tst_TToolbar)
#include "tst_TToolbar.moc"
