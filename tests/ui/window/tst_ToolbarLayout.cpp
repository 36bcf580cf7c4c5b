// The toolbar row in every shipped language at the smallest and the design size: no
// button overlaps the language box or leaves the card, and the design's own geometry
// stands wherever it fits.
#include "ToolbarLayout.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QtTest>

namespace {
// The card at a window size, without a logo, and the language box's right edge in it.
QRect CardFor(QSize window) {
    return {16, 16, window.width() - 32, window.height() - 32};
}
int SelectorRight(const QRect &card) {
    return card.left() + 24 + 118 + 156;
}
QStringList CaptionsRightToLeft() {
    QStringList captions;
    for (const char *key : {"about", "lock", "changeMaster", "delete", "save"})
        captions << ToolbarCaptionIndent + Translate(QLatin1String(key));
    return captions;
}
} // namespace

class tst_ToolbarLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fitsEveryLanguage_data();
    void fitsEveryLanguage();
    void designGeometryWhereItFits();
    void narrowCaptionGetsTheMinimumWidth();
};

void tst_ToolbarLayout::initTestCase() {
    RegisterThemeFonts();
    QVERIFY(LoadLanguageCatalog(QStringLiteral(KEYHAVEN_SOURCE_DIR)));
}

void tst_ToolbarLayout::fitsEveryLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("window");
    for (const char *code : {"ru", "en", "de", "cn", "it", "esp", "jp"})
        for (const QSize window : {QSize(900, 540), QSize(1240, 620)})
            QTest::addRow("%s %dx%d", code, window.width(), window.height()) << QString::fromLatin1(code) << window;
}

void tst_ToolbarLayout::fitsEveryLanguage() {
    QFETCH(QString, language);
    QFETCH(QSize, window);
    SetCurrentLanguage(language);
    const QRect card = CardFor(window);
    const QRect selector(card.left() + 24 + 118, card.top() + 24 + 22, 156, 47);
    const TToolbarFit fit = ToolbarButtonBounds(card, CaptionsRightToLeft(), SelectorRight(card));
    QCOMPARE(fit.FBounds.size(), 5);
    for (qsizetype i = 0; i < fit.FBounds.size(); ++i) {
        const QRect button = fit.FBounds.at(i);
        QVERIFY(card.contains(button));
        QVERIFY(!button.intersects(selector));
        QVERIFY(button.left() > selector.right());
        for (qsizetype j = i + 1; j < fit.FBounds.size(); ++j)
            QVERIFY(!button.intersects(fit.FBounds.at(j)));
        // A caption that is drawn fits its button beside the icon.
        if (!fit.FIconsOnly) {
            const QFontMetrics metrics(ToolbarMeasureFont(fit.FCaptionPoints));
            QVERIFY(metrics.horizontalAdvance(CaptionsRightToLeft().at(i)) + 26 <= button.width());
        }
    }
}

void tst_ToolbarLayout::designGeometryWhereItFits() {
    SetCurrentLanguage(QStringLiteral("en"));
    const QRect card = CardFor(QSize(1240, 620));
    const QStringList captions = CaptionsRightToLeft();
    const TToolbarFit fit = ToolbarButtonBounds(card, captions, SelectorRight(card));
    QCOMPARE(fit.FCaptionPoints, 11);
    QVERIFY(!fit.FIconsOnly);
    const QFontMetrics metrics(ToolbarMeasureFont());
    int right = card.right() + 1 - 48;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const int width = std::max(metrics.horizontalAdvance(captions.at(i)) + 64, 86);
        QCOMPARE(fit.FBounds.at(i), QRect(right - width, card.top() + 48, width, 43));
        right -= width + 12;
    }
}

void tst_ToolbarLayout::narrowCaptionGetsTheMinimumWidth() {
    const QRect card = CardFor(QSize(1240, 620));
    const TToolbarFit fit = ToolbarButtonBounds(card, {QStringLiteral("i")}, SelectorRight(card));
    QCOMPARE(fit.FBounds, QList<QRect>{QRect(card.right() + 1 - 48 - 86, card.top() + 48, 86, 43)});
}

QTEST_MAIN(tst_ToolbarLayout)
#include "tst_ToolbarLayout.moc"
