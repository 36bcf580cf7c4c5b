// The question dialog: its row of answers, where the keyboard starts, how keys and clicks
// choose, and that every way out without a choice is Cancel.
#include "Accessibility.h"
#include "DialogTestSupport.h"
#include "TQuestionDialog.h"
#include "uTheme.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

// The tests below pass 2 as the last constructor argument, so the keyboard starts on answer 2.
// Escape and the close box also yield 2.
const QStringList ThreeAnswers{QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel")};

// Finds an answer button by its object name "FBtnAnswer<index>". It returns null if no child has
// that name, so callers pass only indices inside the answer list.
QWidget *Answer(TQuestionDialog &dialog, int index) {
    return dialog.findChild<QWidget *>(QStringLiteral("FBtnAnswer%1").arg(index));
}

} // namespace

// Each slot builds its own dialog, so no state passes between tests. Each data slot feeds its rows
// to the slot of the same name.
class tst_TQuestionDialog : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every slot: it registers the theme fonts and installs accessibility before
    // any dialog below is created.
    void initTestCase() {
        RegisterThemeFonts();
        InstallAccessibility();
    }
    void answersAreCentredInARow_data();
    void answersAreCentredInARow();
    void keysChoose_data();
    void keysChoose();
    void clicksChoose_data();
    void clicksChoose();
    void showReturnsTheAnswer();
    void keyboardMovesBetweenAnswersAsScreenReadersSee();
};

void tst_TQuestionDialog::answersAreCentredInARow_data() {
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("firstLeft");
    // Buttons are 120 wide at a 134 pitch, leaving a 14 gap. Two buttons span 254 and three span
    // 388. Centred in a 480-wide row, the first left is (480-254)/2 = 113 or (480-388)/2 = 46.
    QTest::newRow("two") << QStringList{"Replace", "Cancel"} << (480 - 254) / 2;
    QTest::newRow("three") << ThreeAnswers << (480 - 388) / 2;
}

void tst_TQuestionDialog::answersAreCentredInARow() {
    QFETCH(QStringList, answers);
    QFETCH(int, firstLeft);
    // The last argument, size - 1, starts the keyboard on the last answer, Cancel in both rows.
    TQuestionDialog dialog(QStringLiteral("Keyhaven"), QStringLiteral("Question?"), answers, int(answers.size()) - 1);
    for (int i = 0; i < answers.size(); ++i) {
        // The top is 215 - 43 - 24 = 148: a 43-high button whose bottom sits 24 above 215. In the
        // three-answer row, answer 2 lands at x 46 + 2*134 = 314.
        QCOMPARE(Answer(dialog, i)->geometry(), QRect(firstLeft + i * 134, 215 - 43 - 24, 120, 43));
        QCOMPARE(Answer(dialog, i)->accessibleName(), answers.at(i));
    }
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Only the answer with the keyboard focus, Cancel at first, has the text-coloured outline.
    const int last = int(answers.size()) - 1;
    // Pixel (60, 0) is the middle of the button's top edge, where the outline is drawn. The
    // focused answer shows ThemeText there and the others ThemeOutline.
    QCOMPARE(Snapshot(Answer(dialog, last)).pixelColor(60, 0), ThemeText);
    QCOMPARE(Snapshot(Answer(dialog, 0)).pixelColor(60, 0), ThemeOutline);
}

void tst_TQuestionDialog::keysChoose_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("answer");
    // Keys start on answer 2, so Return alone takes it. Left moves to 1, Right from 2 wraps to 0,
    // and two Tabs go 2 to 0 to 1. Escape after Left still gives 2, so Escape ignores where the
    // keyboard is.
    QTest::newRow("Return takes Cancel") << QList<int>{Qt::Key_Return} << 2;
    QTest::newRow("Escape") << QList<int>{Qt::Key_Escape} << 2;
    QTest::newRow("Left, Return") << QList<int>{Qt::Key_Left, Qt::Key_Return} << 1;
    QTest::newRow("Right wraps, Space") << QList<int>{Qt::Key_Right, Qt::Key_Space} << 0;
    QTest::newRow("Tab twice, Enter") << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Enter} << 1;
    QTest::newRow("Left, Escape") << QList<int>{Qt::Key_Left, Qt::Key_Escape} << 2;
}

