// Click targets found in a picture of the window; see ScreenTargets.h.
#include "ScreenTargets.h"

#include "uTheme.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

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
// Site, Login, Password and Updated.
constexpr int GridColumns = 4;

// A pill is in the control colour, or in the accent colour while the pointer is over it.
bool IsPill(const QColor &colour) {
    return colour == ThemeControl || colour == ThemeAccent;
}

// Data rows are striped, and the focused one is in the selection colour. Text drawn on a
// row blends towards white and never meets another row's colour.
bool IsRowColour(const QColor &colour) {
    return colour == ThemeTableStripe || colour == ThemeTable || colour == ThemeSelection;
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

// The language box and the pills, left to right.
QList<QRect> TopRowControls(const QImage &window) {
    for (int top = 0; top + ProbeDepth < window.height() / 2; ++top) {
        if (PillRuns(window, top).size() < RowControls)
            continue;
        const QList<TRun> runs = PillRuns(window, top + ProbeDepth);
        if (runs.size() < RowControls)
            return {};
        QList<QRect> controls;
        for (qsizetype i = runs.size() - RowControls; i < runs.size(); ++i) {
            const TRun run = runs.at(i);
            // Its top and bottom: the first and last rows in the control's colour of its
            // middle column, the top found going up from the runs, the bottom coming up from
            // below, past any caption.
            const int middle = (run.FLeft + run.FRight) / 2;
            int controlTop = top + ProbeDepth;
            while (controlTop > 0 && IsPill(window.pixelColor(middle, controlTop - 1)))
                --controlTop;
            int bottom = std::min(top + PillReach, window.height() - 1);
            while (bottom > top && !IsPill(window.pixelColor(middle, bottom)))
                --bottom;
            controls.append(QRect(QPoint(run.FLeft, controlTop), QPoint(run.FRight, bottom)));
        }
        return controls;
    }
    return {};
}

// The first row at or below from where column x is in colour; -1 when there is none.
int FirstRowIn(const QImage &image, int x, int from, const QColor &colour) {
    for (int y = std::max(0, from); y < image.height(); ++y)
        if (image.pixelColor(x, y) == colour)
            return y;
    return -1;
}

// The columns' lines: pixels of the line colour between two of the header's in its top row.
// The card's outline, in the same colour, has no header on either side.
QList<int> ColumnLines(const QImage &window, int headerTop) {
    QList<int> lines;
    for (int x = 1; x + 1 < window.width(); ++x)
        if (window.pixelColor(x, headerTop) == ThemeLine && window.pixelColor(x - 1, headerTop) == ThemeHeader &&
            window.pixelColor(x + 1, headerTop) == ThemeHeader)
            lines.append(x);
    return lines;
}

} // namespace

namespace ScreenTargets {

QPoint TGridArea::CellCentre(int col, int row) const {
    const int x = (FColumnEdges.at(col) + FColumnEdges.at(col + 1)) / 2;
    if (row == 0)
        return {x, (FHeaderTop + FFirstRowTop) / 2};
    return {x, FFirstRowTop + (row - 1) * FRowHeight + FRowHeight / 2};
}

QImage GrabWindowArea(const QRect &window) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, window.x(), window.y(), window.width(), window.height())
        .toImage();
}

QList<QRect> ToolbarPills(const QImage &window) {
    QList<QRect> pills = TopRowControls(window);
    if (pills.isEmpty())
        return {};
    pills.removeFirst();
    std::reverse(pills.begin(), pills.end());
    return pills;
}

std::optional<QRect> LanguageBox(const QImage &window) {
    const QList<QRect> controls = TopRowControls(window);
    if (controls.isEmpty())
        return std::nullopt;
    return controls.constFirst();
}

std::optional<QRect> LitDropDownItem(const QImage &closed, const QImage &open, const QRect &box) {
    const int x = box.center().x();
    for (int y = box.bottom() + 1; y < open.height(); ++y) {
        if (open.pixelColor(x, y) != ThemeSelection || closed.pixelColor(x, y) == ThemeSelection)
            continue;
        int bottom = y;
        while (bottom + 1 < open.height() && open.pixelColor(x, bottom + 1) == ThemeSelection)
            ++bottom;
        int left = x;
        while (left > 0 && open.pixelColor(left - 1, y) == ThemeSelection)
            --left;
        int right = x;
        while (right + 1 < open.width() && open.pixelColor(right + 1, y) == ThemeSelection)
            ++right;
        return QRect(QPoint(left, y), QPoint(right, bottom));
    }
    return std::nullopt;
}

std::optional<TGridArea> EntryGrid(const QImage &window, int below) {
    TGridArea grid;
    grid.FHeaderTop = FirstRowIn(window, window.width() / 2, below, ThemeHeader);
    if (grid.FHeaderTop < 0)
        return std::nullopt;
    const QList<int> lines = ColumnLines(window, grid.FHeaderTop);
    if (lines.size() != GridColumns - 1)
        return std::nullopt;
    // Down the header's last column of the Site cell, clear of its glyph and caption.
    grid.FFirstRowTop = grid.FHeaderTop;
    while (grid.FFirstRowTop < window.height() &&
           window.pixelColor(lines.constFirst() - 1, grid.FFirstRowTop) == ThemeHeader)
        ++grid.FFirstRowTop;
    // The rows are read in the Updated column, just right of its line: no in-place editor
    // ever covers it, and text keeps clear of a cell's edges.
    const int probe = lines.constLast() + 2;
    if (grid.FFirstRowTop >= window.height() || !IsRowColour(window.pixelColor(probe, grid.FFirstRowTop)))
        return std::nullopt;
    const QColor firstRow = window.pixelColor(probe, grid.FFirstRowTop);
    for (int y = grid.FFirstRowTop + 1; y < window.height() && grid.FRowHeight == 0; ++y) {
        const QColor colour = window.pixelColor(probe, y);
        if (IsRowColour(colour) && colour != firstRow)
            grid.FRowHeight = y - grid.FFirstRowTop;
    }
    if (grid.FRowHeight == 0)
        return std::nullopt;
    // The band's ends, read halfway down it, below the rounded corners of the table.
    const int middle = (grid.FHeaderTop + grid.FFirstRowTop) / 2;
    int left = 0;
    while (left < lines.constFirst() && window.pixelColor(left, middle) != ThemeHeader)
        ++left;
    int right = window.width() - 1;
    while (right > lines.constLast() && window.pixelColor(right, middle) != ThemeHeader)
        --right;
    grid.FColumnEdges = {left};
    for (const int line : lines)
        grid.FColumnEdges.append(line + 1);
    grid.FColumnEdges.append(right + 1);
    return grid;
}

} // namespace ScreenTargets
