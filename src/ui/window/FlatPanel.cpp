// The window's plain panels; see FlatPanel.h.
#include "FlatPanel.h"

TPanel *NewFlatPanel(QWidget *parent, TAlign align, const QColor &color) {
    auto *panel = new TPanel(parent);
    panel->SetAlign(align);
    panel->SetBevelRaised(false);
    panel->SetParentBackground(false);
    panel->SetColor(color);
    return panel;
}
