// The rounded, outlined panel behind the toolbar backs, the language selector and the cell menu.
#include "OutlinedPanel.h"

#include "TCanvas.h"
#include "uTheme.h"

void PaintOutlinedPanel(TCanvas &canvas, int width, int height, const QColor &fill, int corner) {
    canvas.Brush.Color = fill;
    canvas.Pen.Color = ThemeOutline;
    canvas.Pen.Width = 1;
    canvas.RoundRect(0, 0, width, height, corner, corner);
}
