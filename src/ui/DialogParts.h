// Building blocks shared by the prompt dialog and the about window: labels, separator
// lines, rounded buttons, the close box and the accent border, each placed at client
// coordinates and painted by the dialog drawing functions of uAppDialog.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;
class TPaintBox;
class TPanel;

// A transparent plain-text label, top-left aligned, cut off at its bounds.
QLabel *CreateDialogLabel(QWidget *parent, const QRect &bounds, const QFont &font, const QColor &color,
                          const QString &text, bool wordWrap);

// A one-pixel line: a panel without bevel or text in its own colour.
TPanel *CreateSeparator(QWidget *parent, const QRect &bounds, const QColor &color);

// A rounded button showing Translate(textKey), looked up at every paint; hot follows the
// pointer. The caller connects its Clicked signal.
TPaintBox *CreateDialogButton(QWidget *parent, const QRect &bounds, const QString &textKey, bool &hot);

// The close box at the top right; hot follows the pointer.
TPaintBox *CreateCloseBox(QWidget *parent, const QRect &bounds, bool &hot);

// The accent outline over the whole client area, behind every other control and
// transparent for the mouse, so that presses reach the dialog underneath.
TPaintBox *CreateDialogBorder(QWidget *parent);
