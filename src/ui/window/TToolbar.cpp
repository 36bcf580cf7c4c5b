// The toolbar in the card's top row; see TToolbar.h.
#include "TToolbar.h"

#include "OutlinedPanel.h"
#include "TCanvas.h"
#include "TPaintBox.h"
#include "TSpeedButton.h"
#include "ToolbarLayout.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QEvent>
#include <QKeyEvent>
#include <QShortcut>

#include <algorithm>

namespace {

// The back overlaps its button by this much on every side.
constexpr int BackOverlap = 2;
// The corner passed to both the pill and its focus ring, so the ring follows the pill.
constexpr int BackCorner = 50;
// An icon cell, then a gap, then the caption; the group is centred in the back.
constexpr int IconCell = 16;
constexpr int IconTextGap = 10;

} // namespace

// Each item is made by NewItem; the button pointers are kept apart for the Delete chord, the
// clicked signals and Bottom.
TToolbar::TToolbar(QWidget *surface) : QObject(surface), FSurface(surface) {
    const TToolbarItem save =
        NewItem(QStringLiteral("btnSave"), QStringLiteral("Save"), ikSave, "save", QKeySequence(Qt::CTRL | Qt::Key_S));
    // A chord no stray key makes: Delete saves at once.
    const TToolbarItem remove = NewItem(QStringLiteral("btnDelete"), QStringLiteral("Delete"), ikDelete, "delete",
                                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete));
    const TToolbarItem changeMaster = NewItem(QStringLiteral("btnChangeMaster"), QStringLiteral("Change master"), ikKey,
                                              "changeMaster", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    const TToolbarItem lock =
        NewItem(QStringLiteral("btnLock"), QStringLiteral("Lock"), ikLock, "lock", QKeySequence(Qt::CTRL | Qt::Key_L));
    const TToolbarItem about =
        NewItem(QStringLiteral("btnAbout"), QStringLiteral("About"), ikInfo, "about", QKeySequence(Qt::Key_F1));
    // Stored right to left, as the row is laid out; ToolbarButtonBounds gets the captions in this
    // order, and its rectangle i goes to item i.
    FItems = {about, lock, changeMaster, remove, save};
    btnSave = save.FButton;
    btnDelete = remove.FButton;
    btnChangeMaster = changeMaster.FButton;
    btnLock = lock.FButton;
    btnAbout = about.FButton;
    connect(btnSave, &QAbstractButton::clicked, this, &TToolbar::saveClicked);
    connect(btnDelete, &QAbstractButton::clicked, this, &TToolbar::deleteClicked);
    connect(btnChangeMaster, &QAbstractButton::clicked, this, &TToolbar::changeMasterClicked);
    connect(btnLock, &QAbstractButton::clicked, this, &TToolbar::lockClicked);
    connect(btnAbout, &QAbstractButton::clicked, this, &TToolbar::aboutClicked);
}

TToolbar::TToolbarItem TToolbar::NewItem(const QString &objectName, const QString &caption, TIconKind icon,
                                         const char *captionKey, const QKeySequence &shortcut) {
    auto *button = new TSpeedButton(FSurface);
    button->setObjectName(objectName);
    button->setText(caption);
    button->SetShortcutHint(shortcut);
    button->installEventFilter(this);

    auto *back = new TPaintBox(FSurface);
    back->setObjectName(objectName + QStringLiteral("Back"));
    back->setCursor(Qt::PointingHandCursor);
    const TToolbarItem item{button, back, icon, captionKey, shortcut};
    // The handler keeps its own copy of item; its pointers and values do not change after this, so
    // the copy stays current.
    back->SetPaintHandler([this, item](TPaintBox &box, TCanvas &canvas) { BackPaint(box, canvas, item); });
    // The back lies over its button after Layout, so its own pointer events light it too; a click
    // on it clicks the button, emitting the same signal.
    connect(back, &TPaintBox::mouseEntered, this, [this, button] { SetHotButton(button); });
    connect(back, &TPaintBox::mouseLeft, this, [this] { SetHotButton(nullptr); });
    connect(back, &TPaintBox::clicked, button, &QAbstractButton::click);
    return item;
}

