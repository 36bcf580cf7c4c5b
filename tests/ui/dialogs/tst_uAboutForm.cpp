// The about window: the about text of the current language with the catalog's title and
// OK, the memo's look and wrapping, the ways to close it, its pixels and its drag band.
#include "Accessibility.h"
#include "DialogParts.h"
#include "DialogTestSupport.h"
#include "ModalAnswerer.h"
#include "TCanvas.h"
#include "TestFiles.h"
#include "uAboutForm.h"
#include "uAppDialog.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <memory>

namespace {
// The catalog written to disk: the en and cn tables hold both keys, while de holds only "ok", so a
// de title has to come from the English table.
const QByteArray Catalog = R"({
  "en": {"aboutTitle": "About Keyhaven", "ok": "OK"},
  "cn": {"aboutTitle": "关于 Keyhaven", "ok": "确定"},
  "de": {"ok": "Gut"}
})";

// AboutText builds the memo's text from this path, so the comparisons below pass the same value.
const QString VaultPath = QStringLiteral("/home/ann/.local/share/keyhaven/vault.dat");

// Creates a top-level about form for the path and shows it. The unique_ptr deletes the form when
// the test ends, so no form outlives its test.
std::unique_ptr<TAboutForm> ShownForm(const QString &vaultPath = VaultPath) {
    auto form = std::make_unique<TAboutForm>(nullptr, vaultPath);
    form->show();
    return form;
}

// Returns the about text memo, found by its object name, or null if absent.
QPlainTextEdit *Memo(QWidget *form) {
    return form->findChild<QPlainTextEdit *>(QStringLiteral("FMemo"));
}

// What the OK button must look like when idle with this text.
QImage IdleButtonWith(const QString &text) {
    // Paints the expected OK button off screen: a 120x43 image filled with the panel colour, drawn
    // by the same DrawDialogButton with false and the given text.
    QImage image(120, 43, QImage::Format_ARGB32_Premultiplied);
    image.fill(ThemePanel);
    TCanvas canvas(&image);
    DrawDialogButton(canvas, image.size(), false, text);
    return image;
}
} // namespace

class tst_uAboutForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void screenReaderReadsTheText();
    void cleanupTestCase();
    void textsFollowTheLanguage_data();
    void textsFollowTheLanguage();
    void chineseTextHasRealGlyphs();
    void memoLook();
    void keysAndClicks_data();
    void keysAndClicks();
    void keyboardShowsWhereItIs();
    void pixels_data();
    void pixels();
    void hoveredOkIsLit();
    void topBandDrags_data();
    void topBandDrags();
    void showAboutFormRunsModallyOverItsOwner();

private:
    // Holds the catalog file for the whole run; the directory is removed when the test object is
    // destroyed.
    QTemporaryDir FDir;
    QString FCatalogPath;
};

// Writes the catalog once. Loading it happens in init, because a row of textsFollowTheLanguage
// deliberately fails to load a catalog.
void tst_uAboutForm::initTestCase() {
    RegisterThemeFonts();
    QVERIFY(FDir.isValid());
    FCatalogPath = FDir.filePath(QStringLiteral("languages.json"));
    QVERIFY(WriteAll(FCatalogPath, Catalog));
}

// Runs before each test function. It reloads the catalog and resets the language to English,
// undoing what an earlier row changed.
void tst_uAboutForm::init() {
    QVERIFY(TryLoadCatalog(FCatalogPath));
    SetCurrentLanguage(QStringLiteral("en"));
}

// Leaves the process in English after the last test.
void tst_uAboutForm::cleanupTestCase() {
    SetCurrentLanguage(QStringLiteral("en"));
}

void tst_uAboutForm::textsFollowTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("withCatalog");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("firstAuthorWord");

    // Both texts come from the cn table. The memo's third line starts with the expected word of
    // that language.
    QTest::newRow("cn from the catalog's cn table")
        << "cn" << true << QStringLiteral("关于 Keyhaven") << QStringLiteral("确定") << QStringLiteral("作者");
    // With de, the title falls back to English while OK comes from the de table, and the about
    // text follows de.
    QTest::newRow("de title falls back to English") << "de" << true << "About Keyhaven"
                                                    << "Gut"
                                                    << "Autor";
    // With no catalog loaded, the texts show their keys. This row still expects the memo's third
    // line to start with the same word as the cn row.
    QTest::newRow("without a catalog the keys show") << "jp" << false << "aboutTitle"
                                                     << "ok" << QStringLiteral("作者");
}

