// The drop-down list on its own, without a window or a vault: where its back and list go,
// the highlight under the pointer, what a click on an enabled or a disabled item does, and
// what closes it; the keys that walk and run it while it holds the focus, and what a
// screen reader reads of it.
#include "Accessibility.h"
#include "DialogTestSupport.h"
#include "TOwnerDrawList.h"
#include "TPopupList.h"
#include "uTheme.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

namespace {

// Three items, the second disabled; each action appends its own index to FRun. Only the first item
// has an accessible name that differs from its text, which the screen-reader test relies on. The
// line edit takes the focus last, so tests can check that keys do not leak into it and that focus
// comes back to it.
struct TPopupFixture {
    TPopupFixture() {
        FHost.resize(600, 400);
        FPopup = new TPopupList(&FHost, QStringLiteral("back"), QStringLiteral("list"), 24, 10);
        FPopup->SetItems({{QStringLiteral("first"), true, [this] { FRun << 0; }, QStringLiteral("First item")},
                          {QStringLiteral("second"), false, [this] { FRun << 1; }, {}},
                          {QStringLiteral("third"), true, [this] { FRun << 2; }, {}}});
        FPopup->Place(QPoint(100, 50), 184);
        FOrigin = new QLineEdit(&FHost);
        FOrigin->setGeometry(300, 300, 100, 24);
        FHost.show();
        FHost.activateWindow();
        // The key and focus tests need an active window, so a host that never activates stops the
        // whole run.
        if (!QTest::qWaitForWindowActive(&FHost))
            qFatal("the host did not show");
        FOrigin->setFocus();
    }
    [[nodiscard]] TOwnerDrawList *List() const { return FPopup->List(); }
    // Gives a point 20 pixels in and 15 pixels down a row. The pixel checks in these tests use 30
    // pixels per row, which makes 15 the middle of a row.
    [[nodiscard]] QPoint ItemPoint(int index) const { return {20, index * TPopupList::ItemHeight + 15}; }
    // Moving the pointer before clicking lets the hover highlight land on the item first, as a
    // real pointer would.
    void ClickItem(int index) const {
        QTest::mouseMove(List(), ItemPoint(index));
        QTest::mouseClick(List(), Qt::LeftButton, {}, ItemPoint(index));
    }

    QWidget FHost;
    TPopupList *FPopup = nullptr;
    // Where the focus was when the drop-down opened.
    QLineEdit *FOrigin = nullptr;
    // Indices of the actions run, in the order they ran.
    QList<int> FRun;
};

} // namespace

class tst_TPopupList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        RegisterThemeFonts();
        InstallAccessibility();
    }
    void placesTheListInsideTheBack();
    void opensOnTopWithTheHighlightGiven();
    void highlightFollowsThePointer();
    void clickRunsOnlyEnabledItems_data();
    void clickRunsOnlyEnabledItems();
    void leavingTheListCloses();
    void pointerBeyondTheReachCloses_data();
    void pointerBeyondTheReachCloses();
    void keysWalkRunAndClose_data();
    void keysWalkRunAndClose();
    void screenReaderReadsAMenu();
};

// Three 30-pixel rows plus 16 make the back 106 pixels high, and the list is inset 1 pixel at the
// sides and 8 at the top and bottom. Covers works in host coordinates, so (99, 50), one pixel left
// of the back, is outside. Place alone does not open the list.
void tst_TPopupList::placesTheListInsideTheBack() {
    TPopupFixture fixture;
    QCOMPARE(fixture.FPopup->geometry(), QRect(100, 50, 184, 3 * 30 + 16));
    QCOMPARE(fixture.List()->geometry(), fixture.FPopup->geometry().adjusted(1, 8, -1, -8));
    QCOMPARE(fixture.List()->objectName(), QStringLiteral("list"));
    QVERIFY(fixture.FPopup->Covers(QPoint(100, 50)));
    QVERIFY(!fixture.FPopup->Covers(QPoint(99, 50)));
    QVERIFY(!fixture.FPopup->IsOpen());
}

