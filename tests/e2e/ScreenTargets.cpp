// Click targets found in a picture of the window; see ScreenTargets.h.
#include "ScreenTargets.h"

#include "uTheme.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace {

// A pill's flat top edge is far wider than this; text and icons break no run this long.
constexpr int MinimumRun = 30;
constexpr int ToolbarButtons = 5;
// The pills, the language box and nothing else of the control colour share the row.
constexpr int RowControls = ToolbarButtons + 1;
// How far below a pill's top the runs are read: under the rounded ends' first rows,
// above any caption.
constexpr int ProbeDepth = 4;
// A pill is less than this tall.
constexpr int PillReach = 100;

// A pill is in the control colour, or in the accent colour while the pointer is over it.
bool IsPill(const QColor &colour) {
    return colour == ThemeControl || colour == ThemeAccent;
}

struct TRun {
    int FLeft;
    int FRight;
};

QList<TRun> PillRuns(const QImage &image, int y) {
    QList<TRun> runs;
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
        const bool inside = x < image.width() && IsPill(image.pixelColor(x, y));
        if (inside && start < 0)
            start = x;
        if (!inside && start >= 0) {
            if (x - start >= MinimumRun)
                runs.append({start, x - 1});
            start = -1;
        }
    }
    return runs;
}

} // namespace

namespace ScreenTargets {

QImage GrabWindowArea(const QRect &window) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, window.x(), window.y(), window.width(), window.height())
        .toImage();
}

QList<QRect> ToolbarPills(const QImage &window) {
    for (int top = 0; top + ProbeDepth < window.height() / 2; ++top) {
        if (PillRuns(window, top).size() < RowControls)
            continue;
        const QList<TRun> runs = PillRuns(window, top + ProbeDepth);
        if (runs.size() < RowControls)
            return {};
        QList<QRect> pills;
        for (qsizetype i = runs.size() - 1; i >= runs.size() - ToolbarButtons; --i) {
            const TRun run = runs.at(i);
            // The pill's bottom: the last row in the pill's colour of its middle column, found
            // coming up from below, past any caption.
            const int middle = (run.FLeft + run.FRight) / 2;
            int bottom = std::min(top + PillReach, window.height() - 1);
            while (bottom > top && !IsPill(window.pixelColor(middle, bottom)))
                --bottom;
            pills.append(QRect(QPoint(run.FLeft, top), QPoint(run.FRight, bottom)));
        }
        return pills;
    }
    return {};
}

int GridHeaderTop(const QImage &window, int below) {
    const int middle = window.width() / 2;
    for (int y = below; y < window.height(); ++y)
        if (window.pixelColor(middle, y) == ThemeHeader)
            return y;
    return -1;
}

} // namespace ScreenTargets