// Flat and transparent, the buttons leave their look to the backs painted over them; Save's button
// then takes the measuring font instead of the caption font, and Layout later sets each font's
// point size.
void TToolbar::ApplyLook() {
    for (const TToolbarItem &item : FItems) {
        TSpeedButton *button = item.FButton;
        button->SetFlat(true);
        button->SetTransparent(true);
        button->setFont(ThemeFont(ThemeFaceSemibold, ToolbarCaptionPoints));
        SetFontColor(button, ThemeText);
        button->setCursor(Qt::PointingHandCursor);
        button->show();
    }
    btnSave->setFont(ToolbarMeasureFont());
}

void TToolbar::ApplyLanguage() {
    for (const TToolbarItem &item : FItems) {
        const QString caption = Translate(QLatin1String(item.FCaptionKey));
        // The indent goes into the button text, where Layout measures it and BackPaint draws it;
        // the accessible name leaves it out and is trimmed.
        item.FButton->setText(ToolbarCaptionIndent + caption);
        item.FButton->setAccessibleName(caption.trimmed());
    }
}

void TToolbar::Layout(const QRect &card, int leftLimit) {
    QStringList captions;
    for (const TToolbarItem &item : FItems)
        captions << item.FButton->text();
    // The fit is worked out from the texts with their indents, and sets the captions' point size,
    // each button's place and whether only icons show.
    const TToolbarFit fit = ToolbarButtonBounds(card, captions, leftLimit);
    FIconsOnly = fit.FIconsOnly;
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        TSpeedButton *button = FItems.at(i).FButton;
        QFont font = button->font();
        font.setPointSize(fit.FCaptionPoints);
        button->setFont(font);
        if (qsizetype(i) < fit.FBounds.size())
            button->setGeometry(fit.FBounds.at(qsizetype(i)));
    }
    // Backs follow once every button is placed, since SyncBack copies the button geometry; raising
    // them last puts them over the buttons.
    for (const TToolbarItem &item : FItems)
        SyncBack(item);
    for (const TToolbarItem &item : FItems)
        item.FBack->raise();
}

void TToolbar::AddShortcuts(QWidget *window, std::function<bool()> deleteAllowed) {
    for (const TToolbarItem &item : FItems) {
        // Parented to window, the shortcut fires anywhere in it and clicks the button, so a key
        // and a click emit the same signal.
        auto *shortcut = new QShortcut(item.FShortcut, window);
        TSpeedButton *button = item.FButton;
        if (button == btnDelete)
            connect(shortcut, &QShortcut::activated, button, [button, deleteAllowed] {
                if (deleteAllowed())
                    button->click();
            });
        else
            connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    }
}

QList<QWidget *> TToolbar::ButtonsInRowOrder() const {
    QList<QWidget *> buttons;
    // FItems runs right to left, so walking it backwards gives left to right; hidden buttons are
    // left out, so the arrows never land on them.
    for (auto item = FItems.rbegin(); item != FItems.rend(); ++item)
        if (!item->FButton->isHidden())
            buttons << item->FButton;
    return buttons;
}

bool TToolbar::HasFocus() const {
    return std::any_of(FItems.begin(), FItems.end(), [](const TToolbarItem &item) { return item.FButton->hasFocus(); });
}

int TToolbar::Bottom() const {
    return btnSave->y() + btnSave->height();
}

QList<QWidget *> TToolbar::Controls() const {
    QList<QWidget *> controls;
    for (const TToolbarItem &item : FItems)
        controls << item.FButton << item.FBack;
    return controls;
}

bool TToolbar::eventFilter(QObject *watched, QEvent *event) {
    // NewItem installs this filter on toolbar buttons alone, so the cast holds; returning false
    // lets the button handle the event as well.
    auto *button = static_cast<TSpeedButton *>(watched);
    switch (event->type()) {
    case QEvent::Enter:
        SetHotButton(button);
        break;
    case QEvent::Leave:
        SetHotButton(nullptr);
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        UpdateBackOf(button);
        break;
    case QEvent::KeyPress:
        return ButtonKey(button, *static_cast<QKeyEvent *>(event));
    default:
        break;
    }
    return false;
}