void tst_TPopupList::opensOnTopWithTheHighlightGiven() {
    TPopupFixture fixture;
    // The cover is created after the drop-down and fills the whole host, so Open itself must bring
    // the list above it for childAt to find the list.
    auto *cover = new QWidget(&fixture.FHost);
    cover->setGeometry(0, 0, 600, 400);
    cover->show();
    fixture.FPopup->Open(2);
    QVERIFY(fixture.FPopup->IsOpen() && fixture.List()->isVisible());
    QCOMPARE(fixture.FHost.childAt(QPoint(150, 100)), fixture.List());
    const QImage list = Snapshot(fixture.List());
    // Row 2 spans y 60..89, so y 75 is its middle and shows the given highlight; row 0 keeps the
    // control colour.
    QCOMPARE(list.pixelColor(4, 2 * 30 + 15), ThemeSelection);
    QCOMPARE(list.pixelColor(4, 15), ThemeControl);
    // An item that cannot be used is greyed; the others are in the text colour.
    auto shows = [&list](int index, const QColor &colour) {
        for (int y = index * 30; y < (index + 1) * 30; ++y)
            for (int x = 0; x < list.width(); ++x)
                if (list.pixelColor(x, y) == colour)
                    return true;
        return false;
    };
    QVERIFY(shows(0, ThemeText) && !shows(0, ThemeDisabledText));
    QVERIFY(shows(1, ThemeDisabledText) && !shows(1, ThemeText));

    // Raised siblings do not bury an open drop-down for long.
    cover->raise();
    // Once a sibling is raised over the open list, KeepOnTop brings the list back above it.
    fixture.FPopup->KeepOnTop();
    QCOMPARE(fixture.FHost.childAt(QPoint(150, 100)), fixture.List());
}

void tst_TPopupList::highlightFollowsThePointer() {
    TPopupFixture fixture;
    // Open without an index starts with no highlight, which is -1.
    fixture.FPopup->Open();
    QCOMPARE(fixture.List()->ItemIndex(), -1);
    QTest::mouseMove(fixture.List(), fixture.ItemPoint(1));
    QCOMPARE(fixture.List()->ItemIndex(), 1);
    // Row 1's middle is at y 45; it shows the selection colour while hovered and the plain control
    // colour once the pointer moves to row 0.
    QCOMPARE(Snapshot(fixture.List()).pixelColor(4, 45), ThemeSelection);
    QTest::mouseMove(fixture.List(), fixture.ItemPoint(0));
    QCOMPARE(fixture.List()->ItemIndex(), 0);
    QCOMPARE(Snapshot(fixture.List()).pixelColor(4, 45), ThemeControl);
}

// Both rows close the list; only the enabled item runs its action.
void tst_TPopupList::clickRunsOnlyEnabledItems_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("run");
    QTest::newRow("enabled") << 2 << QList<int>{2};
    QTest::newRow("disabled") << 1 << QList<int>{};
}

void tst_TPopupList::clickRunsOnlyEnabledItems() {
    QFETCH(int, index);
    QFETCH(QList<int>, run);
    TPopupFixture fixture;
    fixture.FPopup->Open();
    fixture.ClickItem(index);
    QCOMPARE(fixture.FRun, run);
    QVERIFY(!fixture.FPopup->IsOpen());
    QVERIFY(!fixture.List()->isVisible());
}

void tst_TPopupList::leavingTheListCloses() {
    TPopupFixture fixture;
    fixture.FPopup->Open();
    // A Leave event sent straight to the list closes it without running anything.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(fixture.List(), &leave);
    QVERIFY(!fixture.FPopup->IsOpen() && !fixture.List()->isVisible());
    QVERIFY(fixture.FRun.isEmpty());
}

void tst_TPopupList::pointerBeyondTheReachCloses_data() {
    QTest::addColumn<int>("reach");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("open");
    // A reach of -1 means SetCloseReach is never called, and then even a far point keeps the list
    // open. With 18, the back's left edge at 100 puts x 82 just within reach and x 81 one pixel
    // too far. Its last row is 155, so y 174 is 19 pixels below and closes.
    QTest::newRow("no reach set") << -1 << QPoint(500, 350) << true;
    QTest::newRow("on the edge of the reach") << 18 << QPoint(100 - 18, 50) << true;
    QTest::newRow("one pixel further") << 18 << QPoint(100 - 19, 50) << false;
    QTest::newRow("below the back") << 18 << QPoint(150, 50 + 106 + 18) << false;
}

void tst_TPopupList::pointerBeyondTheReachCloses() {
    QFETCH(int, reach);
    QFETCH(QPoint, point);
    QFETCH(bool, open);
    TPopupFixture fixture;
    if (reach >= 0)
        fixture.FPopup->SetCloseReach(reach);
    fixture.FPopup->Open();
    fixture.FPopup->PointerMovedTo(point);
    QCOMPARE(fixture.FPopup->IsOpen(), open);
}

