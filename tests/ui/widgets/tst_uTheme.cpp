// The theme: palette values, the substituted typefaces (CJK text included), and the
// start-up themeing of a control tree by class and alignment.
#include "TPanel.h"
#include "TSpeedButton.h"
#include "uTheme.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRawFont>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

#include <functional>

using ControlFactory = std::function<QWidget *(QWidget *parent)>;
// Lets the factory lambdas travel through QTest data columns.
Q_DECLARE_METATYPE(ControlFactory)

namespace {
// QFontInfo reports the family that was actually matched, not the name asked for, which is what
// the substitution tests need.
QString FamilyOf(const QFont &font) {
    return QFontInfo(font).family();
}
} // namespace

class tst_uTheme : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void paletteValues_data();
    void paletteValues();
    void typefaces_data();
    void typefaces();
    void everyScriptHasGlyphs_data();
    void everyScriptHasGlyphs();
    void chineseCharactersFollowTheLanguage_data();
    void chineseCharactersFollowTheLanguage();
    void emptyForm();
    void panelsByAlignment_data();
    void panelsByAlignment();
    void realignedPanelThemedAgain();
    void nestedSpeedButtonIsReached();
    void editsAndMemos_data();
    void editsAndMemos();
    void pushButton();
    void labels();
};

void tst_uTheme::initTestCase() {
    RegisterThemeFonts();
}

// name() gives lowercase #rrggbb, so the rows are written that way; paletteValues also requires
// each colour to be fully opaque.
void tst_uTheme::paletteValues_data() {
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("rgb");
    QTest::newRow("ThemeBackground") << ThemeBackground << "#0e141f";
    QTest::newRow("ThemePanel") << ThemePanel << "#131a27";
    QTest::newRow("ThemeTable") << ThemeTable << "#141a29";
    QTest::newRow("ThemeTableStripe") << ThemeTableStripe << "#171e2e";
    QTest::newRow("ThemeControl") << ThemeControl << "#19202e";
    QTest::newRow("ThemeCard") << ThemeCard << "#252d3a";
    QTest::newRow("ThemeHeader") << ThemeHeader << "#202a40";
    QTest::newRow("ThemeLine") << ThemeLine << "#263040";
    QTest::newRow("ThemeOutline") << ThemeOutline << "#38414f";
    QTest::newRow("ThemeSelection") << ThemeSelection << "#242a55";
    QTest::newRow("ThemeMutedText") << ThemeMutedText << "#a8b4c8";
    QTest::newRow("ThemeDisabledText") << ThemeDisabledText << "#988474";
    QTest::newRow("ThemeAccent") << ThemeAccent << "#3e2ecb";
    QTest::newRow("ThemeText") << ThemeText << "#ffffff";
    QTest::newRow("ThemeBaseForm") << ThemeBaseForm << "#20120c";
    QTest::newRow("ThemeBaseTopPanel") << ThemeBaseTopPanel << "#241812";
    QTest::newRow("ThemeBaseBottomPanel") << ThemeBaseBottomPanel << "#2c1b13";
    QTest::newRow("ThemeBasePanel") << ThemeBasePanel << "#241810";
}

void tst_uTheme::paletteValues() {
    QFETCH(QColor, color);
    QFETCH(QString, rgb);
    QCOMPARE(color.name(), rgb);
    QCOMPARE(color.alpha(), 255);
}

// Each theme face must resolve to an installed family. Semibold is judged by the matched font's
// weight reaching DemiBold, not by the requested name.
void tst_uTheme::typefaces_data() {
    QTest::addColumn<QString>("typeface");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("semibold");
    QTest::newRow("Segoe UI") << ThemeFace << "Noto Sans" << false;
    QTest::newRow("Segoe UI Semibold") << ThemeFaceSemibold << "Noto Sans" << true;
    QTest::newRow("Segoe UI Symbol") << ThemeFaceSymbol << "Noto Sans Symbols2" << false;
}

void tst_uTheme::typefaces() {
    QFETCH(QString, typeface);
    QFETCH(QString, family);
    QFETCH(bool, semibold);
    const QFont font = ThemeFont(typeface, 11);
    QCOMPARE(font.pointSize(), 11);
    QCOMPARE(FamilyOf(font), family);
    QCOMPARE(QFontInfo(font).weight() >= QFont::DemiBold, semibold);
}

void tst_uTheme::everyScriptHasGlyphs_data() {
    QTest::addColumn<QString>("typeface");
    QTest::addColumn<QString>("text");
    QTest::newRow("Chinese") << ThemeFace << QStringLiteral("作者 自愿捐赠 保险库文件");
    QTest::newRow("Japanese") << ThemeFace << QStringLiteral("本プログラムは無料で現状のまま");
    QTest::newRow("Japanese semibold") << ThemeFaceSemibold << QStringLiteral("自動ロック");
    QTest::newRow("Russian") << ThemeFace << QStringLiteral("Сменить мастер-пароль");
    QTest::newRow("German") << ThemeFace << QStringLiteral("Über Gewährleistung");
    QTest::newRow("drop-down arrow") << ThemeFaceSymbol << QStringLiteral("\u25BE\u25BC");
}

