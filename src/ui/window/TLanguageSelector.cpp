// The language selector; see TLanguageSelector.h.
#include "TLanguageSelector.h"

#include "AccessibleTree.h"
#include "MainFormMetrics.h"
#include "OutlinedPanel.h"
#include "TCanvas.h"
#include "TOwnerDrawList.h"
#include "TPopupList.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

// The box's outline and its focus ring share the 50-pixel corner; the drop-down uses its own
// corner of 24.
constexpr int LanguageBackCorner = 50;
constexpr int LanguageMenuCorner = 24;
constexpr int LanguageItemPoints = 11;

QLabel *NewLabel(const QString &text, const QString &objectName, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    return label;
}

} // namespace

// The label, the hidden combo box, the two texts and the drop-down are children of surface, not of
// the selector, so all of them use the surface's coordinates. ApplyLanguage and Layout replace the
// label's text and the code's text.
TLanguageSelector::TLanguageSelector(QWidget *surface)
    : TPaintBox(surface), lblLanguage(NewLabel(QStringLiteral("Language"), QStringLiteral("lblLanguage"), surface)),
      cbLanguage(new QComboBox(surface)),
      FLanguageText(NewLabel(QStringLiteral("ru"), QStringLiteral("FLanguageText"), surface)),
      FLanguageArrow(NewLabel(QStringLiteral("v"), QStringLiteral("FLanguageArrow"), surface)),
      FLanguageMenu(new TPopupList(surface, QStringLiteral("FLanguageMenuBack"), QStringLiteral("FLanguageList"),
                                   LanguageMenuCorner, LanguageItemPoints)) {
    setObjectName(QStringLiteral("FLanguageBack"));
    // TabFocus: the box is reached with Tab, and a click does not give it the focus.
    setFocusPolicy(Qt::TabFocus);
    cbLanguage->setObjectName(QStringLiteral("cbLanguage"));
    // The box speaks for its label, texts and drop-down.
    for (QWidget *part : std::initializer_list<QWidget *>{lblLanguage, FLanguageText, FLanguageArrow, FLanguageMenu})
        LeaveOutOfAccessibleTree(part);
    FLanguageMenu->SetAccessibleOwner(this);
    // The code and the arrow lie on the painted box.
    FLanguageText->setAttribute(Qt::WA_TranslucentBackground);
    FLanguageArrow->setAttribute(Qt::WA_TranslucentBackground);
    // The ring is drawn only while the box has the focus; focusInEvent and focusOutEvent call
    // update so that the ring appears and disappears.
    SetPaintHandler([](TPaintBox &box, TCanvas &canvas) {
        PaintOutlinedPanel(canvas, box.width(), box.height(), ThemeControl, LanguageBackCorner);
        if (box.hasFocus())
            PaintFocusRing(canvas, box.width(), box.height(), LanguageBackCorner);
    });
    connect(this, &TPaintBox::clicked, this, &TLanguageSelector::ToggleMenu);
    // The code and the arrow lie over the box and would keep its clicks, so their releases are
    // caught here instead.
    FLanguageText->installEventFilter(this);
    FLanguageArrow->installEventFilter(this);
}

// The combo box and the drop-down are filled from the same list, so their indexes match. Each item
// captures the count of items added before it: for en and ru, the items call Choose(0) and
// Choose(1).
void TLanguageSelector::SetCodes(const QStringList &codes) {
    cbLanguage->clear();
    cbLanguage->addItems(codes);
    QList<TMenuItem> items;
    for (const QString &code : codes)
        items.append({code, true, [this, index = int(items.size())] { Choose(index); },
                      LookupTextIn(code, QStringLiteral("languageName"))});
    FLanguageMenu->SetItems(items);
}

QString TLanguageSelector::CurrentCode() const {
    return cbLanguage->currentText();
}

QString TLanguageSelector::CurrentLanguageName() const {
    const QString name = LookupTextIn(CurrentCode(), QStringLiteral("languageName"));
    // Falls back to the code itself when the code's catalog has no languageName.
    return name.isEmpty() ? CurrentCode() : name;
}

QString TLanguageSelector::Label() const {
    return lblLanguage->text();
}

void TLanguageSelector::SetCurrentIndex(int index) {
    cbLanguage->setCurrentIndex(index);
}