bool TToolbar::ButtonKey(TSpeedButton *button, const QKeyEvent &event) {
    // Chords with Ctrl, Alt or Meta pass through untouched, so window shortcuts such as Ctrl+L
    // still fire from a focused button; Shift alone does not.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // The row wraps around, as a toolbar's arrows do.
        const QList<QWidget *> buttons = ButtonsInRowOrder();
        const int step = event.key() == Qt::Key_Right ? 1 : -1;
        const int count = int(buttons.size());
        // Adding count keeps the sum from going negative before the modulo: with five buttons and
        // the focus on the first, Left gives (0 - 1 + 5) % 5 = 4, the last.
        const int next = (int(buttons.indexOf(button)) + step + count) % count;
        buttons.at(next)->setFocus(Qt::TabFocusReason);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter clicks here; true keeps the key from going on.
        button->click();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // A push button would pass the focus on; the row keeps it.
        return true;
    default:
        // Space presses the button as on any push button.
        return false;
    }
}

void TToolbar::UpdateBackOf(const QObject *button) const {
    for (const TToolbarItem &item : FItems)
        if (item.FButton == button)
            item.FBack->update();
}

void TToolbar::SyncBack(const TToolbarItem &item) {
    const TSpeedButton *button = item.FButton;
    // A hidden button hides its back, which is then neither placed nor given a tooltip.
    item.FBack->setVisible(!button->isHidden());
    if (button->isHidden())
        return;
    // A button at (10, 5), 100 by 40, gets a back at (8, 3), 104 by 44.
    item.FBack->setGeometry(button->geometry().adjusted(-BackOverlap, -BackOverlap, BackOverlap, BackOverlap));
    // The tooltip names the trimmed caption and the shortcut in the platform's notation, such as
    // "Save (Ctrl+S)".
    item.FBack->setToolTip(
        QStringLiteral("%1 (%2)").arg(button->text().trimmed(), item.FShortcut.toString(QKeySequence::NativeText)));
    item.FBack->update();
}

void TToolbar::SetHotButton(TSpeedButton *button) {
    TSpeedButton *previous = FHotButton;
    FHotButton = button;
    for (const TToolbarItem &item : FItems)
        if (item.FButton == previous || item.FButton == button)
            item.FBack->update();
}

void TToolbar::BackPaint(TPaintBox &box, TCanvas &canvas, const TToolbarItem &item) const {
    const int w = box.width();
    const int h = box.height();
    PaintOutlinedPanel(canvas, w, h, item.FButton == FHotButton ? ThemeAccent : ThemeControl, BackCorner);
    if (item.FButton->hasFocus())
        PaintFocusRing(canvas, w, h, BackCorner);

    // Trailing blanks go; the leading ones count in the width and are drawn. A row too
    // narrow for its captions shows the icons alone.
    QString text = FIconsOnly ? QString() : item.FButton->text();
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    canvas.Font = item.FButton->font();
    canvas.FontColor = ThemeText;
    const int textWidth = text.isEmpty() ? 0 : canvas.TextWidth(text);
    // With a 40-pixel caption the group is 40 + 16 + 10 = 66 wide and, in a back 104 wide, starts
    // at x0 = 19; with icons only it is 16 wide and starts at 44.
    const int group = textWidth > 0 ? textWidth + IconCell + IconTextGap : IconCell;
    const int x0 = (w - group) / 2;
    DrawIcon(canvas, item.FIcon, x0 + IconCell / 2, h / 2, ThemeText);
    if (textWidth > 0)
        canvas.TextRect(QRect(QPoint(x0 + IconCell + IconTextGap, 0), QPoint(w - 1, h - 1)), text,
                        Qt::AlignLeft | Qt::AlignVCenter);
}
