// Click targets found where a person finds them: in a picture of the window on the screen,
// by the colours the window paints, never from the program's own layout code.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>

namespace ScreenTargets {

// A picture of the part of the screen the window covers (screen coordinates).
[[nodiscard]] QImage GrabWindowArea(const QRect &window);

// The toolbar's pills in a picture of the window, right to left (About first): the five
// rightmost runs of the pills' colours in the card's top row. Empty when none are seen.
[[nodiscard]] QList<QRect> ToolbarPills(const QImage &window);

// The top row of the entry grid's header band below the toolbar, in the picture; -1 when
// it is not seen.
[[nodiscard]] int GridHeaderTop(const QImage &window, int below);

} // namespace ScreenTargets
