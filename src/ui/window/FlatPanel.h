// The window's plain panels: flat, in a colour of their own rather than their parent's.
#pragma once

#include "TPanel.h"

class QColor;

[[nodiscard]] TPanel *NewFlatPanel(QWidget *parent, TAlign align, const QColor &color);