void tst_uAboutForm::textsFollowTheLanguage() {
    QFETCH(QString, language);
    QFETCH(bool, withCatalog);
    QFETCH(QString, title);
    QFETCH(QString, ok);
    QFETCH(QString, firstAuthorWord);

    // The load of a file that does not exist must fail, and this row then runs without a catalog.
    if (!withCatalog)
        QVERIFY(!TryLoadCatalog(FDir.filePath(QStringLiteral("missing.json"))));
    SetCurrentLanguage(language);
    auto form = ShownForm();

    QCOMPARE(form->windowTitle(), title);
    const QList<QLabel *> labels = form->findChildren<QLabel *>();
    // The title is the form's only label; the about text lives in the memo.
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels[0]->text(), title);
    // 26 high, or taller where the title's font needs it (CJK lines are 28).
    QCOMPARE(labels[0]->geometry().topLeft(), QPoint(24, 18));
    QCOMPARE(labels[0]->width(), 476);
    // A height of 26 to 30 allows for a title font whose line is taller, as the comment above says
    // of CJK.
    QVERIFY(labels[0]->height() >= 26 && labels[0]->height() <= 30);
    QCOMPARE(labels[0]->font().pointSize(), 14);

    const QStringList lines = Memo(form.get())->toPlainText().split(u'\n');
    // The memo's lines must equal the about text split on CRLF, so each CRLF line becomes its own
    // line of the memo's plain text.
    QCOMPARE(lines, AboutText(VaultPath).split(QStringLiteral("\r\n")));
    QVERIFY2(lines.value(2).startsWith(firstAuthorWord), qPrintable(lines.value(2)));

    // The button's text is only painted: compare its middle with the painter's own output.
    const QRect middle(16, 4, 88, 35);
    // grab renders the OK button widget alone.
    const QImage shown = form->findChild<QWidget *>(QStringLiteral("FBtnOK"))->grab().toImage();
    // The 88x35 middle leaves out the button's edges, so only the painted text and fill are
    // compared. Both images go to RGB32, so the difference in image format and alpha does not
    // matter.
    QCOMPARE(shown.copy(middle).convertToFormat(QImage::Format_RGB32),
             IdleButtonWith(ok).copy(middle).convertToFormat(QImage::Format_RGB32));
}

// Each Chinese character of the about text is drawn from a font that has it, not as a
// missing-glyph box.
void tst_uAboutForm::chineseTextHasRealGlyphs() {
    SetCurrentLanguage(QStringLiteral("cn"));
    auto form = ShownForm();
    QPlainTextEdit *memo = Memo(form.get());
    // Block 6 of the cn about text must hold the characters checked here.
    const QString line = memo->document()->findBlockByNumber(6).text();
    QVERIFY(line.contains(QStringLiteral("免费")));

    // Lays the line out as one line in the memo's font, so font fallback assigns each run a real
    // font.
    QTextLayout layout(line, memo->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QVERIFY(!runs.isEmpty());
    bool sawCjkFont = false;
    for (const QGlyphRun &run : runs) {
        // At least one run must come from a font whose family name contains CJK. No glyph index
        // may be 0, the missing-glyph index.
        sawCjkFont = sawCjkFont || run.rawFont().familyName().contains(QStringLiteral("CJK"));
        for (const quint32 glyph : run.glyphIndexes())
            QVERIFY2(glyph != 0, qPrintable(run.rawFont().familyName()));
    }
    QVERIFY(sawCjkFont);
}

void tst_uAboutForm::memoLook() {
    auto form = ShownForm();
    QPlainTextEdit *memo = Memo(form.get());
    // The memo sits at x 24, y 64 and is 512 wide and 253 high.
    QCOMPARE(memo->geometry(), QRect(24, 64, 512, 253));
    QVERIFY(memo->isReadOnly());
    QVERIFY(memo->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    QVERIFY(memo->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
    QCOMPARE(memo->frameWidth(), 0);
    // With both scroll bars off, the viewport keeps the memo's full 512 width for wrapping.
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->font().pointSize(), 10);
    QCOMPARE(memo->palette().color(QPalette::Text), ThemeText);
    QCOMPARE(memo->palette().color(QPalette::Base), ThemePanel);

    // The text wraps at the memo's full width.
    QCOMPARE(memo->viewport()->width(), 512);
    const QTextLayout *lineLayout = memo->document()->findBlockByNumber(2).layout();
    QVERIFY(lineLayout && lineLayout->lineCount() > 0);
    // The first line of block 2 spans the full 512, which needs the zero document margin and the
    // widget-width wrap checked next.
    QCOMPARE(lineLayout->lineAt(0).width(), 512.0);
    QCOMPARE(memo->document()->documentMargin(), 0.0);
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    // Lines 2, 6 and 8 of the about text are blank lines of their own.
    QCOMPARE(memo->document()->blockCount(), 10);
    for (const int blank : {1, 5, 7})
        QVERIFY2(memo->document()->findBlockByNumber(blank).text().isEmpty(), qPrintable(QString::number(blank)));
    QVERIFY(!memo->document()->findBlockByNumber(2).text().isEmpty());
}

void tst_uAboutForm::keysAndClicks_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("click");
    QTest::addColumn<bool>("closes");

    // Return, keypad Enter and Escape, with or without Shift, close the form. Ctrl+A stays in the
    // memo, which selects its whole text.
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "" << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "" << true;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << "" << true;
    QTest::newRow("Shift+Esc") << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << "" << true;
    QTest::newRow("Ctrl+A goes to the memo") << int(Qt::Key_A) << int(Qt::ControlModifier) << "" << false;
    QTest::newRow("OK") << 0 << 0 << "FBtnOK" << true;
    QTest::newRow("close box") << 0 << 0 << "FBtnClose" << true;
}

void tst_uAboutForm::keysAndClicks() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, click);
    QFETCH(bool, closes);

    auto form = ShownForm();
    QPlainTextEdit *memo = Memo(form.get());
    // Keys are sent to the memo itself, and clicks go to the named child.
    if (click.isEmpty())
        QTest::keyClick(memo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    else
        ClickChild(form.get(), qPrintable(click));

    QCOMPARE(form->isVisible(), !closes);
    if (!closes)
        QCOMPARE(memo->textCursor().selectedText().size(), memo->toPlainText().size());
}