void TLanguageSelector::ApplyLook() {
    cbLanguage->setFont(ThemeFont(ThemeFace, 11));
    SetEditColor(cbLanguage, ThemePanel);
    SetFontColor(cbLanguage, ThemeText);
    lblLanguage->show();
    // The combo box only holds the codes and the chosen index; it is styled but never shown.
    cbLanguage->hide();
    SetFontColor(FLanguageText, ThemeText);
    FLanguageText->setFont(ThemeFont(ThemeFaceSemibold, 11));
    SetFontColor(FLanguageArrow, ThemeText);
    FLanguageArrow->setFont(ThemeFont(ThemeFaceSymbol, 13));
}

// The box and the drop-down take the label's text as their names, so both follow a change of
// language.
void TLanguageSelector::ApplyLanguage(const QString &code) {
    lblLanguage->setText(Translate(QStringLiteral("language")));
    lblLanguage->adjustSize();
    SetFontColor(lblLanguage, ThemeMutedText);
    FLanguageText->setText(code.toLower());
    setAccessibleName(Label());
    FLanguageMenu->setAccessibleName(Label());
    // Only for a listening screen reader: sending makes Qt build the box's interface.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent changed(this, CurrentLanguageName());
        QAccessible::updateAccessibility(&changed);
    }
}

// Every place is an offset from origin. The box, the code and the arrow are shown or hidden with
// the label. The raises run box, code, arrow, drop-down, label, so each piece ends up above the
// ones raised before it.
void TLanguageSelector::Layout(QPoint origin) {
    cbLanguage->hide();
    lblLanguage->move(origin + LanguageLabelOffset);
    const bool visible = !lblLanguage->isHidden();
    setGeometry(LanguageBoxBounds.translated(origin));
    setVisible(visible);
    raise();
    update();
    // The code's text is read back from the combo box, so a new choice shows here after the next
    // Layout.
    FLanguageText->setText(CurrentCode().toLower());
    FLanguageText->adjustSize();
    FLanguageText->move(origin + LanguageTextOffset);
    FLanguageText->setVisible(visible);
    FLanguageText->raise();
    FLanguageArrow->adjustSize();
    FLanguageArrow->move(origin + LanguageArrowOffset);
    FLanguageArrow->setVisible(visible);
    FLanguageArrow->raise();
    FLanguageMenu->Place(origin + QPoint(LanguageBoxBounds.left(), LanguageMenuTop), LanguageBoxBounds.width());
    FLanguageMenu->KeepOnTop();
    lblLanguage->raise();
}

// geometry() is already in the surface's coordinates because the surface is the parent; the
// drop-down counts only while it is open.
bool TLanguageSelector::Covers(QPoint point) const {
    return geometry().contains(point) || (FLanguageMenu->IsOpen() && FLanguageMenu->Covers(point));
}

bool TLanguageSelector::MenuOpen() const {
    return FLanguageMenu->IsOpen();
}

void TLanguageSelector::CloseMenu() {
    FLanguageMenu->Close();
}

QList<QWidget *> TLanguageSelector::Controls() const {
    // const_cast is needed because the list holds non-const pointers and this method is const.
    return {const_cast<TLanguageSelector *>(this), lblLanguage, FLanguageText, FLanguageArrow};
}

// Only a left-button release on the code or the arrow toggles the drop-down, and it is consumed
// there; every other event passes on.
bool TLanguageSelector::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
        (watched == FLanguageText || watched == FLanguageArrow)) {
        ToggleMenu();
        return true;
    }
    return false;
}

void TLanguageSelector::keyPressEvent(QKeyEvent *event) {
    // Alt+Down has no case of its own, since Key_Down also needs the modifier check, so it is
    // tested before the switch and handled in the default branch.
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_F4:
        ToggleMenu();
        return;
    default:
        if (altDown) {
            ToggleMenu();
            return;
        }
        // Any key that neither opens nor closes the drop-down goes on to TPaintBox's own handling.
        TPaintBox::keyPressEvent(event);
    }
}

void TLanguageSelector::focusInEvent(QFocusEvent *event) {
    TPaintBox::focusInEvent(event);
    update();
}

void TLanguageSelector::focusOutEvent(QFocusEvent *event) {
    TPaintBox::focusOutEvent(event);
    update();
}

void TLanguageSelector::ToggleMenu() {
    if (FLanguageMenu->IsOpen())
        FLanguageMenu->Close();
    else
        FLanguageMenu->Open(cbLanguage->currentIndex());
}

void TLanguageSelector::Choose(int index) {
    // The index is set before the signal, so a listener that reads CurrentCode gets the new code.
    cbLanguage->setCurrentIndex(index);
    emit languageChosen();
}