void tst_TPopupList::keysWalkRunAndClose_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("lit");
    QTest::addColumn<QList<int>>("run");
    QTest::addColumn<bool>("open");
    // With nothing lit, Down lights row 0 and Up wraps to row 2. End then Down wraps back to 0.
    // Walking does land on the disabled row 1, where Space runs nothing but still closes. The lit
    // index is only checked while the list stays open, so -1 marks rows where it is not used.
    QTest::newRow("Down lights the first") << QList<int>{Qt::Key_Down} << 0 << QList<int>{} << true;
    QTest::newRow("Up wraps to the last") << QList<int>{Qt::Key_Up} << 2 << QList<int>{} << true;
    QTest::newRow("Down wraps to the first") << QList<int>{Qt::Key_End, Qt::Key_Down} << 0 << QList<int>{} << true;
    QTest::newRow("Home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0 << QList<int>{} << true;
    QTest::newRow("Enter runs the lit item") << QList<int>{Qt::Key_Up, Qt::Key_Return} << -1 << QList<int>{2} << false;
    QTest::newRow("Space on a disabled item runs nothing")
        << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Space} << -1 << QList<int>{} << false;
    QTest::newRow("Escape closes") << QList<int>{Qt::Key_Down, Qt::Key_Escape} << -1 << QList<int>{} << false;
    QTest::newRow("other keys go nowhere")
        << QList<int>{Qt::Key_A, Qt::Key_Delete, Qt::Key_Left} << -1 << QList<int>{} << true;
}

// Keys go to whatever widget holds the focus, so these rows also prove that the drop-down holds
// it. The text set here catches any key that leaks into the field behind.
void tst_TPopupList::keysWalkRunAndClose() {
    QFETCH(QList<int>, keys);
    QFETCH(int, lit);
    QFETCH(QList<int>, run);
    QFETCH(bool, open);
    TPopupFixture fixture;
    fixture.FOrigin->setText(QStringLiteral("kept"));
    fixture.FPopup->Open();
    QVERIFY(fixture.FPopup->hasFocus());
    for (const int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(fixture.FRun, run);
    QCOMPARE(fixture.FPopup->IsOpen(), open);
    if (open)
        QCOMPARE(fixture.FPopup->Highlighted(), lit);
    else
        QVERIFY(fixture.FOrigin->hasFocus()); // given back
    // Nothing typed while the drop-down was open reached the field behind it.
    QCOMPARE(fixture.FOrigin->text(), QStringLiteral("kept"));
}

void tst_TPopupList::screenReaderReadsAMenu() {
    TPopupFixture fixture;
    fixture.FPopup->setAccessibleName(QStringLiteral("Cell actions"));
    fixture.FPopup->Open();
    // One Down lights row 0, which the reader must then report as the focused child.
    QTest::keyClick(fixture.FPopup, Qt::Key_Down);
    QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(fixture.FPopup);
    QVERIFY(menu);
    QCOMPARE(menu->role(), QAccessible::PopupMenu);
    QCOMPARE(menu->text(QAccessible::Name), QStringLiteral("Cell actions"));
    QCOMPARE(menu->childCount(), 3);
    QStringList names;
    for (int index = 0; index < menu->childCount(); ++index) {
        QCOMPARE(menu->child(index)->role(), QAccessible::MenuItem);
        QCOMPARE(menu->indexOfChild(menu->child(index)), index);
        names << menu->child(index)->text(QAccessible::Name);
    }
    // The first item is read by its accessible name; the others, which have none, are read by
    // their text.
    QCOMPARE(names, (QStringList{"First item", "second", "third"}));
    QVERIFY(menu->child(1)->state().disabled);
    QVERIFY(!menu->child(0)->state().disabled);
    QCOMPARE(menu->focusChild(), menu->child(0));
    QVERIFY(menu->child(0)->state().focused);

    // A disabled item offers no actions at all. Pressing item 2 through the reader runs it and
    // closes the list, as a click does.
    QAccessibleActionInterface *disabled = menu->child(1)->actionInterface();
    QVERIFY(disabled && disabled->actionNames().isEmpty());
    menu->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(fixture.FRun, QList<int>{2});
    QVERIFY(!fixture.FPopup->IsOpen());
}

QTEST_MAIN(tst_TPopupList)
#include "tst_TPopupList.moc"
