// Whether a stored window placement may be restored on the current desktop.
#include "WindowPlacement.h"

namespace {
// Minimum overlap with the desktop, so a restored window can always be grabbed.
constexpr qint64 Margin = 50;

bool isRestorable(const StoredWindowPlacement &stored, const QRect &desktop) {
    // 64-bit sums: the stored values come from a file and may be near the int limits.
    const qint64 left = stored.left;
    const qint64 top = stored.top;
    const qint64 deskLeft = desktop.left();
    const qint64 deskTop = desktop.top();
    return left >= 0 && stored.width > 400 && stored.height > 300 && left + stored.width > deskLeft + Margin &&
           top + stored.height > deskTop + Margin && left < deskLeft + desktop.width() - Margin &&
           top < deskTop + desktop.height() - Margin;
}
} // namespace

WindowPlacementDecision DecideWindowPlacement(const StoredWindowPlacement &stored, const QRect &desktop) {
    if (!isRestorable(stored, desktop))
        return {};
    return {true, QRect(stored.left, stored.top, stored.width, stored.height), stored.maximized == 1};
}
