// The line-art icons of the toolbar and of the entry grid's header, drawn stroke by
// stroke through the canvas so that every pixel follows its drawing rules.
#pragma once

#include <QColor>

class TCanvas;

// Icon kinds, passed as plain integers; a kind outside 0..8 draws nothing.
enum TIconKind { ikSave, ikDelete, ikKey, ikLock, ikInfo, ikBookmark, ikUser, ikClock, ikFind };

// Draws the glyph of kind centred on (cx, cy) in color with a 2-pixel pen (some strokes
// thinner or thicker), unfilled; leaves the canvas with a 1-pixel pen and a solid brush.
void DrawIcon(TCanvas &canvas, int kind, int cx, int cy, const QColor &color);
