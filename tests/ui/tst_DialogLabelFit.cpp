// The dialogs' labels in every script: a label shows each of the lines it is meant to
// show whole, descenders and tall CJK lines included, from the place the design gives it;
// the about window's text shows no caret.
#include "uAboutForm.h"
#include "uAppDialog.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

namespace {
// The label of dialog whose text is text.
QLabel *LabelWith(QWidget *dialog, const QString &text) {
    for (QLabel *label : dialog->findChildren<QLabel *>())
        if (label->text() == text)
            return label;
    return nullptr;
}

// The height a label of that font and width needs for text, by the label's own measure.
int NeededHeight(const QLabel *label, const QString &text) {
    QLabel probe;
    probe.setFont(label->font());
    probe.setWordWrap(label->wordWrap());
    probe.setText(text);
    return label->wordWrap() ? probe.heightForWidth(label->width()) : probe.sizeHint().height();
}
} // namespace

class tst_DialogLabelFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void messageShowsThreeWholeLines_data();
    void messageShowsThreeWholeLines();
    void longPathShowsWhole();
    void titlesFit_data();
    void titlesFit();
    void aboutTextShowsNoCaret();
    void longVaultPathFitsAbout_data();
    void longVaultPathFitsAbout();
};

void tst_DialogLabelFit::initTestCase() {
    RegisterThemeFonts();
    QVERIFY(LoadLanguageCatalog(QStringLiteral(KEYHAVEN_SOURCE_DIR)));
}

void tst_DialogLabelFit::messageShowsThreeWholeLines_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("lines");
    QTest::newRow("latin descenders") << "en" << QStringLiteral("Saving failed\nplease try again\ngypsy jpg queue");
    QTest::newRow("japanese") << "jp" << QStringLiteral("保存できません\nもう一度\n編集（ログ）");
    QTest::newRow("chinese") << "cn" << QStringLiteral("保存失败\n请重试\n编辑（日志）gy");
}

void tst_DialogLabelFit::messageShowsThreeWholeLines() {
    QFETCH(QString, language);
    QFETCH(QString, lines);
    SetThemeLanguage(language);
    TAppDialog dialog(dmMessage, lines, false);
    dialog.BuildDialog(QStringLiteral("Keyhaven"));
    const QLabel *label = LabelWith(&dialog, lines);
    QVERIFY(label);
    QCOMPARE(label->pos(), QPoint(24, 60));
    QVERIFY2(NeededHeight(label, lines) <= label->height(),
             qPrintable(QStringLiteral("%1 > %2").arg(NeededHeight(label, lines)).arg(label->height())));
    // A fourth line shows too: the label and the dialog grow by as much as it needs.
    const QString fourLines = lines + QStringLiteral("\nfourth");
    TAppDialog longer(dmMessage, fourLines, false);
    longer.BuildDialog(QStringLiteral("Keyhaven"));
    const QLabel *longLabel = LabelWith(&longer, fourLines);
    QVERIFY(longLabel);
    QVERIFY(longLabel->height() > label->height());
    QVERIFY(longLabel->heightForWidth(longLabel->width()) <= longLabel->height());
    QCOMPARE(longer.height() - dialog.height(), longLabel->height() - label->height());
    SetThemeLanguage(QStringLiteral("en"));
}

void tst_DialogLabelFit::longPathShowsWhole() {
    // A path without blanks wraps anywhere, and the OK button stays below the whole text.
    const QString text = QStringLiteral("Save error: Cannot write file \"/home/ann/") +
                         QStringLiteral("a-folder-with-a-long-name/").repeated(8) +
                         QStringLiteral("vault.dat\": the file is read-only.");
    TAppDialog dialog(dmMessage, text, false);
    dialog.BuildDialog(QStringLiteral("Keyhaven"));
    const QLabel *label = LabelWith(&dialog, text);
    QVERIFY(label);
    QCOMPARE(label->width(), 432);
    QVERIFY(label->heightForWidth(432) <= label->height());
    // More lines than the three the message band was drawn for.
    QVERIFY(label->height() > 3 * QFontMetrics(label->font()).height());
    const QWidget *ok = dialog.findChild<QWidget *>(QStringLiteral("FBtnOK"));
    QVERIFY(ok->y() > label->geometry().bottom());
    QVERIFY(ok->geometry().bottom() < dialog.height());
}

void tst_DialogLabelFit::titlesFit_data() {
    QTest::addColumn<QString>("language");
    for (const char *code : {"ru", "en", "de", "cn", "it", "esp", "jp"})
        QTest::newRow(code) << QString::fromLatin1(code);
}

void tst_DialogLabelFit::titlesFit() {
    QFETCH(QString, language);
    SetCurrentLanguage(language);
    SetThemeLanguage(language);
    TAboutForm about(nullptr, QStringLiteral("/home/ann/.local/share/keyhaven/vault.dat"));
    const QString title = Translate(QStringLiteral("aboutTitle"));
    const QLabel *aboutTitle = LabelWith(&about, title);
    QVERIFY(aboutTitle);
    QCOMPARE(aboutTitle->pos(), QPoint(24, 18));
    QVERIFY(NeededHeight(aboutTitle, title) <= aboutTitle->height());

    TAppDialog prompt(dmInput, Translate(QStringLiteral("enterNewMaster")), true);
    prompt.BuildDialog(Translate(QStringLiteral("changeMaster")));
    for (const QString &text :
         {Translate(QStringLiteral("changeMaster")), Translate(QStringLiteral("enterNewMaster"))}) {
        const QLabel *label = LabelWith(&prompt, text);
        QVERIFY(label);
        QVERIFY(NeededHeight(label, text.left(12)) <= label->height());
    }
    SetCurrentLanguage(QStringLiteral("en"));
    SetThemeLanguage(QStringLiteral("en"));
}

void tst_DialogLabelFit::aboutTextShowsNoCaret() {
    TAboutForm about(nullptr, QStringLiteral("/home/ann/.local/share/keyhaven/vault.dat"));
    auto *memo = about.findChild<QPlainTextEdit *>(QStringLiteral("FMemo"));
    QVERIFY(memo);
    QCOMPARE(memo->cursorWidth(), 0);
}

void tst_DialogLabelFit::longVaultPathFitsAbout_data() {
    titlesFit_data();
}

void tst_DialogLabelFit::longVaultPathFitsAbout() {
    QFETCH(QString, language);
    SetCurrentLanguage(language);
    SetThemeLanguage(language);
    // 200 characters with no space to break at.
    const QString vaultPath = QStringLiteral("/srv/") + QString(185, u'x') + QStringLiteral("/vault.dat");
    QCOMPARE(vaultPath.size(), 200);
    TAboutForm about(nullptr, vaultPath);
    about.show();
    auto *memo = about.findChild<QPlainTextEdit *>(QStringLiteral("FMemo"));
    QVERIFY(memo->toPlainText().endsWith(vaultPath));
    // The memo has no scroll bars: every line shows only when nothing lies beyond its edges.
    QCOMPARE(memo->verticalScrollBar()->maximum(), 0);
    QCOMPARE(memo->horizontalScrollBar()->maximum(), 0);
    SetCurrentLanguage(QStringLiteral("en"));
    SetThemeLanguage(QStringLiteral("en"));
}

QTEST_MAIN(tst_DialogLabelFit)
#include "tst_DialogLabelFit.moc"
