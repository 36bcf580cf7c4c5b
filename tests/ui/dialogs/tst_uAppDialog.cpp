// The prompt and message dialog: key and click rules of both modes, the value contract
// of ShowInputDialog, masking, placement of every part, its pixels, hover, the dragging
// top band and centring, and what a screen reader reads of it.
#include "Accessibility.h"
#include "DialogTestSupport.h"
#include "ModalAnswerer.h"
#include "uAppDialog.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {
// Builds a TAppDialog with a fixed prompt and passes the caption to BuildDialog, which supplies
// the title label and window title. It then shows the dialog, which the unique_ptr deletes at the
// end of the test.
std::unique_ptr<TAppDialog> ShownDialog(TDialogMode mode, bool password = false,
                                        const QString &caption = QStringLiteral("Caption")) {
    auto dialog = std::make_unique<TAppDialog>(mode, QStringLiteral("Prompt text"), password);
    dialog->BuildDialog(caption);
    dialog->show();
    return dialog;
}

// Returns the input field, or null when the dialog has no field, as in message mode. EndDialog and
// the tests use this to tell the modes apart.
QLineEdit *Field(QWidget *dialog) {
    return dialog->findChild<QLineEdit *>(QStringLiteral("FEdit"));
}

// How the user ends a dialog that is open.
enum class Ending { Enter, Escape, ClickOK, ClickCancel, ClickCloseBox };

// Ends an open dialog the way a user would, with one key or one click.
void EndDialog(QWidget *dialog, Ending ending) {
    // Keys go where the focus is: the field of an input dialog.
    QWidget *keyTarget = Field(dialog) ? static_cast<QWidget *>(Field(dialog)) : dialog;
    switch (ending) {
    case Ending::Enter:
        QTest::keyClick(keyTarget, Qt::Key_Return);
        return;
    case Ending::Escape:
        QTest::keyClick(keyTarget, Qt::Key_Escape);
        return;
    case Ending::ClickOK:
        ClickChild(dialog, "FBtnOK");
        return;
    case Ending::ClickCancel:
        ClickChild(dialog, "FBtnCancel");
        return;
    case Ending::ClickCloseBox:
        ClickChild(dialog, "FBtnWinClose");
        return;
    }
}

// Object name to bounds of the named parts of a dialog.
using PartBounds = QMap<QString, QRect>;
} // namespace

// Each slot builds its own dialog, and each data slot feeds its rows to the slot of the same name.
class tst_uAppDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void keyRules_data();
    void keyRules();
    void clicks_data();
    void clicks();
    void windowSystemCloseDoesNotAccept_data();
    void windowSystemCloseDoesNotAccept();
    void showInputDialog_data();
    void showInputDialog();
    void showMessageDialogReturns_data();
    void showMessageDialogReturns();
    void masking_data();
    void masking();
    void layout_data();
    void layout();
    void labels_data();
    void labels();
    void pixels_data();
    void pixels();
    void hover_data();
    void hover();
    void topBandDrags_data();
    void topBandDrags();
    void centring_data();
    void centring();
    // Last: once the application is told to exit, no later modal run starts.
    void applicationExitIsNoAcceptance();
    void screenReaderReadsTheParts_data();
    void screenReaderReadsTheParts();
    void tabReachesEveryButton_data();
    void tabReachesEveryButton();
};

void tst_uAppDialog::initTestCase() {
    RegisterThemeFonts();
    InstallAccessibility();
}

