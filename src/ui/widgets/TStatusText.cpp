// A line of status text; see TStatusText.h.
#include "TStatusText.h"

#include "TCanvas.h"
#include "uTheme.h"

TStatusText::TStatusText(QWidget *parent) : QWidget(parent) {
    setFont(ThemeFont(ThemeFace, 10));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TStatusText::SetText(const QString &shown, const QString &spoken) {
    if (shown != FText) {
        FText = shown;
        update();
    }
    if (spoken != accessibleName())
        setAccessibleName(spoken);
}

void TStatusText::paintEvent(QPaintEvent *) {
    TCanvas canvas(this);
    canvas.Font = font();
    canvas.FontColor = ThemeMutedText;
    canvas.TextRect(rect(), FText, Qt::AlignRight | Qt::AlignVCenter);
}
