// The main window's layout as designed, each number named once for the tests that check
// where things go: a test asserts the design, not a copy of the code that places them.
// Pixels, in the window's coordinates unless a name says otherwise.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace DesignedLayout {

// The window opens at the design size and is never made smaller than the minimum.
inline constexpr QSize DesignWindowSize{1240, 620};
inline constexpr QSize MinimumWindowSize{900, 540};

// A window that is not maximized resizes from a border this wide along every edge.
inline constexpr int ResizeBorder = 6;
// A window without a card moves when dragged above this row.
inline constexpr int DragLimitWithoutCard = 60;

// The card keeps this far from every edge of a window without a logo.
inline constexpr int CardMargin = 16;
// The card's top row, the language label and box, is laid out from this point in the card.
inline constexpr QPoint CardRowOrigin{24, 24};

// The window's own caption buttons sit in its top right corner, clear of the border.
inline constexpr QSize CaptionButtonSize{46, 30};
inline constexpr int CaptionButtonInset = 8;

// The language box, in the card: the toolbar's buttons must stay right of it.
inline constexpr QRect LanguageBoxInCard{142, 46, 156, 47};
// Its drop-down opens under it, as wide: one row per language inside an outline, with a
// padding above the first row and below the last.
inline constexpr int LanguageMenuTopInCard = 97;
inline constexpr int LanguageMenuRowHeight = 30;
inline constexpr int LanguageMenuBorder = 1;
inline constexpr int LanguageMenuPadding = 8;

// The toolbar's buttons: their top below the card's top, and the rightmost button's end
// inside the card's right edge, leave the same margin on both sides of the row.
inline constexpr int ToolbarTopInCard = 48;
inline constexpr int ToolbarRightInset = 48;
// The captions' size as designed; smaller only where the row does not fit.
inline constexpr int ToolbarCaptionSize = 11;
// One pill height for every button, whatever the caption's size.
inline constexpr int ToolbarButtonHeight = 43;
// Each button's back covers it with this much to spare on every side.
inline constexpr int ToolbarBackOverlap = 2;
// A button is as wide as its caption plus the icon cell, the gap after it and the margins,
// but never narrower than a short caption's pill looks right at.
inline constexpr int ToolbarButtonPadding = 64;
inline constexpr int ToolbarButtonMinimumWidth = 86;
// The gap between buttons as designed, and the tightest one a row too long for the card
// may take.
inline constexpr int ToolbarButtonGap = 12;
inline constexpr int ToolbarTightestGap = 6;
// A caption that is drawn at all leaves at least this much of its button to the icon.
inline constexpr int ToolbarIconRoom = 26;
// The icon's square cell, centred in a button whose caption is empty.
inline constexpr int ToolbarIconCell = 16;

// The table's header row; the footer band under the rows is as tall.
inline constexpr int TableHeaderHeight = 59;

// The card of a window without a logo.
constexpr QRect CardFor(QSize window) {
    return {CardMargin, CardMargin, window.width() - 2 * CardMargin, window.height() - 2 * CardMargin};
}

// A caption button of a window as wide as given, counted from the right: close 0,
// maximize 1, minimize 2.
constexpr QRect CaptionButtonFor(int windowWidth, int indexFromRight) {
    return {windowWidth - CaptionButtonInset - (indexFromRight + 1) * CaptionButtonSize.width(), CaptionButtonInset,
            CaptionButtonSize.width(), CaptionButtonSize.height()};
}

// The back a toolbar button lies on.
constexpr QRect ToolbarBackOf(const QRect &button) {
    return button.adjusted(-ToolbarBackOverlap, -ToolbarBackOverlap, ToolbarBackOverlap, ToolbarBackOverlap);
}

// The language drop-down, in the card, listing as many languages as given.
constexpr QRect LanguageMenuInCard(int languages) {
    return {LanguageBoxInCard.left(), LanguageMenuTopInCard, LanguageBoxInCard.width(),
            languages * LanguageMenuRowHeight + 2 * LanguageMenuPadding};
}

} // namespace DesignedLayout