// Each row gives the mode, a key with its modifiers, whether the key closes the dialog and whether
// it accepts.
void tst_uAppDialog::keyRules_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("accepted");

    // In input mode, Return or Enter with any modifier accepts, Escape rejects, and a letter stays
    // in the field.
    QTest::newRow("input Enter accepts") << int(dmInput) << int(Qt::Key_Return) << 0 << true << true;
    QTest::newRow("input keypad Enter accepts")
        << int(dmInput) << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << true;
    QTest::newRow("input Shift+Enter accepts")
        << int(dmInput) << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true << true;
    QTest::newRow("input Esc cancels") << int(dmInput) << int(Qt::Key_Escape) << 0 << true << false;
    QTest::newRow("input Ctrl+Esc cancels")
        << int(dmInput) << int(Qt::Key_Escape) << int(Qt::ControlModifier) << true << false;
    QTest::newRow("input letter goes to the field") << int(dmInput) << int(Qt::Key_A) << 0 << false << false;
    // Message mode has no key that rejects: Escape accepts like OK, whatever modifier is held.
    QTest::newRow("message Enter accepts") << int(dmMessage) << int(Qt::Key_Return) << 0 << true << true;
    QTest::newRow("message Esc accepts like OK") << int(dmMessage) << int(Qt::Key_Escape) << 0 << true << true;
    QTest::newRow("message Alt+Esc accepts")
        << int(dmMessage) << int(Qt::Key_Escape) << int(Qt::AltModifier) << true << true;
}

void tst_uAppDialog::keyRules() {
    QFETCH(int, mode);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    QFETCH(bool, accepted);

    auto dialog = ShownDialog(TDialogMode(mode));
    // The field has the focus in an input dialog; the dialog must see the key first.
    QWidget *target = mode == dmInput ? static_cast<QWidget *>(Field(dialog.get())) : dialog.get();
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(dialog->isVisible(), !closes);
    QCOMPARE(dialog->Accepted(), accepted);
    // A closing key must also set the QDialog result to match Accepted. A key that does not close
    // must have typed "a" into the empty field.
    if (closes)
        QCOMPARE(dialog->result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    else
        QCOMPARE(dialog->FieldText(), QStringLiteral("a"));
}

void tst_uAppDialog::clicks_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("accepted");

    // Only OK accepts. Cancel and the close box reject, and the close box rejects in message mode
    // too, though Escape there accepts.
    QTest::newRow("input OK") << int(dmInput) << QStringLiteral("FBtnOK") << true;
    QTest::newRow("input Cancel") << int(dmInput) << QStringLiteral("FBtnCancel") << false;
    QTest::newRow("input close box") << int(dmInput) << QStringLiteral("FBtnWinClose") << false;
    QTest::newRow("message OK") << int(dmMessage) << QStringLiteral("FBtnOK") << true;
    QTest::newRow("message close box") << int(dmMessage) << QStringLiteral("FBtnWinClose") << false;
}

void tst_uAppDialog::clicks() {
    QFETCH(int, mode);
    QFETCH(QString, button);
    QFETCH(bool, accepted);

    auto dialog = ShownDialog(TDialogMode(mode));
    ClickChild(dialog.get(), qPrintable(button));

    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->Accepted(), accepted);
}

void tst_uAppDialog::windowSystemCloseDoesNotAccept_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("input") << int(dmInput);
    QTest::newRow("message") << int(dmMessage);
}

void tst_uAppDialog::windowSystemCloseDoesNotAccept() {
    QFETCH(int, mode);
    auto dialog = ShownDialog(TDialogMode(mode));
    // Text typed before close() must not turn the window-system close into acceptance.
    dialog->SetFieldText(QStringLiteral("typed"));
    QVERIFY(dialog->close());
    QVERIFY(!dialog->isVisible());
    QVERIFY(!dialog->Accepted());
}

void tst_uAppDialog::showInputDialog_data() {
    QTest::addColumn<QString>("preset");
    QTest::addColumn<bool>("password");
    QTest::addColumn<bool>("clearField");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<bool>("expectedResult");
    QTest::addColumn<QString>("expectedValue");

    // Each row gives the starting value, masking, whether to empty the field first, the text to
    // type, how to end, and the expected return and value.
    QTest::newRow("preset value accepted unchanged")
        << "preset" << false << false << "" << Ending::Enter << true << "preset";
    // The preset text starts selected, as in the platform's input boxes: typing replaces it.
    QTest::newRow("typing replaces a preset value")
        << "pre" << false << false << "fix" << Ending::ClickOK << true << "fix";
    // Emptying the field and pressing Enter returns true with an empty string.
    QTest::newRow("emptied field accepted as empty") << "preset" << false << true << "" << Ending::Enter << true << "";
    // A non-accepting ending leaves the caller's string as it was passed in, even after typing.
    QTest::newRow("Esc leaves a preset value")
        << "preset" << false << false << "xyz" << Ending::Escape << false << "preset";
    QTest::newRow("Cancel leaves the value")
        << "keep" << false << false << "abc" << Ending::ClickCancel << false << "keep";
    // The preset here is empty, so the value stays empty after the close box.
    QTest::newRow("close box leaves an empty value")
        << "" << false << false << "abc" << Ending::ClickCloseBox << false << "";
    // Masking changes only what is displayed; the value returned is the text as typed, including
    // characters outside the Basic Multilingual Plane.
    QTest::newRow("masked non-ASCII text returned as typed")
        << "" << true << false << QStringLiteral("pässwörd 密码 🔑") << Ending::Enter << true
        << QStringLiteral("pässwörd 密码 🔑");
}

