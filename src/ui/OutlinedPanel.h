// The rounded, outlined panel that the toolbar backs, the language selector and the cell
// menu all paint behind their content.
#pragma once

#include <QColor>

class TCanvas;

void PaintOutlinedPanel(TCanvas &canvas, int width, int height, const QColor &fill, int corner);
