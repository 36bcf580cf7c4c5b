// Whether a stored window placement may be restored on the current desktop.
#include "WindowPlacement.h"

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
} // namespace

WindowPlacementDecision DecideWindowPlacement(const StoredWindowPlacement &stored, const QRect &desktop) {
    if (!IsRestorable(stored, desktop))
        return {};
    return {true, QRect(stored.FLeft, stored.FTop, stored.FWidth, stored.FHeight), stored.FMaximized == 1};
}
