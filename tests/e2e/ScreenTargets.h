// Click targets found where a person finds them: in a picture of the window on the screen,
// by the colours the window paints, never from the program's own layout code.
#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

namespace ScreenTargets {

// The entry grid as the screen shows it, in the picture's coordinates.
struct TGridArea {
    // Each column's left edge and, last, one past the right edge of the last column.
    QList<int> FColumnEdges;
    int FHeaderTop = 0;
    int FFirstRowTop = 0;
    // Every data row is this tall.
    int FRowHeight = 0;

    // The centre of the cell; row 0 is the header.
    [[nodiscard]] QPoint CellCentre(int col, int row) const;
};

// A picture of the part of the screen the window covers (screen coordinates).
[[nodiscard]] QImage GrabWindowArea(const QRect &window);

// The toolbar's pills in a picture of the window, right to left (About first): the five
// rightmost runs of the pills' colours in the card's top row. Empty when none are seen.
[[nodiscard]] QList<QRect> ToolbarPills(const QImage &window);

// The language box: the run of the control colour left of the pills in the card's top row.
[[nodiscard]] std::optional<QRect> LanguageBox(const QImage &window);

// The item a drop-down under box lights when it opens: the first run of rows below the box
// that the opening (closed, then open: two pictures of the window) turned to the selection
// colour.
[[nodiscard]] std::optional<QRect> LitDropDownItem(const QImage &closed, const QImage &open, const QRect &box);

// The entry grid below the toolbar (whose bottom is above below): its header band, the
// column lines through it and the stripes of its first two data rows.
[[nodiscard]] std::optional<TGridArea> EntryGrid(const QImage &window, int below);

} // namespace ScreenTargets
