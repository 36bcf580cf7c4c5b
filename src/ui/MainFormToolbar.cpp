// The toolbar's look: each speed button is covered by a back of its own, a pill with the
// button's icon and caption, lit while the pointer is over it; a click on the back runs
// the button's action.
#include "uMainForm.h"

#include "DrawIcon.h"
#include "OutlinedPanel.h"
#include "TCanvas.h"
#include "TPaintBox.h"
#include "TPanel.h"
#include "TSpeedButton.h"
#include "uTheme.h"

#include <QEvent>

namespace {

// The back overlaps its button by this much on every side.
constexpr int BackOverlap = 2;
constexpr int BackCorner = 50;
// An icon cell, then a gap, then the caption; the group is centred in the back.
constexpr int IconCell = 16;
constexpr int IconTextGap = 10;

} // namespace

void TMainForm::StyleToolbarButton(TSpeedButton *button) {
    button->SetFlat(true);
    button->SetTransparent(true);
    button->setFont(ThemeFont(ThemeFaceSemibold, 11));
    SetFontColor(button, ThemeText);
    button->setCursor(Qt::PointingHandCursor);
}

bool TMainForm::ToolbarButtonEvent(QObject *watched, QEvent *event) {
    auto *button = qobject_cast<TSpeedButton *>(watched);
    if (!button || !FToolbarBacks.contains(button))
        return false;
    if (event->type() == QEvent::Enter)
        ToolbarButtonMouseEnter(button);
    else if (event->type() == QEvent::Leave)
        ToolbarButtonMouseLeave();
    return false;
}

void TMainForm::SyncToolbarBack(TSpeedButton *button) {
    TPaintBox *back = FToolbarBacks.value(button);
    if (!back) {
        back = new TPaintBox(FSurface);
        back->setObjectName(button->objectName() + QStringLiteral("Back"));
        back->SetPaintHandler(
            [this, button](TPaintBox &box, TCanvas &canvas) { ToolbarBackPaint(box, canvas, button); });
        connect(back, &TPaintBox::mouseEntered, this, [this, button] { ToolbarButtonMouseEnter(button); });
        connect(back, &TPaintBox::mouseLeft, this, &TMainForm::ToolbarButtonMouseLeave);
        connect(back, &TPaintBox::clicked, this, [this, button] { ToolbarBackClick(button); });
        RouteMouseDown(back);
        back->setCursor(Qt::PointingHandCursor);
        FToolbarBacks.insert(button, back);
    }
    back->setVisible(!button->isHidden());
    if (button->isHidden())
        return;
    back->setGeometry(button->geometry().adjusted(-BackOverlap, -BackOverlap, BackOverlap, BackOverlap));
    back->setToolTip(FToolbarIconsOnly ? button->text().trimmed() : QString());
    back->update();
}

void TMainForm::ToolbarButtonMouseEnter(TSpeedButton *button) {
    FHotToolbarButton = button;
    if (TPaintBox *back = FToolbarBacks.value(button))
        back->update();
}

void TMainForm::ToolbarButtonMouseLeave() {
    TSpeedButton *previous = FHotToolbarButton;
    FHotToolbarButton = nullptr;
    if (TPaintBox *back = FToolbarBacks.value(previous))
        back->update();
}

void TMainForm::ToolbarBackClick(TSpeedButton *button) {
    button->click();
}

void TMainForm::ToolbarBackPaint(TPaintBox &box, TCanvas &canvas, TSpeedButton *button) {
    const int w = box.width();
    const int h = box.height();
    PaintOutlinedPanel(canvas, w, h, button == FHotToolbarButton ? ThemeAccent : ThemeControl, BackCorner);

    int kind = -1;
    if (button == btnSave)
        kind = ikSave;
    else if (button == btnDelete)
        kind = ikDelete;
    else if (button == btnChangeMaster)
        kind = ikKey;
    else if (button == btnLock)
        kind = ikLock;
    else if (button == btnAbout)
        kind = ikInfo;

    // Trailing blanks go; the leading ones count in the width and are drawn. A row too
    // narrow for its captions shows the icons alone.
    QString text = FToolbarIconsOnly ? QString() : button->text();
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    canvas.Font = button->font();
    canvas.FontColor = ThemeText;
    const int textWidth = text.isEmpty() ? 0 : canvas.TextWidth(text);
    const int group = textWidth > 0 ? textWidth + IconCell + IconTextGap : IconCell;
    const int x0 = (w - group) / 2;
    if (kind >= 0)
        DrawIcon(canvas, kind, x0 + IconCell / 2, h / 2, ThemeText);
    if (textWidth > 0)
        canvas.TextRect(QRect(QPoint(x0 + IconCell + IconTextGap, 0), QPoint(w - 1, h - 1)), text,
                        Qt::AlignLeft | Qt::AlignVCenter);
}

void TMainForm::ApplyToolbarFit(int captionPoints, bool iconsOnly) {
    FToolbarIconsOnly = iconsOnly;
    for (TSpeedButton *button : ToolbarButtonsRightToLeft()) {
        QFont font = button->font();
        font.setPointSize(captionPoints);
        button->setFont(font);
    }
}