// No character may come out as the missing-glyph box.
void tst_uTheme::everyScriptHasGlyphs() {
    QFETCH(QString, typeface);
    QFETCH(QString, text);
    // One line with no width limit, so the glyph runs cover the whole text.
    QTextLayout layout(text, ThemeFont(typeface, 11));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QVERIFY(!runs.isEmpty());
    for (const QGlyphRun &run : runs) {
        // Glyph index 0 is the font's missing-glyph slot; the message names the family of the run
        // that fell back to it.
        for (const quint32 glyph : run.glyphIndexes())
            QVERIFY2(glyph != 0, qPrintable(run.rawFont().familyName()));
    }
}

// The rows run in order in one process, so the language left by one row is the starting state of
// the next. English resolves to the SC family.
void tst_uTheme::chineseCharactersFollowTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("family");
    // Switched back and forth: fonts resolved for one language must not serve the other.
    QTest::newRow("cn") << "cn"
                        << "Noto Sans CJK SC";
    QTest::newRow("jp") << "jp"
                        << "Noto Sans CJK JP";
    QTest::newRow("cn again") << "cn"
                              << "Noto Sans CJK SC";
    QTest::newRow("en") << "en"
                        << "Noto Sans CJK SC";
    QTest::newRow("jp again") << "jp"
                              << "Noto Sans CJK JP";
}

namespace {
// A single run yields its family; mixed fonts yield a count such as "2 runs", so the comparison
// fails and shows why.
QString FamilyDrawing(const QString &text, const QFont &font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.size() == 1 ? runs.first().rawFont().familyName() : QStringLiteral("%1 runs").arg(runs.size());
}
} // namespace

void tst_uTheme::chineseCharactersFollowTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, family);
    const QString character = QStringLiteral("編");
    // A control whose font was set, and drawn with, under the other language.
    SetThemeLanguage(language == QStringLiteral("jp") ? QStringLiteral("cn") : QStringLiteral("jp"));
    QLabel label;
    label.setFont(ThemeFont(ThemeFaceSemibold, 11));
    // This check only bites for jp rows: under cn the label must not already draw with the JP
    // family, so the refresh below is what changes it.
    QVERIFY(FamilyDrawing(character, label.font()) != family || language != QStringLiteral("jp"));
    SetThemeLanguage(language);
    // RefreshThemeFonts must update a font the label already holds, and a font built afresh
    // afterwards must agree with it.
    RefreshThemeFonts(&label);
    QCOMPARE(FamilyDrawing(character, label.font()), family);
    QCOMPARE(FamilyDrawing(character, ThemeFont(ThemeFace, 10)), family);
    // Back to English so later tests start from the default.
    SetThemeLanguage(QStringLiteral("en"));
}

void tst_uTheme::emptyForm() {
    QWidget form;
    ApplyTheme(&form);
    QCOMPARE(form.palette().color(QPalette::Window), ThemeBaseForm);
    QVERIFY(form.autoFillBackground());
    QCOMPARE(form.font().family(), ThemeFace);
    QCOMPARE(form.font().pointSize(), 10);
    QCOMPARE(form.palette().color(QPalette::WindowText), ThemeText);
    form.resize(20, 20);
    // Grabbing the form proves the auto-filled background really paints the base form colour.
    QCOMPARE(form.grab().toImage().pixelColor(10, 10), ThemeBaseForm);
}

// Only top and bottom panels get their own colours; every other alignment shares the base panel
// colour.
void tst_uTheme::panelsByAlignment_data() {
    QTest::addColumn<int>("align");
    QTest::addColumn<QColor>("color");

    QTest::newRow("top") << int(TAlign::alTop) << ThemeBaseTopPanel;
    QTest::newRow("bottom") << int(TAlign::alBottom) << ThemeBaseBottomPanel;
    QTest::newRow("none") << int(TAlign::alNone) << ThemeBasePanel;
    QTest::newRow("client") << int(TAlign::alClient) << ThemeBasePanel;
    QTest::newRow("left") << int(TAlign::alLeft) << ThemeBasePanel;
    QTest::newRow("right") << int(TAlign::alRight) << ThemeBasePanel;
}

void tst_uTheme::panelsByAlignment() {
    QFETCH(int, align);
    QFETCH(QColor, color);

    QWidget form;
    form.resize(200, 100);
    auto *panel = new TPanel(&form);
    panel->setGeometry(10, 10, 40, 30);
    panel->SetAlign(TAlign(align));
    // Panels start raised and showing their parent's background, and themeing must turn both off.
    QVERIFY(panel->BevelRaised());
    QVERIFY(panel->ParentBackground());
    ApplyTheme(&form);

    QCOMPARE(panel->Color(), color);
    QVERIFY(!panel->BevelRaised());
    QVERIFY(!panel->ParentBackground());
    // Its own colour right to the edges, no bevel.
    const QImage image = panel->grab().toImage();
    // Opposite corners in the panel's own colour show that no bevel is drawn at the edges.
    QCOMPARE(image.pixelColor(0, 0), color);
    QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), color);
}