void tst_uAppDialog::showInputDialog() {
    QFETCH(QString, preset);
    QFETCH(bool, password);
    QFETCH(bool, clearField);
    QFETCH(QString, typed);
    QFETCH(Ending, ending);
    QFETCH(bool, expectedResult);
    QFETCH(QString, expectedValue);

    QString shownAtStart;
    // Runs on the modal dialog: it records what the field shows at first, empties the field if
    // asked, types, and ends the dialog.
    ModalAnswerer answerer({ModalAnswerer::Run([&](QDialog *modal) {
        QLineEdit *field = Field(modal);
        shownAtStart = field->text();
        if (clearField)
            field->clear();
        TypeText(field, typed);
        EndDialog(modal, ending);
    })});

    // value is both input and output: it starts as the preset shown in the field.
    QString value = preset;
    const bool result = ShowInputDialog(QStringLiteral("Caption"), QStringLiteral("Prompt"), value, password);

    // Seen lists each modal dialog met as "caption: prompt", and exactly one must have opened.
    QCOMPARE(answerer.Seen(), QStringList{QStringLiteral("Caption: Prompt")});
    QCOMPARE(shownAtStart, preset);
    QCOMPARE(result, expectedResult);
    QCOMPARE(value, expectedValue);
}

void tst_uAppDialog::showMessageDialogReturns_data() {
    QTest::addColumn<Ending>("ending");
    QTest::newRow("Enter") << Ending::Enter;
    QTest::newRow("Esc") << Ending::Escape;
    QTest::newRow("OK") << Ending::ClickOK;
    QTest::newRow("close box") << Ending::ClickCloseBox;
}

void tst_uAppDialog::showMessageDialogReturns() {
    QFETCH(Ending, ending);
    bool wasMessage = false;
    ModalAnswerer answerer({ModalAnswerer::Run([&](QDialog *modal) {
        // A message dialog has neither the field nor a Cancel button.
        wasMessage = !Field(modal) && !modal->findChild<QWidget *>(QStringLiteral("FBtnCancel"));
        EndDialog(modal, ending);
    })});
    // ShowMessageDialog returns nothing, so the test checks only that one message dialog opened
    // and that every ending ends it.
    ShowMessageDialog(QStringLiteral("Caption"), QStringLiteral("Message"));
    QCOMPARE(answerer.Seen(), QStringList{QStringLiteral("Caption: Message")});
    QVERIFY(wasMessage);
}

void tst_uAppDialog::masking_data() {
    QTest::addColumn<bool>("password");
    QTest::addColumn<QString>("shown");
    // Four bullets, U+2022, one per typed character, while FieldText still returns the typed text.
    QTest::newRow("password shows bullets") << true << QString(4, QChar(0x2022));
    QTest::newRow("plain field shows the text") << false << QStringLiteral("aé1 ");
}

void tst_uAppDialog::masking() {
    QFETCH(bool, password);
    QFETCH(QString, shown);
    auto dialog = ShownDialog(dmInput, password);
    QLineEdit *field = Field(dialog.get());
    TypeText(field, QStringLiteral("aé1 "));
    QCOMPARE(field->displayText(), shown);
    QCOMPARE(dialog->FieldText(), QStringLiteral("aé1 "));
}

