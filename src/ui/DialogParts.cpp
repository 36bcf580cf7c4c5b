// Shared dialog building blocks; see DialogParts.h.
#include "DialogParts.h"

#include "TPaintBox.h"
#include "TPanel.h"
#include "uAppDialog.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QLabel>

namespace {
TPaintBox *CreateHotBox(QWidget *parent, const QRect &bounds, bool &hot) {
    auto *box = new TPaintBox(parent);
    box->setGeometry(bounds);
    box->setCursor(Qt::PointingHandCursor);
    hot = false;
    QObject::connect(box, &TPaintBox::MouseEntered, box, [box, &hot] {
        hot = true;
        box->update();
    });
    QObject::connect(box, &TPaintBox::MouseLeft, box, [box, &hot] {
        hot = false;
        box->update();
    });
    return box;
}
} // namespace

QLabel *CreateDialogLabel(QWidget *parent, const QRect &bounds, const QFont &font, const QColor &color,
                          const QString &text, bool wordWrap) {
    auto *label = new QLabel(parent);
    label->setGeometry(bounds);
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
    line->setGeometry(bounds);
    line->SetBevelRaised(false);
    line->SetParentBackground(false);
    line->SetColor(color);
    return line;
}

TPaintBox *CreateDialogButton(QWidget *parent, const QRect &bounds, const QString &textKey, bool &hot) {
    TPaintBox *button = CreateHotBox(parent, bounds, hot);
    button->SetPaintHandler([&hot, textKey](TPaintBox &box, TCanvas &canvas) {
        DrawDialogButton(canvas, box.size(), hot, Translate(textKey));
    });
    return button;
}

TPaintBox *CreateCloseBox(QWidget *parent, const QRect &bounds, bool &hot) {
    TPaintBox *closeBox = CreateHotBox(parent, bounds, hot);
    closeBox->SetPaintHandler([&hot](TPaintBox &box, TCanvas &canvas) { DrawCloseBox(canvas, box.size(), hot); });
    return closeBox;
}

TPaintBox *CreateDialogBorder(QWidget *parent) {
    auto *border = new TPaintBox(parent);
    border->setGeometry(parent->rect());
    border->setAttribute(Qt::WA_TransparentForMouseEvents);
    border->SetPaintHandler([](TPaintBox &box, TCanvas &canvas) { DrawDialogBorder(canvas, box.size()); });
    border->lower();
    return border;
}