void tst_TQuestionDialog::keysChoose() {
    QFETCH(QList<int>, keys);
    QFETCH(int, answer);
    TQuestionDialog dialog(QStringLiteral("Keyhaven"), QStringLiteral("Question?"), ThreeAnswers, 2);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Each key is sent to the dialog as a press and release, in order. The choosing key must also
    // close the dialog, as the visibility check shows.
    for (const int key : keys)
        QTest::keyClick(&dialog, Qt::Key(key));
    QCOMPARE(dialog.Answer(), answer);
    QVERIFY(!dialog.isVisible());
}

void tst_TQuestionDialog::clicksChoose_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("answer");
    QTest::newRow("first") << "FBtnAnswer0" << 0;
    QTest::newRow("second") << "FBtnAnswer1" << 1;
    // The close box yields the last answer, 2. The result check ties answer 2 to Rejected and
    // every other answer to Accepted.
    QTest::newRow("close box") << "FBtnWinClose" << 2;
}

void tst_TQuestionDialog::clicksChoose() {
    QFETCH(QString, target);
    QFETCH(int, answer);
    TQuestionDialog dialog(QStringLiteral("Keyhaven"), QStringLiteral("Question?"), ThreeAnswers, 2);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ClickChild(&dialog, qPrintable(target));
    QCOMPARE(dialog.Answer(), answer);
    QCOMPARE(dialog.result(), answer == 2 ? int(QDialog::Rejected) : int(QDialog::Accepted));
}

void tst_TQuestionDialog::showReturnsTheAnswer() {
    // The zero timer fires only once the event loop runs, inside the modal run of
    // ShowQuestionDialog, so the lambda finds the dialog as the active modal widget. Left moves
    // from Cancel (1) to Replace (0), and Return chooses it.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TQuestionDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QTest::keyClick(dialog, Qt::Key_Left);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    // ShowQuestionDialog runs the dialog modally and returns the chosen index, here 0.
    QCOMPARE(ShowQuestionDialog(QStringLiteral("Keyhaven"), QStringLiteral("Question?"), {"Replace", "Cancel"}, 1), 0);
}

void tst_TQuestionDialog::keyboardMovesBetweenAnswersAsScreenReadersSee() {
    TQuestionDialog dialog(QStringLiteral("Keyhaven"), QStringLiteral("Question?"), ThreeAnswers, 2);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The keyboard itself moves between the answers (a real focus change is what a screen
    // reader is told of), and each answer tells whether it has it.
    const auto focusedAnswers = [&dialog] {
        // Collects the indices of answers whose accessible state is focused. If any answer is not
        // focusable it returns {-1}, so that case fails the comparison instead of passing as an
        // empty result.
        QList<int> focused;
        for (int index = 0; index < ThreeAnswers.size(); ++index) {
            const QAccessible::State state = QAccessible::queryAccessibleInterface(Answer(dialog, index))->state();
            if (!state.focusable)
                return QList<int>{-1};
            if (state.focused)
                focused << index;
        }
        return focused;
    };
    QCOMPARE(focusedAnswers(), QList<int>{2});
    // Tab from the last answer wraps to answer 0, and the application's focus widget itself must
    // move there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Answer(dialog, 0));
    QCOMPARE(focusedAnswers(), QList<int>{0});
    // Left from answer 0 wraps back to the last answer.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(focusedAnswers(), QList<int>{2});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Return chooses the answer that holds the keyboard, 2.
    QCOMPARE(dialog.Answer(), 2);
}

QTEST_MAIN(tst_TQuestionDialog)
#include "tst_TQuestionDialog.moc"
