// A line of status text; see TStatusText.h.
#include "TStatusText.h"

#include "TCanvas.h"
#include "uTheme.h"

#include <QFontMetrics>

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
    // A text longer than the box loses its middle, not its start or its end (the count).
    const QString shown = QFontMetrics(font()).elidedText(FText, Qt::ElideMiddle, width());
    canvas.TextRect(rect(), shown, Qt::AlignRight | Qt::AlignVCenter);
}
