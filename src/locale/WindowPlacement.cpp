// Whether a stored window placement may be restored on the current desktop.
#include "WindowPlacement.h"

#include <algorithm>

namespace {
// Minimum overlap with the desktop, so a restored window can always be grabbed.
constexpr qint64 Margin = 50;

bool IsRestorable(const StoredWindowPlacement &stored, const QRect &desktop) {
    // 64-bit sums: the stored values come from a file and may be near the int limits.
    const qint64 left = stored.FLeft;
    const qint64 top = stored.FTop;
    const qint64 deskLeft = desktop.left();
    const qint64 deskTop = desktop.top();
    return left >= 0 && stored.FWidth > 400 && stored.FHeight > 300 && left + stored.FWidth > deskLeft + Margin &&
           top + stored.FHeight > deskTop + Margin && left < deskLeft + desktop.width() - Margin &&
           top < deskTop + desktop.height() - Margin;
}
// The stored rectangle no larger than the desktop, so that a hostile file cannot ask for a
// window of any size. A window that had to shrink moves just enough to keep overlapping
// the desktop as IsRestorable requires.
QRect FittedBounds(const StoredWindowPlacement &stored, const QRect &desktop) {
    const qint64 width = std::min<qint64>(stored.FWidth, desktop.width());
    const qint64 height = std::min<qint64>(stored.FHeight, desktop.height());
    const qint64 left = std::max<qint64>(stored.FLeft, desktop.left() + Margin + 1 - width);
    const qint64 top = std::max<qint64>(stored.FTop, desktop.top() + Margin + 1 - height);
    return QRect(int(left), int(top), int(width), int(height));
}
} // namespace

WindowPlacementDecision DecideWindowPlacement(const StoredWindowPlacement &stored, const QRect &desktop) {
    if (!IsRestorable(stored, desktop))
        return {};
    return {true, FittedBounds(stored, desktop), stored.FMaximized == 1};
}
