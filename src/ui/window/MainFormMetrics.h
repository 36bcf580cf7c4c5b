// The main window's fixed layout numbers that more than one of its passes needs: the
// entry grid's row heights and the card's top row with the language selector. Pixels;
// the selector's places are offsets from the top row's origin.
#pragma once

#include <QPoint>
#include <QRect>

// The entry grid's header row and every data row below it.
inline constexpr int HeaderRowHeight = 59;
inline constexpr int DataRowHeight = 48;

// The card's top row starts this far right of and below the card's top-left corner.
inline constexpr int CardRowInset = 24;

inline constexpr QPoint LanguageLabelOffset{30, 32};
// The rounded box that shows the current language; the drop-down opens under it, as wide.
inline constexpr QRect LanguageBoxBounds{118, 22, 156, 47};
inline constexpr QPoint LanguageTextOffset{138, 31};
inline constexpr QPoint LanguageArrowOffset{238, 28};
inline constexpr int LanguageMenuTop = 73;
