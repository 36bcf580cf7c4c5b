// The main window's stored placement and whether it may be restored on this desktop.
// Applying the decision to a window is the window's own business.
#pragma once

#include <QRect>

// The "window" section of settings.ini as read; -1 (0 for maximized) where a value was
// missing or not an integer.
struct StoredWindowPlacement {
    int left = -1;
    int top = -1;
    int width = -1;
    int height = -1;
    int maximized = 0;
};

struct WindowPlacementDecision {
    bool restore = false; // false: keep the default, centred placement
    QRect bounds;         // the restored rectangle, when restore is set
    bool maximize = false;
};

// Restores only a window larger than 400 x 300 with a left edge of at least 0 that
// overlaps desktop (the bounding rectangle of all screens) by more than 50 pixels in
// both directions; maximizes only a restored window whose maximized value is exactly 1.
[[nodiscard]] WindowPlacementDecision DecideWindowPlacement(const StoredWindowPlacement &stored, const QRect &desktop);
