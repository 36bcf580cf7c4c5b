// The main window's stored placement and whether it may be restored on this desktop.
// Applying the decision to a window is the window's own business.
#pragma once

#include <QRect>

// The "window" section of settings.ini as read; -1 (0 for maximized) where a value was
// missing or not an integer.
struct StoredWindowPlacement {
    int FLeft = -1;
    int FTop = -1;
    int FWidth = -1;
    int FHeight = -1;
    int FMaximized = 0;
};

struct WindowPlacementDecision {
    bool FRestore = false; // false: keep the default, centred placement
    QRect FBounds;         // the restored rectangle, when FRestore is set
    bool FMaximize = false;
};

// Restores only a window larger than 400 x 300 with a left edge of at least 0 that
// overlaps desktop (the bounding rectangle of all screens) by more than 50 pixels in
// both directions; maximizes only a restored window whose maximized value is exactly 1.
[[nodiscard]] WindowPlacementDecision DecideWindowPlacement(const StoredWindowPlacement &stored, const QRect &desktop);
