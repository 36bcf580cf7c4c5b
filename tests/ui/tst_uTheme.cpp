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

using TControlFactory = std::function<QWidget *(QWidget *parent)>;
// Lets a std::function that builds a control sit in a QTest data column.
Q_DECLARE_METATYPE(TControlFactory)

namespace {
// Returns the family QFontInfo actually matched, not the one requested.
QString FamilyOf(const QFont &font) {
    return QFontInfo(font).family();
}
} // namespace

class TestTheme : public QObject {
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
    void nestedSpeedButtonIsReached();
    void editsAndMemos_data();
    void editsAndMemos();
    void pushButton();
    void labels();
};

void TestTheme::initTestCase() {
    // Registers the substituted font files before any test resolves a face.
    RegisterThemeFonts();
}

void TestTheme::paletteValues_data() {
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

void TestTheme::paletteValues() {
    QFETCH(QColor, color);
    QFETCH(QString, rgb);
    // name() gives #rrggbb without alpha, so alpha is checked on its own: every colour must be
    // opaque.
    QCOMPARE(color.name(), rgb);
    QCOMPARE(color.alpha(), 255);
}

void TestTheme::typefaces_data() {
    QTest::addColumn<QString>("typeface");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("semibold");
    // Requested face names map to the registered Noto families; the semibold face differs from the
    // plain one only in weight.
    QTest::newRow("Segoe UI") << ThemeFace << "Noto Sans" << false;
    QTest::newRow("Segoe UI Semibold") << ThemeFaceSemibold << "Noto Sans" << true;
    QTest::newRow("Segoe UI Symbol") << ThemeFaceSymbol << "Noto Sans Symbols2" << false;
}

void TestTheme::typefaces() {
    QFETCH(QString, typeface);
    QFETCH(QString, family);
    QFETCH(bool, semibold);
    const QFont font = ThemeFont(typeface, 11);
    QCOMPARE(font.pointSize(), 11);
    QCOMPARE(FamilyOf(font), family);
    // Any weight at or above DemiBold counts as semibold.
    QCOMPARE(QFontInfo(font).weight() >= QFont::DemiBold, semibold);
}

void TestTheme::everyScriptHasGlyphs_data() {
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
void TestTheme::everyScriptHasGlyphs() {
    QFETCH(QString, typeface);
    QFETCH(QString, text);
    // One line is laid out so that glyphRuns holds the shaped glyphs, one run per font used.
    QTextLayout layout(text, ThemeFont(typeface, 11));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // An empty run list would let the loop below pass without checking anything.
    QVERIFY(!runs.isEmpty());
    for (const QGlyphRun &run : runs) {
        // Glyph index 0 is the font's missing-glyph entry; the failure message names the font that
        // lacked the character.
        for (const quint32 glyph : run.glyphIndexes())
            QVERIFY2(glyph != 0, qPrintable(run.rawFont().familyName()));
    }
}

void TestTheme::chineseCharactersFollowTheLanguage_data() {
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
// Lays out the text and returns the family of its single run, or "N runs", so a compare fails with
// the run count shown.
QString FamilyDrawing(const QString &text, const QFont &font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.size() == 1 ? runs.first().rawFont().familyName() : QStringLiteral("%1 runs").arg(runs.size());
}
} // namespace

void TestTheme::chineseCharactersFollowTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, family);
    const QString character = QStringLiteral("編");
    // A control whose font was set, and drawn with, under the other language.
    SetThemeLanguage(language == QStringLiteral("jp") ? QStringLiteral("cn") : QStringLiteral("jp"));
    QLabel label;
    label.setFont(ThemeFont(ThemeFaceSemibold, 11));
    // Only the jp rows require that the font resolved under cn does not already draw the JP face;
    // for the other rows the two may coincide.
    QVERIFY(FamilyDrawing(character, label.font()) != family || language != QStringLiteral("jp"));
    SetThemeLanguage(language);
    // The label must follow the new language once refreshed, and a font made afresh must agree
    // with it.
    RefreshThemeFonts(&label);
    QCOMPARE(FamilyDrawing(character, label.font()), family);
    QCOMPARE(FamilyDrawing(character, ThemeFont(ThemeFace, 10)), family);
    // Restores English for the slots that follow.
    SetThemeLanguage(QStringLiteral("en"));
}

void TestTheme::emptyForm() {
    QWidget form;
    ApplyTheme(&form);
    QCOMPARE(form.palette().color(QPalette::Window), ThemeBaseForm);
    QVERIFY(form.autoFillBackground());
    // The requested family is ThemeFace itself; the substitution to Noto shows only through
    // QFontInfo.
    QCOMPARE(form.font().family(), ThemeFace);
    QCOMPARE(form.font().pointSize(), 10);
    QCOMPARE(form.palette().color(QPalette::WindowText), ThemeText);
    form.resize(20, 20);
    // The grab shows the filled background painting the form colour at the centre of a 20×20 form.
    QCOMPARE(form.grab().toImage().pixelColor(10, 10), ThemeBaseForm);
}

