// The message text that wraps anywhere a word does not fit; see TMessageLabel.h.
#include "TMessageLabel.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

// Lays the text out at width, each line placed below the one before it; the total height.
qreal LayOut(QTextLayout &layout, int width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

QString WithLineSeparators(QString text) {
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

} // namespace

TMessageLabel::TMessageLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {
    // Messages hold file names and error texts: never read them as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

int TMessageLabel::TextHeight(const QString &text, const QFont &font, int width) {
    QTextLayout layout(WithLineSeparators(text), font);
    return int(std::ceil(LayOut(layout, width)));
}

int TMessageLabel::heightForWidth(int width) const {
    return TextHeight(text(), font(), width);
}

void TMessageLabel::paintEvent(QPaintEvent *) {
    QTextLayout layout(WithLineSeparators(text()), font());
    LayOut(layout, width());
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, QPointF(0, 0));
}
