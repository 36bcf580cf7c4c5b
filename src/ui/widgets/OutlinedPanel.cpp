// The rounded, outlined panel behind the toolbar backs, the language selector and the cell menu.
#include "OutlinedPanel.h"

#include "TCanvas.h"
#include "uTheme.h"

namespace {

// Two crisp one-pixel rings, from this far inside the outline.
constexpr int FocusRingInset = 2;
constexpr int FocusRingWidth = 2;

} // namespace

void PaintOutlinedPanel(TCanvas &canvas, int width, int height, const QColor &fill, int corner) {
    canvas.Brush.Color = fill;
    canvas.Pen.Color = ThemeOutline;
    canvas.Pen.Width = 1;
    canvas.RoundRect(0, 0, width, height, corner, corner);
}

void PaintFocusRing(TCanvas &canvas, int width, int height, int corner) {
    canvas.Brush.Clear = true;
    canvas.Pen.Color = ThemeText;
    canvas.Pen.Width = 1;
    for (int inset = FocusRingInset; inset < FocusRingInset + FocusRingWidth; ++inset)
        canvas.RoundRect(inset, inset, width - inset, height - inset, corner - 2 * inset, corner - 2 * inset);
    canvas.Brush.Clear = false;
}
