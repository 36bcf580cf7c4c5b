// A part of a painted control that a screen reader reads as an object of its own but that
// is no widget (a table cell, a menu item): no children, no object behind it, texts that
// cannot be set, and the window of the control it belongs to.
#pragma once

#include <QAccessible>

class TAccessibleLeaf : public QAccessibleInterface {
public:
    [[nodiscard]] QObject *object() const override { return nullptr; }
    [[nodiscard]] QWindow *window() const override {
        const QAccessibleInterface *owner = parent();
        return owner ? owner->window() : nullptr;
    }
    [[nodiscard]] QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface *child(int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}
};
