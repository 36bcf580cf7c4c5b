// Shared dialog building blocks; see DialogParts.h.
#include "DialogParts.h"

#include "AccessibleTree.h"
#include "TCanvas.h"
#include "TMessageLabel.h"
#include "TPanel.h"
#include "uTheme.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// The height of the first lines of text as it is laid out at width, with the line heights
// of every font its characters are drawn in (fallback fonts included).
int LinesHeight(const QString &text, const QFont &font, int width, bool wordWrap, int lines) {
    QString laidOut = text;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (int i = 0; i < lines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return int(std::ceil(height));
}

QFont MessageFont() {
    return ThemeFont(ThemeFace, 10);
}

// The message's height at the dialog's text width: the whole text, at least the designed
// band, at most what leaves the rest of the dialog on the screen.
int MessageTextHeight(const QString &text) {
    const int needed = TMessageLabel::TextHeight(text, MessageFont(), MessageTextBounds.width());
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int room =
        screen ? screen->availableGeometry().height() - (MessageClientHeight - MessageTextBounds.height()) : needed;
    return std::clamp(needed, MessageTextBounds.height(), std::max(MessageTextBounds.height(), room));
}

} // namespace

QLabel *CreateMessageText(QWidget *parent, const QString &text) {
    auto *label = new TMessageLabel(text, parent);
    label->setGeometry(MessageTextBounds.adjusted(0, 0, 0, MessageTextHeight(text) - MessageTextBounds.height()));
    label->setFont(MessageFont());
    SetFontColor(label, ThemeText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

int MessageExtraHeight(const QString &text) {
    return MessageTextHeight(text) - MessageTextBounds.height();
}

QLabel *CreateDialogLabel(QWidget *parent, const QRect &bounds, const QFont &font, const QColor &color,
                          const QString &text, bool wordWrap, int lines) {
    auto *label = new QLabel(parent);
    // The label grows where the font drawn is taller than the design assumed, so that no
    // glyph of the lines it shows is cut.
    const int fitted = LinesHeight(text, font, bounds.width(), wordWrap, lines);
    label->setGeometry(bounds.adjusted(0, 0, 0, std::max(0, fitted - bounds.height())));
    label->setFont(font);
    SetFontColor(label, color);
    // Captions and messages may hold file names or error texts: never read them as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(wordWrap);
    label->setText(text);
    return label;
}

TPanel *CreateSeparator(QWidget *parent, const QRect &bounds, const QColor &color) {
    auto *line = new TPanel(parent);
    LeaveOutOfAccessibleTree(line);
    line->setGeometry(bounds);
    line->SetBevelRaised(false);
    line->SetParentBackground(false);
    line->SetColor(color);
    return line;
}

TPaintBox *CreateClickableBox(QWidget *parent, const QRect &bounds) {
    auto *box = new TPaintBox(parent);
    box->setGeometry(bounds);
    box->setCursor(Qt::PointingHandCursor);
    // Reached by Tab, as a dialog's buttons are; a click leaves the focus where it was.
    box->setFocusPolicy(Qt::TabFocus);
    return box;
}

void SetDialogButtonPainter(TPaintBox *button, std::function<QString()> caption) {
    button->SetPaintHandler([caption = std::move(caption)](TPaintBox &box, TCanvas &canvas) {
        DrawDialogButton(canvas, box.size(), box.Hot(), caption(), box.hasFocus());
    });
}

TPaintBox *CreateDialogBorder(QWidget *parent) {
    auto *border = new TPaintBox(parent);
    border->setGeometry(parent->rect());
    border->setAttribute(Qt::WA_TransparentForMouseEvents);
    border->SetPaintHandler([](TPaintBox &box, TCanvas &canvas) { DrawDialogBorder(canvas, box.size()); });
    border->lower();
    return border;
}

void DrawDialogButton(TCanvas &canvas, QSize box, bool hot, const QString &text, bool focused) {
    canvas.Brush.Color = hot ? ThemeAccent : ThemeControl;
    canvas.Pen.Color = focused ? ThemeText : ThemeOutline;
    canvas.Pen.Width = 1;
    // At 43 pixels of height the 50 x 50 corners round the ends fully.
    canvas.RoundRect(0, 0, box.width(), box.height(), 50, 50);
    canvas.Font = ThemeFont(ThemeFaceSemibold, 11);
    canvas.FontColor = ThemeText;
    canvas.TextRect(QRect(QPoint(0, 0), box), text, Qt::AlignCenter);
}

void DrawCloseBox(TCanvas &canvas, QSize box, bool hot, bool focused) {
    canvas.Brush.Color = hot ? ThemeAccent : ThemePanel;
    canvas.FillRect(0, 0, box.width(), box.height());
    if (focused) {
        canvas.Pen.Color = ThemeText;
        canvas.Pen.Width = 1;
        canvas.Brush.Clear = true;
        canvas.Rectangle(0, 0, box.width(), box.height());
        canvas.Brush.Clear = false;
    }
    canvas.Pen.Color = ThemeMutedText;
    canvas.Pen.Width = 1;
    const int cx = box.width() / 2;
    const int cy = box.height() / 2;
    canvas.Line(cx - 5, cy - 4, cx + 5, cy + 5);
    canvas.Line(cx + 5, cy - 4, cx - 5, cy + 5);
}

void DrawDialogBorder(TCanvas &canvas, QSize client) {
    canvas.Brush.Clear = true;
    canvas.Pen.Color = ThemeAccent;
    canvas.Pen.Width = 1;
    canvas.Rectangle(0, 0, client.width(), client.height());
}