// Themeing again follows the panel's alignment of the moment.
void tst_uTheme::realignedPanelThemedAgain() {
    QWidget form;
    auto *panel = new TPanel(&form);
    panel->SetAlign(TAlign::alTop);
    ApplyTheme(&form);
    QCOMPARE(panel->Color(), ThemeBaseTopPanel);

    panel->SetAlign(TAlign::alNone);
    // ApplyThemeToControl on the single panel reads the panel's alignment as it is now, not as it
    // was at the first themeing.
    ApplyThemeToControl(panel);
    QCOMPARE(panel->Color(), ThemeBasePanel);
}

void tst_uTheme::nestedSpeedButtonIsReached() {
    QWidget form;
    auto *outer = new TPanel(&form);
    auto *inner = new TPanel(outer);
    // The button sits two panels deep, so themeing has to walk the whole tree to reach it.
    auto *button = new TSpeedButton(inner);
    QVERIFY(!button->Flat());
    ApplyTheme(&form);

    QVERIFY(button->Flat());
    QCOMPARE(button->font().pointSize(), 10);
    QVERIFY(QFontInfo(button->font()).weight() >= QFont::DemiBold);
    QCOMPARE(FamilyOf(button->font()), QStringLiteral("Noto Sans"));
    QCOMPARE(button->palette().color(QPalette::ButtonText), ThemeText);
    QCOMPARE(inner->Color(), ThemeBasePanel);
}

void tst_uTheme::editsAndMemos_data() {
    QTest::addColumn<ControlFactory>("create");
    QTest::newRow("single-line edit") << ControlFactory([](QWidget *p) -> QWidget * { return new QLineEdit(p); });
    QTest::newRow("plain memo") << ControlFactory([](QWidget *p) -> QWidget * { return new QPlainTextEdit(p); });
    QTest::newRow("rich memo") << ControlFactory([](QWidget *p) -> QWidget * { return new QTextEdit(p); });
}

// The edit's explicit 20-point serif font is replaced by the theme face at 10 points, and its Base
// colour comes from the theme rather than from its left-aligned panel.
void tst_uTheme::editsAndMemos() {
    QFETCH(ControlFactory, create);
    QWidget form;
    auto *panel = new TPanel(&form);
    panel->SetAlign(TAlign::alLeft);
    QWidget *edit = create(panel);
    edit->setFont(QFont(QStringLiteral("Noto Serif"), 20));
    ApplyTheme(&form);

    QCOMPARE(edit->palette().color(QPalette::Base), ThemeBaseBottomPanel);
    QCOMPARE(edit->palette().color(QPalette::Text), ThemeText);
    QCOMPARE(edit->font().family(), ThemeFace);
    QCOMPARE(edit->font().pointSize(), 10);
    QCOMPARE(panel->Color(), ThemeBasePanel);
}

void tst_uTheme::pushButton() {
    QWidget form;
    auto *button = new QPushButton(QStringLiteral("Go"), &form);
    // As with the edits, an explicitly set font does not survive themeing.
    button->setFont(QFont(QStringLiteral("Noto Serif"), 20));
    ApplyTheme(&form);
    QCOMPARE(button->font().family(), ThemeFace);
    QCOMPARE(button->font().pointSize(), 10);
    QCOMPARE(button->palette().color(QPalette::ButtonText), ThemeText);
}

void tst_uTheme::labels() {
    QWidget form;
    // A plain label takes the theme, while a label given its own palette and font keeps both its
    // red window and its 20-point size.
    auto *inheriting = new QLabel(QStringLiteral("status"), &form);
    auto *ownLook = new QLabel(QStringLiteral("title"), &form);
    QPalette own = ownLook->palette();
    own.setColor(QPalette::Window, Qt::red);
    ownLook->setPalette(own);
    ownLook->setFont(QFont(QStringLiteral("Noto Serif"), 20));
    ApplyTheme(&form);

    QCOMPARE(inheriting->font().family(), ThemeFace);
    QCOMPARE(inheriting->font().pointSize(), 10);
    QCOMPARE(FamilyOf(inheriting->font()), QStringLiteral("Noto Sans"));
    QCOMPARE(inheriting->palette().color(QPalette::WindowText), ThemeText);
    QCOMPARE(ownLook->palette().color(QPalette::Window), QColor(Qt::red));
    QCOMPARE(ownLook->font().pointSize(), 20);
}

QTEST_MAIN(tst_uTheme)
#include "tst_uTheme.moc"
