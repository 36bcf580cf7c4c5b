// Where the toolbar buttons go in the card's top row: right to left from 48 pixels inside
// the card's right edge, each as wide as its caption plus padding (at least 86), 12 apart.
// Where that row would reach the language selector (long captions, a narrow window), the
// row is fitted by the least visible remedy that works: tighter gaps and padding first,
// then a smaller caption font, then the icons alone.
#pragma once

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

inline constexpr int ToolbarCaptionPoints = 11;
// The blanks each caption starts with: they keep the caption clear of the icon.
inline const QString ToolbarCaptionIndent = QStringLiteral("   ");

struct TToolbarFit {
    // Bounds of the buttons, in the order their captions were given.
    QList<QRect> FBounds;
    // The captions' point size.
    int FCaptionPoints = ToolbarCaptionPoints;
    // True when the buttons show their icons only (the caption becomes the tooltip).
    bool FIconsOnly = false;
};

// The font the captions are measured in: the Save button's (semibold, bold).
[[nodiscard]] QFont ToolbarMeasureFont(int points = ToolbarCaptionPoints);

// Fits the buttons with these captions, given right to left, into the card's top row so
// that none starts left of leftLimit (the language selector's right edge). Coordinates are
// those of the card's parent.
[[nodiscard]] TToolbarFit ToolbarButtonBounds(const QRect &card, const QStringList &captionsRightToLeft, int leftLimit);
