// Toolbar button; see TSpeedButton.h.
#include "TSpeedButton.h"

#include "TCanvas.h"

// With Qt::TabFocus, only Tab and Shift+Tab give this button the keyboard focus.
TSpeedButton::TSpeedButton(QWidget *parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::TabFocus);
}

void TSpeedButton::SetFlat(bool flat) {
    FFlat = flat;
    update();
}

void TSpeedButton::SetTransparent(bool transparent) {
    FTransparent = transparent;
    update();
}

// A transparent button skips the fill, so its parent shows through. The bevel is drawn raised
// unless the button is down, so a press shows it sunken.
void TSpeedButton::paintEvent(QPaintEvent *) {
    TCanvas canvas(this);
    if (!FTransparent) {
        canvas.Brush.Color = palette().color(QPalette::Button);
        canvas.FillRect(0, 0, width(), height());
    }
    if (!FFlat)
        canvas.Bevel(0, 0, width(), height(), !isDown());
    canvas.Font = font();
    canvas.FontColor = palette().color(QPalette::ButtonText);
    canvas.TextRect(rect(), text(), Qt::AlignCenter);
}