void tst_uAboutForm::keyboardShowsWhereItIs() {
    auto form = ShownForm();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // The keyboard starts on OK, ringed; Tab goes to the close box, ringed in turn, and
    // Space there closes the window.
    QWidget *ok = form->findChild<QWidget *>(QStringLiteral("FBtnOK"));
    QWidget *closeBox = form->findChild<QWidget *>(QStringLiteral("FBtnClose"));
    QCOMPARE(QApplication::focusWidget(), ok);
    // (60, 0) on OK and (0, 14) on the close box are edge pixels. They show ThemeText while that
    // part holds the keyboard, and otherwise ThemeOutline or ThemePanel.
    QCOMPARE(Snapshot(ok).pixelColor(60, 0), ThemeText);
    QCOMPARE(Snapshot(closeBox).pixelColor(0, 14), ThemePanel);
    QTest::keyClick(ok, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), closeBox);
    QCOMPARE(Snapshot(closeBox).pixelColor(0, 14), ThemeText);
    QCOMPARE(Snapshot(ok).pixelColor(60, 0), ThemeOutline);
    QTest::keyClick(closeBox, Qt::Key_Space);
    QVERIFY(!form->isVisible());
}

void tst_uAboutForm::pixels_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("color");

    // The form is 560x400, so its corners are (559, 399) inclusive, and its one-pixel border is
    // accent at every corner.
    QTest::newRow("border top left") << QPoint(0, 0) << ThemeAccent;
    QTest::newRow("border bottom right") << QPoint(559, 399) << ThemeAccent;
    QTest::newRow("border top right") << QPoint(559, 0) << ThemeAccent;
    QTest::newRow("border bottom left") << QPoint(0, 399) << ThemeAccent;
    QTest::newRow("background inside the border") << QPoint(1, 200) << ThemePanel;
    // The separator lies on y 52 from x 24 to 535 inclusive: 512 pixels, the memo's width.
    QTest::newRow("separator start") << QPoint(24, 52) << ThemeLine;
    QTest::newRow("separator end") << QPoint(535, 52) << ThemeLine;
    QTest::newRow("before the separator") << QPoint(23, 52) << ThemePanel;
    QTest::newRow("after the separator") << QPoint(536, 52) << ThemePanel;
    // A point of the memo past its text shows the panel colour, the memo's base colour.
    QTest::newRow("empty memo corner") << QPoint(530, 310) << ThemePanel;
    QTest::newRow("OK idle fill") << QPoint(232, 354) << ThemeControl;
    QTest::newRow("OK outline") << QPoint(280, 333) << ThemeOutline;
    QTest::newRow("close box idle back") << QPoint(525, 11) << ThemePanel;
    QTest::newRow("close cross start") << QPoint(533, 20) << ThemeMutedText;
    // The cross starts at (533, 20) in the muted text colour, while (543, 29) is not drawn and
    // shows the panel colour.
    QTest::newRow("close cross end left out") << QPoint(543, 29) << ThemePanel;
}

