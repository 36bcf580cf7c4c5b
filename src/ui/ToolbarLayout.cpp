// Toolbar button geometry, measured from the captions.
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
constexpr int ButtonMinWidth = 86;
constexpr int ButtonPadding = 64;
constexpr int ButtonGap = 12;

} // namespace

QFont ToolbarMeasureFont() {
    QFont font = ThemeFont(ThemeFaceSemibold, 11);
    font.setBold(true);
    return font;
}

QList<QRect> ToolbarButtonBounds(const QRect &card, const QStringList &captionsRightToLeft) {
    const QFontMetrics metrics(ToolbarMeasureFont());
    const int top = card.top() + CardRowInset + ButtonInset;
    int right = card.left() + card.width() - CardRowInset - ButtonInset;
    QList<QRect> bounds;
    for (const QString &caption : captionsRightToLeft) {
        const int width = std::max(metrics.horizontalAdvance(caption) + ButtonPadding, ButtonMinWidth);
        right -= width;
        bounds << QRect(right, top, width, ButtonHeight);
        right -= ButtonGap;
    }
    return bounds;
}
