// The toolbar row in every shipped language at the smallest and the design size: no
// button overlaps the language box or leaves the card, and the design's own geometry
// stands wherever it fits.
#include "DesignedLayout.h"
#include "ToolbarLayout.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QtTest>

namespace {
using namespace DesignedLayout;

// The language box's bounds and right edge, for a card.
QRect SelectorIn(const QRect &card) {
    // Moves the language box, given in card coordinates, to the card's top left.
    return LanguageBoxInCard.translated(card.topLeft());
}
int SelectorRight(const QRect &card) {
    // right() is inclusive, so + 1 gives the first x a button may use.
    return SelectorIn(card).right() + 1;
}
// Listed right to left, from about to save, with the same indent the buttons carry, so caption i
// matches FBounds.at(i).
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
    // The catalog is loaded from the source directory so that Translate works in every language
    // the rows switch to.
    QVERIFY(LoadLanguageCatalog(QStringLiteral(KEYHAVEN_SOURCE_DIR)));
}

void tst_ToolbarLayout::fitsEveryLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("window");
    // Seven codes times two window sizes gives fourteen rows.
    for (const char *code : {"ru", "en", "de", "cn", "it", "esp", "jp"})
        for (const QSize window : {QSize(900, 540), QSize(1240, 620)})
            QTest::addRow("%s %dx%d", code, window.width(), window.height()) << QString::fromLatin1(code) << window;
}

void tst_ToolbarLayout::fitsEveryLanguage() {
    QFETCH(QString, language);
    QFETCH(QSize, window);
    SetCurrentLanguage(language);
    const QRect card = CardFor(window);
    const QRect selector = SelectorIn(card);
    const TToolbarFit fit = ToolbarButtonBounds(card, CaptionsRightToLeft(), SelectorRight(card));
    // Five bounds, one for each caption.
    QCOMPARE(fit.FBounds.size(), 5);
    for (qsizetype i = 0; i < fit.FBounds.size(); ++i) {
        const QRect button = fit.FBounds.at(i);
        QVERIFY(card.contains(button));
        QVERIFY(!button.intersects(selector));
        // Strictly right of the box, whose right() is its last inclusive pixel.
        QVERIFY(button.left() > selector.right());
        // Starting j at i + 1 checks each pair of buttons once for overlap.
        for (qsizetype j = i + 1; j < fit.FBounds.size(); ++j)
            QVERIFY(!button.intersects(fit.FBounds.at(j)));
        // A caption that is drawn fits its button beside the icon.
        if (!fit.FIconsOnly) {
            // Text is measured in the caption size that the fit chose, and it must leave
            // ToolbarIconRoom free inside the button.
            const QFontMetrics metrics(ToolbarMeasureFont(fit.FCaptionPoints));
            QVERIFY(metrics.horizontalAdvance(CaptionsRightToLeft().at(i)) + ToolbarIconRoom <= button.width());
        }
    }
}

void tst_ToolbarLayout::designGeometryWhereItFits() {
    SetCurrentLanguage(QStringLiteral("en"));
    const QRect card = CardFor(QSize(1240, 620));
    const QStringList captions = CaptionsRightToLeft();
    const TToolbarFit fit = ToolbarButtonBounds(card, captions, SelectorRight(card));
    // In English at 1240 by 620 the design caption size stands, with no shrinking and no
    // icons-only fallback.
    QCOMPARE(fit.FCaptionPoints, ToolbarCaptionSize);
    QVERIFY(!fit.FIconsOnly);
    const QFontMetrics metrics(ToolbarMeasureFont());
    // Buttons are placed right to left: each one is max(text + padding, minimum) wide and ends at
    // right, and the next right is its left minus the gap. For example, right 1000, width 80 and
    // gap 8 give x 920 to 999, and the next button ends at 912.
    int right = card.right() + 1 - ToolbarRightInset;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const int width =
            std::max(metrics.horizontalAdvance(captions.at(i)) + ToolbarButtonPadding, ToolbarButtonMinimumWidth);
        QCOMPARE(fit.FBounds.at(i), QRect(right - width, card.top() + ToolbarTopInCard, width, ToolbarButtonHeight));
        right -= width + ToolbarButtonGap;
    }
}

void tst_ToolbarLayout::narrowCaptionGetsTheMinimumWidth() {
    const QRect card = CardFor(QSize(1240, 620));
    // A single caption "i" is narrower than the minimum, so its button takes
    // ToolbarButtonMinimumWidth and ends ToolbarRightInset in from the card's edge.
    const TToolbarFit fit = ToolbarButtonBounds(card, {QStringLiteral("i")}, SelectorRight(card));
    QCOMPARE(fit.FBounds,
             QList<QRect>{QRect(card.right() + 1 - ToolbarRightInset - ToolbarButtonMinimumWidth,
                                card.top() + ToolbarTopInCard, ToolbarButtonMinimumWidth, ToolbarButtonHeight)});
}

QTEST_MAIN(tst_ToolbarLayout)
#include "tst_ToolbarLayout.moc"