void tst_uAppDialog::layout_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("title");
    QTest::addColumn<QRect>("prompt");
    QTest::addColumn<PartBounds>("parts");
    QTest::addColumn<QStringList>("absentParts");

    // The input client is 480x212 with the field from y 88 to 123. OK and Cancel are centred at
    // (480-254)/2 = 113 and 113 + 134 = 247, with tops at 145.
    QTest::newRow("input") << int(dmInput) << QSize(480, 212) << QRect(24, 18, 396, 24) << QRect(24, 60, 432, 20)
                           << PartBounds{{"FBtnWinClose", {444, 10, 28, 28}},
                                         {"FEdit", {24, 88, 432, 36}},
                                         {"FBtnOK", {113, 145, 120, 43}},
                                         {"FBtnCancel", {247, 145, 120, 43}}}
                           << QStringList();
    // The message client is 480x215 with a 52-high prompt. OK alone is centred at (480-120)/2 =
    // 180 with its top at 148, and there is no field or Cancel.
    QTest::newRow("message") << int(dmMessage) << QSize(480, 215) << QRect(24, 18, 396, 24) << QRect(24, 60, 432, 52)
                             << PartBounds{{"FBtnWinClose", {444, 10, 28, 28}}, {"FBtnOK", {180, 148, 120, 43}}}
                             << QStringList{"FEdit", "FBtnCancel"};
}

void tst_uAppDialog::layout() {
    QFETCH(int, mode);
    QFETCH(QSize, client);
    QFETCH(QRect, title);
    QFETCH(QRect, prompt);
    QFETCH(PartBounds, parts);
    QFETCH(QStringList, absentParts);

    auto dialog = ShownDialog(TDialogMode(mode));
    QCOMPARE(dialog->size(), client);
    // The minimum and maximum sizes equal the size, so the dialog cannot be resized.
    QCOMPARE(dialog->minimumSize(), client);
    QCOMPARE(dialog->maximumSize(), client);
    QVERIFY(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));

    const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
    // Labels come in child order: the title first, then the prompt.
    QCOMPARE(labels.size(), 2);
    QCOMPARE(labels[0]->geometry(), title);
    QCOMPARE(labels[1]->geometry(), prompt);
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        const QWidget *part = dialog->findChild<QWidget *>(it.key());
        QVERIFY2(part, qPrintable(it.key()));
        QCOMPARE(part->geometry(), it.value());
    }
    for (const QString &name : absentParts)
        QVERIFY2(!dialog->findChild<QWidget *>(name), qPrintable(name));
}

void tst_uAppDialog::labels_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QColor>("promptColor");
    QTest::newRow("input prompt is muted") << int(dmInput) << ThemeMutedText;
    QTest::newRow("message text is white") << int(dmMessage) << ThemeText;
}

void tst_uAppDialog::labels() {
    QFETCH(int, mode);
    QFETCH(QColor, promptColor);
    // Captions and messages can carry file names and error texts: never markup.
    const QString caption = QStringLiteral("<b>Vault</b> & co");
    auto dialog = ShownDialog(TDialogMode(mode), false, caption);
    const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 2);
    QLabel *title = labels[0];
    QLabel *prompt = labels[1];

    QCOMPARE(title->text(), caption);
    // Plain text format keeps the angle brackets and ampersand of the caption as literal
    // characters.
    QCOMPARE(title->textFormat(), Qt::PlainText);
    QCOMPARE(title->font().pointSize(), 13);
    // The title is at least DemiBold.
    QVERIFY(title->font().weight() >= QFont::DemiBold);
    QCOMPARE(title->palette().color(QPalette::WindowText), ThemeText);
    QCOMPARE(dialog->windowTitle(), caption);

    QCOMPARE(prompt->text(), QStringLiteral("Prompt text"));
    QCOMPARE(prompt->textFormat(), Qt::PlainText);
    QVERIFY(prompt->wordWrap());
    QCOMPARE(prompt->font().pointSize(), 10);
    // The prompt colour depends on the mode: muted in input mode, the full text colour in message
    // mode.
    QCOMPARE(prompt->palette().color(QPalette::WindowText), promptColor);
}

