// Aligned, self-coloured container panel; see TPanel.h.
#include "TPanel.h"

#include "TCanvas.h"

#include <QEvent>

// The colour starts as the palette's window colour, but it is painted only once ParentBackground
// is off. The parent is watched here directly because this class's event override is not yet in
// effect while QWidget's constructor sets the parent.
TPanel::TPanel(QWidget *parent) : QWidget(parent), FColor(palette().color(QPalette::Window)) {
    WatchParent();
}

// Realigns at once, so a panel set to alTop spans its parent's width straight away rather than at
// the parent's next resize.
void TPanel::SetAlign(TAlign align) {
    FAlign = align;
    Realign();
}

void TPanel::SetColor(const QColor &color) {
    FColor = color;
    update();
}

void TPanel::SetParentBackground(bool parentBackground) {
    FParentBackground = parentBackground;
    update();
}

void TPanel::SetBevelRaised(bool raised) {
    FBevelRaised = raised;
    update();
}

// On a new parent, the filter moves to that parent and the panel is placed in it. The event is
// still passed on to QWidget.
bool TPanel::event(QEvent *event) {
    if (event->type() == QEvent::ParentChange) {
        WatchParent();
        Realign();
    }
    return QWidget::event(event);
}

// Only a resize of the watched parent re-places the panel. The event is passed on, never consumed,
// so the parent handles its own resize as usual.
bool TPanel::eventFilter(QObject *watched, QEvent *event) {
    if (watched == FWatchedParent && event->type() == QEvent::Resize)
        Realign();
    return QWidget::eventFilter(watched, event);
}

// The filter comes off the old parent first; otherwise that parent's resizes would keep moving the
// panel after it has moved away.
void TPanel::WatchParent() {
    if (FWatchedParent)
        FWatchedParent->removeEventFilter(this);
    FWatchedParent = parentWidget();
    if (FWatchedParent)
        FWatchedParent->installEventFilter(this);
}

// The panel keeps its own size on the free axis. Example: in an 800x600 parent, an alBottom panel
// 40 high becomes (0, 560, 800, 40). With no parent, or alNone, nothing moves.
void TPanel::Realign() {
    const QWidget *parent = parentWidget();
    if (!parent)
        return;
    const QRect area = parent->rect();
    switch (FAlign) {
    case TAlign::alNone:
        return;
    case TAlign::alTop:
        setGeometry(0, 0, area.width(), height());
        return;
    case TAlign::alBottom:
        setGeometry(0, area.height() - height(), area.width(), height());
        return;
    case TAlign::alLeft:
        setGeometry(0, 0, width(), area.height());
        return;
    case TAlign::alRight:
        setGeometry(area.width() - width(), 0, width(), area.height());
        return;
    case TAlign::alClient:
        setGeometry(area);
        return;
    }
}

// The bevel is drawn after the fill, so it sits on top of the panel's colour.
void TPanel::paintEvent(QPaintEvent *) {
    TCanvas canvas(this);
    if (!FParentBackground) {
        canvas.Brush.Color = FColor;
        canvas.FillRect(0, 0, width(), height());
    }
    if (FBevelRaised)
        canvas.Bevel(0, 0, width(), height(), true);
}
