// Where the toolbar buttons go in the card's top row: right to left from 48 pixels inside
// the card's right edge, each as wide as its caption plus padding (at least 86), 12 apart.
#pragma once

#include <QFont>
#include <QList>
#include <QRect>
#include <QStringList>

// The font the captions are measured in: the Save button's (semibold, bold, 11 pt).
[[nodiscard]] QFont ToolbarMeasureFont();

// The bounds of the buttons with these captions, given right to left, in the card's parent.
[[nodiscard]] QList<QRect> ToolbarButtonBounds(const QRect &card, const QStringList &captionsRightToLeft);