void tst_uAppDialog::pixels_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("password");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("color");

    // Adds an input-mode row. password defaults to false, so only the masked row sets it.
    const auto input = [](const char *name, QPoint p, const QColor &c, bool password = false) {
        QTest::newRow(name) << int(dmInput) << password << p << c;
    };
    // The input client is 480x212, so its corners are (479, 211) inclusive.
    input("border top left", {0, 0}, ThemeAccent);
    input("border top right", {479, 0}, ThemeAccent);
    input("border bottom left", {0, 211}, ThemeAccent);
    input("border bottom right", {479, 211}, ThemeAccent);
    input("border right edge", {479, 100}, ThemeAccent);
    input("background inside the border", {1, 1}, ThemePanel);
    // The separator lies on y 50 from x 24 to 455: 432 pixels, the prompt's and the field's width.
    input("separator start", {24, 50}, ThemeLine);
    input("separator end", {455, 50}, ThemeLine);
    input("before the separator", {23, 50}, ThemePanel);
    input("after the separator", {456, 50}, ThemePanel);
    input("below the separator", {100, 51}, ThemePanel);
    // The underline is on y 124, the row just under the field, whose rect ends at y 123.
    input("field underline start", {24, 124}, ThemeOutline);
    input("field underline end", {455, 124}, ThemeOutline);
    input("field background", {400, 100}, ThemeBackground);
    input("masked field background", {400, 100}, ThemeBackground, true);
    // The OK fill point is 12 right of its left 113 and 21 below its top 145.
    input("OK idle fill", {125, 166}, ThemeControl);
    input("OK outline", {173, 145}, ThemeOutline);
    input("Cancel idle fill", {259, 166}, ThemeControl);
    input("close box idle back", {445, 11}, ThemePanel);
    // The two strokes start at (453, 20) and (463, 20). Their far corners (463, 29) and (453, 29)
    // stay panel.
    input("close cross first stroke start", {453, 20}, ThemeMutedText);
    input("close cross first stroke end left out", {463, 29}, ThemePanel);
    input("close cross second stroke start", {463, 20}, ThemeMutedText);
    input("close cross second stroke end left out", {453, 29}, ThemePanel);
    // The message client is 215 high, so its bottom border row is y 214. The OK outline point at y
    // 190 is the last row of the 43-high button whose top is 148.
    QTest::newRow("message border bottom") << int(dmMessage) << false << QPoint(240, 214) << ThemeAccent;
    QTest::newRow("message OK idle fill") << int(dmMessage) << false << QPoint(192, 169) << ThemeControl;
    QTest::newRow("message OK outline") << int(dmMessage) << false << QPoint(240, 190) << ThemeOutline;
}

void tst_uAppDialog::pixels() {
    QFETCH(int, mode);
    QFETCH(bool, password);
    QFETCH(QPoint, point);
    QFETCH(QColor, color);
    auto dialog = ShownDialog(TDialogMode(mode), password);
    QCOMPARE(Snapshot(dialog.get()).pixelColor(point), color);
}

void tst_uAppDialog::hover_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QPoint>("lit");
    QTest::addColumn<QColor>("idleColor");
    // A point of another part that must stay as it was.
    QTest::addColumn<QPoint>("unchanged");
    QTest::addColumn<QColor>("unchangedColor");

    // Each row gives the hovered part, a point of it that must turn accent, its idle colour, and a
    // point of another part with its expected colour.
    QTest::newRow("OK") << int(dmInput) << "FBtnOK" << QPoint(125, 166) << ThemeControl << QPoint(259, 166)
                        << ThemeControl;
    QTest::newRow("Cancel") << int(dmInput) << "FBtnCancel" << QPoint(259, 166) << ThemeControl << QPoint(125, 166)
                            << ThemeControl;
    // Hovering the close box lights its back but leaves its cross muted.
    QTest::newRow("close box keeps its cross")
        << int(dmInput) << "FBtnWinClose" << QPoint(445, 11) << ThemePanel << QPoint(453, 20) << ThemeMutedText;
    QTest::newRow("message OK") << int(dmMessage) << "FBtnOK" << QPoint(192, 169) << ThemeControl << QPoint(445, 11)
                                << ThemePanel;
}

