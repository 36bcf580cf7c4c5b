// The spoken part of the widget tree; see AccessibleTree.h.
#include "AccessibleTree.h"

#include "TPaintBox.h"

#include <algorithm>
#include <utility>

namespace {

// The mark is a dynamic property on the widget itself, so there is no separate list to keep in
// step with widgets as they come and go.
const char *const LeftOutProperty = "keyhavenLeftOutOfAccessibleTree";

} // namespace

void LeaveOutOfAccessibleTree(QWidget *widget) {
    widget->setProperty(LeftOutProperty, true);
}

// Top-level windows are never listed as children, and neither are widgets hidden explicitly.
// isHidden is false for a child whose parent is simply not shown yet, so such a child still
// counts.
bool IsSpokenChild(const QWidget *widget) {
    if (widget->isWindow() || widget->isHidden() || widget->property(LeftOutProperty).toBool())
        return false;
    return !qobject_cast<const TPaintBox *>(widget) || !widget->accessibleName().isEmpty();
}

// The list is rebuilt on every call, so count, child and index agree with the widget tree of the
// moment. For example, a control at (x 200, y 10) comes after one at (x 40, y 10). Two controls at
// the same spot keep their child order, because the sort is stable.
QList<QWidget *> SpokenChildren(const QWidget *parent) {
    QList<QWidget *> spoken;
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && IsSpokenChild(widget))
            spoken << widget;
    }
    // In reading order, top to bottom and left to right, not in the stacking order that
    // raising a control changes.
    std::stable_sort(spoken.begin(), spoken.end(), [](const QWidget *a, const QWidget *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    return spoken;
}

TAccessibleContainer::TAccessibleContainer(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

int TAccessibleContainer::childCount() const {
    return int(SpokenChildren(widget()).size());
}

QAccessibleInterface *TAccessibleContainer::child(int index) const {
    const QList<QWidget *> children = SpokenChildren(widget());
    return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children.at(index)) : nullptr;
}

// An interface with no object behind it, such as a drop-down item, or one with a non-widget
// object, gets -1.
int TAccessibleContainer::indexOfChild(const QAccessibleInterface *child) const {
    if (!child || !child->object() || !child->object()->isWidgetType())
        return -1;
    return int(SpokenChildren(widget()).indexOf(static_cast<QWidget *>(child->object())));
}
