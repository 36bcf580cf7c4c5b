// Toolbar button geometry, measured from the captions; see ToolbarLayout.h.
#include "ToolbarLayout.h"

#include "MainFormMetrics.h"
#include "uTheme.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

// The buttons' top edge lies this far below the row's origin, and the rightmost button
// ends this far inside the row's right end.
constexpr int ButtonInset = 24;
constexpr int ButtonHeight = 43;

// One way of sizing the row. Padding is what a button adds to its caption's width (the
// icon cell, the gap after it and the margins).
struct TFitStep {
    int Gap;
    int Padding;
    int MinWidth;
    int Points;
    bool IconsOnly;
};

// The first step is the design's geometry; each later one is more visible than the one
// before, so the first that fits is used.
constexpr TFitStep FitSteps[] = {
    {12, 64, 86, ToolbarCaptionPoints, false},
    {6, 44, 66, ToolbarCaptionPoints, false},
    {6, 44, 66, ToolbarCaptionPoints - 1, false},
    {6, 44, 66, ToolbarCaptionPoints - 2, false},
    // An icon cell with a margin on each side, about as wide as the back is high.
    {6, 0, 56, ToolbarCaptionPoints, true},
};

TToolbarFit Place(const QRect &card, const QStringList &captions, const TFitStep &step) {
    const QFontMetrics metrics(ToolbarMeasureFont(step.Points));
    TToolbarFit fit;
    fit.FCaptionPoints = step.Points;
    fit.FIconsOnly = step.IconsOnly;
    const int top = card.top() + CardRowInset + ButtonInset;
    int right = card.left() + card.width() - CardRowInset - ButtonInset;
    for (const QString &caption : captions) {
        const int textWidth = step.IconsOnly ? 0 : metrics.horizontalAdvance(caption);
        const int width = std::max(textWidth + step.Padding, step.MinWidth);
        right -= width;
        fit.FBounds << QRect(right, top, width, ButtonHeight);
        right -= step.Gap;
    }
    return fit;
}

} // namespace

QFont ToolbarMeasureFont(int points) {
    QFont font = ThemeFont(ThemeFaceSemibold, points);
    font.setBold(true);
    return font;
}

TToolbarFit ToolbarButtonBounds(const QRect &card, const QStringList &captionsRightToLeft, int leftLimit) {
    TToolbarFit fit;
    for (const TFitStep &step : FitSteps) {
        fit = Place(card, captionsRightToLeft, step);
        const int left = fit.FBounds.isEmpty() ? leftLimit + step.Gap : fit.FBounds.constLast().left();
        if (left >= leftLimit + step.Gap)
            return fit;
    }
    return fit;
}