void tst_uAboutForm::pixels() {
    QFETCH(QPoint, point);
    QFETCH(QColor, color);
    auto form = ShownForm();
    QCOMPARE(Snapshot(form.get()).pixelColor(point), color);
}

void tst_uAboutForm::hoveredOkIsLit() {
    auto form = ShownForm();
    HoverChild(form.get(), "FBtnOK");
    // Hovering OK lights its fill point in accent. Hovering the close box then lights its back.
    QCOMPARE(Snapshot(form.get()).pixelColor(232, 354), ThemeAccent);
    HoverChild(form.get(), "FBtnClose");
    QCOMPARE(Snapshot(form.get()).pixelColor(525, 11), ThemeAccent);
}

void tst_uAboutForm::topBandDrags_data() {
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<bool>("moves");
    // A press at y 55 or above drags the form, except on the close box. The row at y 56 is the
    // first one below the band.
    QTest::newRow("on the title") << QPoint(60, 30) << true;
    QTest::newRow("y 55") << QPoint(300, 55) << true;
    QTest::newRow("y 56") << QPoint(300, 56) << false;
    QTest::newRow("on the memo") << QPoint(100, 100) << false;
    QTest::newRow("on the close box") << QPoint(530, 20) << false;
}

void tst_uAboutForm::topBandDrags() {
    QFETCH(QPoint, press);
    QFETCH(bool, moves);
    auto form = ShownForm();
    const QPoint start = form->pos();
    // Drags by (-35, 25). A press in the band moves the form by exactly that, and no press may
    // close it.
    DragFrom(form.get(), press, QPoint(-35, 25));
    QCOMPARE(form->pos(), moves ? start + QPoint(-35, 25) : start);
    QVERIFY(form->isVisible());
}

void tst_uAboutForm::showAboutFormRunsModallyOverItsOwner() {
    QWidget owner;
    owner.setGeometry(50, 40, 1240, 620);
    owner.show();
    QWidget *parentSeen = nullptr;
    QPoint posSeen;
    // The answerer runs this lambda on the modal dialog it meets. It records the dialog's parent
    // and position, then ends the dialog with Escape on the memo.
    ModalAnswerer answerer({ModalAnswerer::Run([&](QDialog *modal) {
        parentSeen = modal->parentWidget();
        posSeen = modal->pos();
        QTest::keyClick(Memo(modal), Qt::Key_Escape);
    })});
    // ShowAboutForm returns only after the modal form is closed.
    ShowAboutForm(&owner, VaultPath);
    QCOMPARE(answerer.Seen(), QStringList{QStringLiteral("About Keyhaven")});
    QCOMPARE(parentSeen, &owner);
    const QRect area = owner.frameGeometry();
    // The form is centred on the owner's frame. For a 1240x620 frame the offsets would be
    // (1240-560)/2 = 340 and (620-400)/2 = 110 from its top-left.
    QCOMPARE(posSeen, QPoint(area.left() + (area.width() - 560) / 2, area.top() + (area.height() - 400) / 2));
    // No about form may remain a child of the owner after the call returns.
    QVERIFY(owner.findChildren<TAboutForm *>().isEmpty());
}

void tst_uAboutForm::screenReaderReadsTheText() {
    InstallAccessibility();
    auto form = ShownForm();
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form.get());
    QCOMPARE(window->role(), QAccessible::Dialog);
    QStringList buttons;
    QString text;
    // Walks the window's direct accessible children. Buttons add their names in child order, and
    // the memo's text interface gives its whole text.
    for (int index = 0; index < window->childCount(); ++index) {
        QAccessibleInterface *child = window->child(index);
        if (child->role() == QAccessible::Button)
            buttons << child->text(QAccessible::Name);
        if (child->object() == Memo(form.get()))
            text = child->textInterface()->text(0, child->textInterface()->characterCount());
    }
    // Close is read before OK, and both names are the current catalog's translations.
    QCOMPARE(buttons, (QStringList{Translate("close"), Translate("ok")}));
    QVERIFY(!text.isEmpty());
    QCOMPARE(text, Memo(form.get())->toPlainText());
}

QTEST_MAIN(tst_uAboutForm)
#include "tst_uAboutForm.moc"