void tst_uAppDialog::hover() {
    QFETCH(int, mode);
    QFETCH(QString, part);
    QFETCH(QPoint, lit);
    QFETCH(QColor, idleColor);
    QFETCH(QPoint, unchanged);
    QFETCH(QColor, unchangedColor);

    auto dialog = ShownDialog(TDialogMode(mode));
    HoverChild(dialog.get(), qPrintable(part));
    QImage image = Snapshot(dialog.get());
    QCOMPARE(image.pixelColor(lit), ThemeAccent);
    QCOMPARE(image.pixelColor(unchanged), unchangedColor);

    // A Leave event sent straight to the part must return it to the idle colour.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(dialog->findChild<QWidget *>(part), &leave);
    image = Snapshot(dialog.get());
    QCOMPARE(image.pixelColor(lit), idleColor);
}

void tst_uAppDialog::topBandDrags_data() {
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("moves");

    // The drag band covers y 0 to 55. Only a left-button press in it, off the close box, moves the
    // dialog.
    QTest::newRow("on the title") << QPoint(60, 30) << int(Qt::LeftButton) << true;
    QTest::newRow("on the separator") << QPoint(100, 50) << int(Qt::LeftButton) << true;
    QTest::newRow("last row of the band, y 55") << QPoint(300, 55) << int(Qt::LeftButton) << true;
    QTest::newRow("first row below the band, y 56") << QPoint(300, 56) << int(Qt::LeftButton) << false;
    QTest::newRow("on the prompt") << QPoint(100, 65) << int(Qt::LeftButton) << false;
    QTest::newRow("on the close box") << QPoint(450, 20) << int(Qt::LeftButton) << false;
    QTest::newRow("right button in the band") << QPoint(300, 40) << int(Qt::RightButton) << false;
}

void tst_uAppDialog::topBandDrags() {
    QFETCH(QPoint, press);
    QFETCH(int, button);
    QFETCH(bool, moves);

    auto dialog = ShownDialog(dmInput);
    const QPoint start = dialog->pos();
    const QPoint delta(40, 30);
    // Any press, moving or not, must leave the dialog open and unaccepted.
    DragFrom(dialog.get(), press, delta, Qt::MouseButton(button));

    QCOMPARE(dialog->pos(), moves ? start + delta : start);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->Accepted());
}

void tst_uAppDialog::centring_data() {
    QTest::addColumn<bool>("withMainWindow");
    QTest::newRow("on the screen while there is no main window") << false;
    QTest::newRow("on the main window") << true;
}

void tst_uAppDialog::centring() {
    QFETCH(bool, withMainWindow);
    QWidget mainWindow;
    // Without a main window, the dialog is centred on the primary screen's available area. With
    // one shown, it is centred on that window's frame.
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (withMainWindow) {
        mainWindow.setGeometry(100, 80, 1000, 700);
        mainWindow.show();
        area = mainWindow.frameGeometry();
    }
    auto dialog = ShownDialog(dmInput);
    // For example, a 1000x700 frame gives offsets (1000-480)/2 = 260 and (700-212)/2 = 244 from
    // its top-left.
    QCOMPARE(dialog->pos(), QPoint(area.left() + (area.width() - 480) / 2, area.top() + (area.height() - 212) / 2));
}

// The auto-lock ends the program while a prompt may be open: that is no acceptance.
void tst_uAppDialog::applicationExitIsNoAcceptance() {
    // Exiting the application from inside the modal run must make ShowInputDialog return false and
    // leave value as "keep", though text was typed.
    ModalAnswerer answerer({ModalAnswerer::Run([](QDialog *modal) {
        TypeText(Field(modal), QStringLiteral("abc"));
        QCoreApplication::exit(0);
    })});
    QString value = QStringLiteral("keep");
    QVERIFY(!ShowInputDialog(QStringLiteral("Caption"), QStringLiteral("Prompt"), value, true));
    QCOMPARE(answerer.Seen(), QStringList{QStringLiteral("Caption: Prompt")});
    QCOMPARE(value, QStringLiteral("keep"));
}

