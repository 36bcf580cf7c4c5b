// The drop-downs for a screen reader; see AccessiblePopupList.h.
#include "AccessiblePopupList.h"

#include "TLanguageSelector.h"
#include "TPopupList.h"

TAccessiblePopupList::TAccessiblePopupList(TPopupList *popup) : QAccessibleWidget(popup, QAccessible::PopupMenu) {}

// The item interfaces were registered with Qt's cache by child(), so they are deleted here by id
// and do not outlive the list.
TAccessiblePopupList::~TAccessiblePopupList() {
    for (const QAccessible::Id id : std::as_const(FItemIds))
        QAccessible::deleteAccessibleInterface(id);
}

// The cast holds because the constructor takes only a TPopupList.
TPopupList *TAccessiblePopupList::Popup() const {
    return static_cast<TPopupList *>(widget());
}

// A drop-down with an owner reports that owner as its parent, so a screen reader finds it under
// the control that opened it and not under its own top-level window.
QAccessibleInterface *TAccessiblePopupList::parent() const {
    if (QWidget *owner = Popup()->AccessibleOwner())
        return QAccessible::queryAccessibleInterface(owner);
    return QAccessibleWidget::parent();
}

int TAccessiblePopupList::childCount() const {
    return int(Popup()->Items().size());
}

// Item interfaces are made on first use and remade all together whenever the count differs from
// the ids held. For example, a list that grows from 3 items to 5 drops the three interfaces and
// registers five new ones, and the ids handed out earlier stop resolving. An unchanged count keeps
// the old interfaces, which read their item by index and so follow changed captions. An index out
// of range gives nullptr.
QAccessibleInterface *TAccessiblePopupList::child(int index) const {
    const int count = childCount();
    if (FItemIds.size() != count) {
        for (const QAccessible::Id id : std::as_const(FItemIds))
            QAccessible::deleteAccessibleInterface(id);
        FItemIds.clear();
        for (int item = 0; item < count; ++item)
            FItemIds << QAccessible::registerAccessibleInterface(new TAccessiblePopupItem(Popup(), item));
    }
    return index >= 0 && index < count ? QAccessible::accessibleInterface(FItemIds.at(index)) : nullptr;
}

// This searches only the interfaces already made: before child() has run, every lookup gives -1.
int TAccessiblePopupList::indexOfChild(const QAccessibleInterface *child) const {
    for (int index = 0; index < FItemIds.size(); ++index)
        if (QAccessible::accessibleInterface(FItemIds.at(index)) == child)
            return index;
    return -1;
}

// The lit item is the focus child only while the list holds the keyboard focus. A highlight
// outside the items gives nullptr through child()'s range check.
QAccessibleInterface *TAccessiblePopupList::focusChild() const {
    return Popup()->hasFocus() ? child(Popup()->Highlighted()) : nullptr;
}

TAccessiblePopupItem::TAccessiblePopupItem(TPopupList *popup, int index) : FPopup(popup), FIndex(index) {}

// Only the action interface is offered, so a screen reader can press an item. Any other interface
// type gives nullptr.
void *TAccessiblePopupItem::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
}

// An item turns invalid when its list is destroyed (the QPointer becomes null) or when the items
// shrink below its index. FIndex is never negative, since child() makes items from 0 upwards.
bool TAccessiblePopupItem::isValid() const {
    return FPopup && FIndex < FPopup->Items().size();
}

QAccessibleInterface *TAccessiblePopupItem::parent() const {
    return FPopup ? QAccessible::queryAccessibleInterface(FPopup) : nullptr;
}

// Only the name is given. An item with an empty spoken name is read by its caption.
QString TAccessiblePopupItem::text(QAccessible::Text kind) const {
    if (kind != QAccessible::Name || !isValid())
        return {};
    const TMenuItem &item = FPopup->Items().at(FIndex);
    return item.SpokenName.isEmpty() ? item.Caption : item.SpokenName;
}

// Items have a screen rectangle only while the list is open. A closed list's items give an empty
// one and are marked invisible in state().
QRect TAccessiblePopupItem::rect() const {
    return isValid() && FPopup->IsOpen() ? FPopup->ItemScreenRect(FIndex) : QRect();
}

QAccessible::State TAccessiblePopupItem::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.disabled = !FPopup->Items().at(FIndex).Enabled;
    state.invisible = !FPopup->IsOpen();
    state.focusable = true;
    state.selectable = true;
    // The lit item counts as selected, and as focused only while the list has the focus, which
    // matches focusChild().
    state.selected = FPopup->Highlighted() == FIndex;
    state.focused = state.selected && FPopup->hasFocus();
    return state;
}

// A disabled or invalid item lists no action.
QStringList TAccessiblePopupItem::actionNames() const {
    if (!isValid() || !FPopup->Items().at(FIndex).Enabled)
        return {};
    return {pressAction()};
}

void TAccessiblePopupItem::doAction(const QString &actionName) {
    if (actionName == pressAction() && isValid())
        FPopup->Activate(FIndex);
}

TAccessibleLanguageSelector::TAccessibleLanguageSelector(TLanguageSelector *selector)
    : QAccessibleWidget(selector, QAccessible::ComboBox) {}

TLanguageSelector *TAccessibleLanguageSelector::Selector() const {
    return static_cast<TLanguageSelector *>(widget());
}

// The selector's label serves as its name.
QString TAccessibleLanguageSelector::text(QAccessible::Text kind) const {
    switch (kind) {
    case QAccessible::Name:
        return Selector()->Label();
    // The box shows the code; a screen reader, which speaks a focused box's description
    // after its name, says the language's own name instead.
    case QAccessible::Value:
    case QAccessible::Description:
        return Selector()->CurrentLanguageName();
    default:
        return QAccessibleWidget::text(kind);
    }
}

// Expanded and collapsed are set as opposites from the menu's open state; expandable and hasPopup
// are set every time.
QAccessible::State TAccessibleLanguageSelector::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = Selector()->MenuOpen();
    state.collapsed = !Selector()->MenuOpen();
    state.hasPopup = true;
    return state;
}

// The drop-down menu is the only child, at index 0, which matches the fixed childCount of 1.
QAccessibleInterface *TAccessibleLanguageSelector::child(int index) const {
    return index == 0 ? QAccessible::queryAccessibleInterface(Selector()->Menu()) : nullptr;
}

int TAccessibleLanguageSelector::indexOfChild(const QAccessibleInterface *child) const {
    return child && child->object() == Selector()->Menu() ? 0 : -1;
}

// The show-menu and press actions both toggle the menu, so pressing an open selector closes it.
QStringList TAccessibleLanguageSelector::actionNames() const {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void TAccessibleLanguageSelector::doAction(const QString &actionName) {
    if (actionName == showMenuAction() || actionName == pressAction())
        Selector()->ToggleMenu();
    else
        QAccessibleWidget::doAction(actionName);
}