void TestTheme::panelsByAlignment_data() {
    QTest::addColumn<int>("align");
    QTest::addColumn<QColor>("color");
    // Alignment set before a second themeing, or -1 for none.
    QTest::addColumn<int>("realign");
    QTest::addColumn<QColor>("colorAfter");

    // The default QColor is invalid and fills rows without a second themeing, where it is never
    // compared.
    const QColor none;
    // Top and bottom panels get their own colours; every other alignment gets the plain panel
    // colour.
    QTest::newRow("top") << int(TAlign::alTop) << ThemeBaseTopPanel << -1 << none;
    QTest::newRow("bottom") << int(TAlign::alBottom) << ThemeBaseBottomPanel << -1 << none;
    QTest::newRow("none") << int(TAlign::alNone) << ThemeBasePanel << -1 << none;
    QTest::newRow("client") << int(TAlign::alClient) << ThemeBasePanel << -1 << none;
    QTest::newRow("left") << int(TAlign::alLeft) << ThemeBasePanel << -1 << none;
    QTest::newRow("right") << int(TAlign::alRight) << ThemeBasePanel << -1 << none;
    QTest::newRow("top, then none and themed again")
        << int(TAlign::alTop) << ThemeBaseTopPanel << int(TAlign::alNone) << ThemeBasePanel;
}

void TestTheme::panelsByAlignment() {
    QFETCH(int, align);
    QFETCH(QColor, color);
    QFETCH(int, realign);
    QFETCH(QColor, colorAfter);

    QWidget form;
    form.resize(200, 100);
    auto *panel = new TPanel(&form);
    panel->setGeometry(10, 10, 40, 30);
    // Alignment travels through the table as int and is cast back here.
    panel->SetAlign(TAlign(align));
    // A new panel starts raised and showing its parent's background; themeing must clear both.
    QVERIFY(panel->BevelRaised());
    QVERIFY(panel->ParentBackground());
    ApplyTheme(&form);

    QCOMPARE(panel->Color(), color);
    QVERIFY(!panel->BevelRaised());
    QVERIFY(!panel->ParentBackground());
    // Its own colour right to the edges, no bevel.
    const QImage image = panel->grab().toImage();
    // Opposite corners carry the panel colour, so no bevel line is drawn at the border.
    QCOMPARE(image.pixelColor(0, 0), color);
    QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), color);

    if (realign >= 0) {
        panel->SetAlign(TAlign(realign));
        // Themeing the one control again recolours it by its new alignment, here from the top
        // colour to the plain one.
        ApplyThemeToControl(panel);
        QCOMPARE(panel->Color(), colorAfter);
    }
}

// Two panel levels sit between form and button, so themeing has to descend the whole tree.
void TestTheme::nestedSpeedButtonIsReached() {
    QWidget form;
    auto *outer = new TPanel(&form);
    auto *inner = new TPanel(outer);
    auto *button = new TSpeedButton(inner);
    QVERIFY(!button->Flat());
    ApplyTheme(&form);

    QVERIFY(button->Flat());
    QCOMPARE(button->font().pointSize(), 10);
    QVERIFY(QFontInfo(button->font()).weight() >= QFont::DemiBold);
    // The button ends up semibold at 10 points in the Noto Sans family.
    QCOMPARE(FamilyOf(button->font()), QStringLiteral("Noto Sans"));
    QCOMPARE(button->palette().color(QPalette::ButtonText), ThemeText);
    QCOMPARE(inner->Color(), ThemeBasePanel);
}

void TestTheme::editsAndMemos_data() {
    QTest::addColumn<TControlFactory>("create");
    QTest::newRow("single-line edit") << TControlFactory([](QWidget *p) -> QWidget * { return new QLineEdit(p); });
    QTest::newRow("plain memo") << TControlFactory([](QWidget *p) -> QWidget * { return new QPlainTextEdit(p); });
    QTest::newRow("rich memo") << TControlFactory([](QWidget *p) -> QWidget * { return new QTextEdit(p); });
}

void TestTheme::editsAndMemos() {
    QFETCH(TControlFactory, create);
    QWidget form;
    auto *panel = new TPanel(&form);
    panel->SetAlign(TAlign::alLeft);
    QWidget *edit = create(panel);
    // An explicitly set 20-point serif font is replaced by the theme's face at 10 points.
    edit->setFont(QFont(QStringLiteral("Noto Serif"), 20));
    ApplyTheme(&form);

    // An edit on a left-aligned panel takes the bottom-panel colour as its base, while the panel
    // keeps the plain panel colour.
    QCOMPARE(edit->palette().color(QPalette::Base), ThemeBaseBottomPanel);
    QCOMPARE(edit->palette().color(QPalette::Text), ThemeText);
    QCOMPARE(edit->font().family(), ThemeFace);
    QCOMPARE(edit->font().pointSize(), 10);
    QCOMPARE(panel->Color(), ThemeBasePanel);
}

void TestTheme::pushButton() {
    QWidget form;
    auto *button = new QPushButton(QStringLiteral("Go"), &form);
    // A push button's own font is overridden too.
    button->setFont(QFont(QStringLiteral("Noto Serif"), 20));
    ApplyTheme(&form);
    QCOMPARE(button->font().family(), ThemeFace);
    QCOMPARE(button->font().pointSize(), 10);
    QCOMPARE(button->palette().color(QPalette::ButtonText), ThemeText);
}

void TestTheme::labels() {
    QWidget form;
    auto *inheriting = new QLabel(QStringLiteral("status"), &form);
    // This label gets its own palette and font; the other keeps the defaults it inherits.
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
    // The label with its own palette keeps that palette and its 20-point font, while the
    // inheriting label takes the theme.
    QCOMPARE(ownLook->palette().color(QPalette::Window), QColor(Qt::red));
    QCOMPARE(ownLook->font().pointSize(), 20);
}

QTEST_MAIN(TestTheme)
#include "tst_uTheme.moc"
