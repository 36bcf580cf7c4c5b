// Shared dialog building blocks; see DialogParts.h.
#include "DialogParts.h"

#include "TPanel.h"
#include "uAppDialog.h"
#include "uTheme.h"

#include <QLabel>

QLabel *CreateDialogLabel(QWidget *parent, const QRect &bounds, const QFont &font, const QColor &color,
                          const QString &text, bool wordWrap) {
    // The label belongs to parent through Qt's ownership; the returned pointer is for the caller
    // to adjust it later.
    auto *label = new QLabel(parent);
    label->setGeometry(bounds);
    label->setFont(font);
    SetFontColor(label, color);
    // Captions and messages may hold file names or error texts: never read them as markup.
    label->setTextFormat(Qt::PlainText);
    // Top-left alignment with word wrap off keeps one line that is cut at the right edge of
    // bounds.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(wordWrap);
    label->setText(text);
    return label;
}

TPanel *CreateSeparator(QWidget *parent, const QRect &bounds, const QColor &color) {
    auto *line = new TPanel(parent);
    line->setGeometry(bounds);
    // Without bevel and without the parent's background, the panel shows only its own colour, so
    // bounds one pixel high draw a flat line.
    line->SetBevelRaised(false);
    line->SetParentBackground(false);
    line->SetColor(color);
    return line;
}

TPaintBox *CreateClickableBox(QWidget *parent, const QRect &bounds) {
    auto *box = new TPaintBox(parent);
    box->setGeometry(bounds);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

TPaintBox *CreateDialogBorder(QWidget *parent) {
    auto *border = new TPaintBox(parent);
    // The border takes the parent's rect once, here; this call does not make it follow later
    // resizes of the parent.
    border->setGeometry(parent->rect());
    border->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The handler asks for box.size() at each paint, so the outline fits whatever size the box has
    // at that moment.
    border->SetPaintHandler([](TPaintBox &box, TCanvas &canvas) { DrawDialogBorder(canvas, box.size()); });
    // Lowering puts it under every sibling that already exists, so it never covers a control drawn
    // inside the outline.
    border->lower();
    return border;
}