void tst_uAppDialog::screenReaderReadsTheParts_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("password");
    QTest::addColumn<QStringList>("buttons"); // catalog keys, in reading order
    QTest::newRow("passphrase") << int(dmInput) << true << QStringList{"close", "ok", "cancel"};
    QTest::newRow("plain input") << int(dmInput) << false << QStringList{"close", "ok", "cancel"};
    QTest::newRow("message") << int(dmMessage) << false << QStringList{"close", "ok"};
}

void tst_uAppDialog::screenReaderReadsTheParts() {
    QFETCH(int, mode);
    QFETCH(bool, password);
    QFETCH(QStringList, buttons);
    auto dialog = ShownDialog(TDialogMode(mode), password);
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(dialog.get());
    QCOMPARE(window->role(), QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Caption"));
    QStringList named;
    QAccessibleInterface *field = nullptr;
    // Walks the window's direct accessible children. Buttons add their names in order, and the
    // EditableText child is the field.
    for (int index = 0; index < window->childCount(); ++index) {
        QAccessibleInterface *child = window->child(index);
        if (child->role() == QAccessible::Button)
            named << child->text(QAccessible::Name);
        if (child->role() == QAccessible::EditableText)
            field = child;
    }
    QStringList expected;
    // Keys are translated through the loaded catalog, so the check holds whatever the language.
    for (const QString &key : buttons)
        expected << Translate(key);
    QCOMPARE(named, expected);
    QCOMPARE(field != nullptr, mode == dmInput);
    if (!field)
        return;
    // The prompt names the field; a passphrase is never readable through it.
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Prompt text"));
    QCOMPARE(field->state().passwordEdit, password);
    TypeText(Field(dialog.get()), QStringLiteral("s3cret"));
    // With masking, neither the Value text nor the text interface may contain the typed secret;
    // without masking, both must.
    QCOMPARE(field->text(QAccessible::Value).contains(QStringLiteral("s3cret")), !password);
    QCOMPARE(field->textInterface()->text(0, 6).contains(QStringLiteral("s3cret")), !password);
}

void tst_uAppDialog::tabReachesEveryButton_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("tabOrder"); // from where the keyboard starts
    QTest::addColumn<int>("presses");          // Tabs before Space presses the button reached
    QTest::addColumn<bool>("accepted");
    // The order starts where the keyboard starts: the field in input mode, OK in message mode. The
    // close box comes last.
    const QStringList input{"FEdit", "FBtnOK", "FBtnCancel", "FBtnWinClose"};
    const QStringList message{"FBtnOK", "FBtnWinClose"};
    // After a full round, presses more Tabs reach the button that Space then presses. For example,
    // input with 2 goes from the field to OK to Cancel, and Space rejects.
    QTest::newRow("input: OK") << int(dmInput) << input << 1 << true;
    QTest::newRow("input: Cancel") << int(dmInput) << input << 2 << false;
    QTest::newRow("input: close box") << int(dmInput) << input << 3 << false;
    QTest::newRow("message: OK") << int(dmMessage) << message << 0 << true;
}

void tst_uAppDialog::tabReachesEveryButton() {
    QFETCH(int, mode);
    QFETCH(QStringList, tabOrder);
    QFETCH(int, presses);
    QFETCH(bool, accepted);
    auto dialog = ShownDialog(TDialogMode(mode));
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    // Round the whole order and back to the start: each part takes the keyboard in turn,
    // and a button shows a ring while it has it.
    for (const QString &part : tabOrder) {
        QWidget *focused = QApplication::focusWidget();
        QCOMPARE(focused->objectName(), part);
        if (part.startsWith(QLatin1String("FBtn"))) {
            const QImage ring = Snapshot(focused);
            // A button holding the keyboard shows ThemeText at the middle of its top row.
            QCOMPARE(ring.pixelColor(ring.width() / 2, 0), ThemeText);
        }
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    // One Tab past the last part wraps back to the first.
    QCOMPARE(QApplication::focusWidget()->objectName(), tabOrder.first());
    for (int step = 0; step < presses; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->Accepted(), accepted);
}

QTEST_MAIN(tst_uAppDialog)
#include "tst_uAppDialog.moc"
