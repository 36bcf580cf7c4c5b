// Toolbar button geometry, measured from the captions.
#include "ToolbarLayout.h"

#include "uTheme.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

constexpr int RowInset = 24;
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
    const int top = card.top() + 2 * RowInset;
    int right = card.left() + card.width() - 2 * RowInset;
    QList<QRect> bounds;
    for (const QString &caption : captionsRightToLeft) {
        const int width = std::max(metrics.horizontalAdvance(caption) + ButtonPadding, ButtonMinWidth);
        right -= width;
        bounds << QRect(right, top, width, ButtonHeight);
        right -= ButtonGap;
    }
    return bounds;
}
