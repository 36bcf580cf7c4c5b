// Building blocks shared by the program's dialogs: labels, separator lines,
// pointer-aware paint boxes for buttons and close boxes, the accent border, each placed
// at client coordinates, and the painters of buttons, close boxes and the border.
#pragma once

#include "TPaintBox.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

// The measures the message dialog and the question dialog share, so both look alike.
inline constexpr int MessageClientWidth = 480;
inline constexpr int MessageClientHeight = 215;
// The message's place; the dialog grows downwards where the whole text needs more.
inline constexpr QRect MessageTextBounds{24, 60, 432, 52};
inline constexpr int DialogButtonWidth = 120;
inline constexpr int DialogButtonHeight = 43;
inline constexpr int DialogButtonGap = 14;
inline constexpr int DialogBottomMargin = 24;

class QLabel;
class QWidget;
class TCanvas;
class TPanel;

// A transparent plain-text label, top-left aligned, cut off at its bounds, which grow
// downwards where the first lines of text need more height in the fonts drawn.
QLabel *CreateDialogLabel(QWidget *parent, const QRect &bounds, const QFont &font, const QColor &color,
                          const QString &text, bool wordWrap, int lines = 1);

// The message text of a message or question dialog, whole, at MessageTextBounds and as
// tall as it needs, though no taller than fits the screen with the rest of the dialog.
QLabel *CreateMessageText(QWidget *parent, const QString &text);
// How much taller than MessageClientHeight a dialog with this message is.
[[nodiscard]] int MessageExtraHeight(const QString &text);

// A one-pixel line: a panel without bevel or text in its own colour.
TPanel *CreateSeparator(QWidget *parent, const QRect &bounds, const QColor &color);

// A paint box with the hand cursor, for a button or a close box, reached by Tab; its
// owner paints it (with a ring while it has the keyboard) and connects its signals.
TPaintBox *CreateClickableBox(QWidget *parent, const QRect &bounds);

// Paints button as a dialog button with the caption of the moment: lit while the pointer
// is over it, ringed while it has the keyboard.
void SetDialogButtonPainter(TPaintBox *button, std::function<QString()> caption);

// The accent outline over the whole client area, behind every other control and
// transparent for the mouse, so that presses reach the dialog underneath.
TPaintBox *CreateDialogBorder(QWidget *parent);

// The painters every dialog shares; each paints a box of the given size from (0, 0). A
// button with the keyboard focus has a text-coloured outline.
void DrawDialogButton(TCanvas &canvas, QSize box, bool hot, const QString &text, bool focused = false);
void DrawCloseBox(TCanvas &canvas, QSize box, bool hot, bool focused = false);
void DrawDialogBorder(TCanvas &canvas, QSize client);
