// The drop-down of owner-drawn items; see TPopupList.h.
#include "TPopupList.h"

#include "OutlinedPanel.h"
#include "TCanvas.h"
#include "TOwnerDrawList.h"
#include "uTheme.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

// Item texts keep this far from the list's left and right edges.
constexpr int ItemTextInset = 14;

} // namespace

// The panel is this paint box, and the list is its sibling under the same parent. That is why
// Place positions both in the parent's coordinates and KeepOnTop raises both. Both stay hidden
// until Open.
TPopupList::TPopupList(QWidget *parent, const QString &backName, const QString &listName, int corner, int itemPoints)
    : TPaintBox(parent), FList(new TOwnerDrawList(parent)), FCorner(corner), FItemPoints(itemPoints) {
    setObjectName(backName);
    SetPaintHandler([this](TPaintBox &box, TCanvas &canvas) {
        PaintOutlinedPanel(canvas, box.width(), box.height(), ThemeControl, FCorner);
    });
    FList->setObjectName(listName);
    FList->SetItemHeight(ItemHeight);
    QPalette listPalette = FList->palette();
    listPalette.setColor(QPalette::Window, ThemeBackground);
    FList->setPalette(listPalette);
    FList->setFont(ThemeFont(ThemeFace, FItemPoints));
    FList->SetDrawItemHandler([this](TCanvas &canvas, int index, const QRect &rect) { DrawItem(canvas, index, rect); });
    // Hovering moves the highlight to the item under the pointer; leaving the list closes the
    // whole drop-down.
    connect(FList, &TOwnerDrawList::mouseMoved, this,
            [this](QPoint point) { FList->SetItemIndex(FList->IndexAt(point)); });
    connect(FList, &TOwnerDrawList::mouseLeft, this, &TPopupList::Close);
    connect(FList, &TOwnerDrawList::clicked, this, &TPopupList::ListClicked);
    hide();
    FList->hide();
}

void TPopupList::SetItems(const QList<TMenuItem> &items) {
    FItems = items;
    QStringList captions;
    for (const TMenuItem &item : items)
        captions << item.Caption;
    FList->SetItems(captions);
}

void TPopupList::Place(QPoint topLeft, int width) {
    // The back is as tall as its items plus Padding above and below, and the list sits inside it.
    const int listHeight = int(FItems.size()) * ItemHeight;
    setGeometry(topLeft.x(), topLeft.y(), width, listHeight + 2 * Padding);
    FList->setGeometry(geometry().adjusted(Border, Padding, -Border, -Padding));
}

void TPopupList::Open(int highlighted) {
    FList->SetItemIndex(highlighted);
    show();
    FList->show();
    KeepOnTop();
}

void TPopupList::KeepOnTop() {
    if (!IsOpen())
        return;
    // The back is raised before the list, so the list stays in front of its own panel.
    raise();
    FList->raise();
}

void TPopupList::Close() {
    hide();
    FList->hide();
}

bool TPopupList::Covers(QPoint point) const {
    return geometry().contains(point) || FList->geometry().contains(point);
}

void TPopupList::PointerMovedTo(QPoint point) {
    // A negative FCloseReach turns this off. Otherwise, leaving the panel by more than the reach
    // closes it. For example, with a reach of 20 and a panel ending at x = 320, a pointer at x =
    // 341 closes it.
    if (IsOpen() && FCloseReach >= 0 &&
        !geometry().adjusted(-FCloseReach, -FCloseReach, FCloseReach, FCloseReach).contains(point))
        Close();
}

void TPopupList::DrawItem(TCanvas &canvas, int index, const QRect &rect) const {
    canvas.Brush.Color = index == FList->ItemIndex() ? ThemeSelection : ThemeControl;
    canvas.FillRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
    // Any index past FItems is drawn as disabled.
    const bool enabled = index < FItems.size() && FItems.at(index).Enabled;
    canvas.Font = ThemeFont(ThemeFace, FItemPoints);
    canvas.FontColor = enabled ? ThemeText : ThemeDisabledText;
    const QRect textBox = rect.adjusted(ItemTextInset, 0, -ItemTextInset, 0);
    // Long captions end in an ellipsis. The width is floored at 0 for rows narrower than the two
    // insets.
    const QString shown =
        QFontMetrics(canvas.Font).elidedText(FList->Items().value(index), Qt::ElideRight, std::max(0, textBox.width()));
    canvas.TextRect(textBox, shown, Qt::AlignLeft | Qt::AlignVCenter);
}

void TPopupList::ListClicked() {
    const int index = FList->ItemIndex();
    // Copied: the command may refill the items.
    const TMenuItem chosen = index >= 0 && index < FItems.size() ? FItems.at(index) : TMenuItem{{}, false, {}};
    // A click on a disabled item does nothing, but it still closes the drop-down.
    if (chosen.Enabled)
        chosen.Click();
    Close();
}
