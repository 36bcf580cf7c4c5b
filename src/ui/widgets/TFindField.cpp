// The find field; see TFindField.h.
#include "TFindField.h"

#include "DrawIcon.h"
#include "OutlinedPanel.h"
#include "TCanvas.h"
#include "uTheme.h"

#include <QKeyEvent>

namespace {

// Corner is the corner ellipse's size passed to RoundRect. The magnifier spans x 12..28 around
// GlyphCentreX, inside the 36-pixel left text margin.
constexpr int Corner = 20;
constexpr int GlyphCentreX = 20;
// The text starts after the magnifier, and keeps clear of the rounded right end.
constexpr QMargins TextMargins{36, 0, 12, 0};

} // namespace

TFindField::TFindField(QWidget *parent) : QLineEdit(parent) {
    setFrame(false);
    setTextMargins(TextMargins);
    setFont(ThemeFont(ThemeFace, 10));
    QPalette colours = palette();
    // A transparent base keeps the edit's own painting from covering the panel drawn beneath it.
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, ThemeText);
    colours.setColor(QPalette::PlaceholderText, ThemeMutedText);
    colours.setColor(QPalette::Highlight, ThemeSelection);
    colours.setColor(QPalette::HighlightedText, ThemeText);
    setPalette(colours);
}

void TFindField::paintEvent(QPaintEvent *event) {
    {
        // The inner scope ends this canvas's painter before QLineEdit paints the same widget, so
        // two painters are never open on it at once.
        TCanvas canvas(this);
        PaintOutlinedPanel(canvas, width(), height(), ThemeControl, Corner);
        if (hasFocus())
            PaintFocusRing(canvas, width(), height(), Corner);
        DrawIcon(canvas, ikFind, GlyphCentreX, height() / 2, ThemeMutedText);
    }
    QLineEdit::paintEvent(event);
}

void TFindField::keyPressEvent(QKeyEvent *event) {
    // Only a bare Escape cancels. Escape with any modifier goes to the line edit as usual.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        emit cancelled();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
