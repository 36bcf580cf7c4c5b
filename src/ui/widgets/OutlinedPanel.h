// The rounded, outlined panel that the toolbar backs, the language selector and the cell
// menu all paint behind their content.
#pragma once

#include <QColor>

class TCanvas;

void PaintOutlinedPanel(TCanvas &canvas, int width, int height, const QColor &fill, int corner);
// The mark of a panel whose control has the keyboard focus: a ring just inside its outline,
// in the text colour, which stands out on the plain and the lit fill alike.
void PaintFocusRing(TCanvas &canvas, int width, int height, int corner);
