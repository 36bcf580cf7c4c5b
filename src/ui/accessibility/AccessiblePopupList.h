// The drop-downs for a screen reader: a pop-up menu named by its accessible name, whose
// items carry their spoken names, their enabled state and the lit item as the focused
// one; the language selector as a combo box whose child is its drop-down.
#pragma once

#include "AccessibleLeaf.h"

#include <QAccessibleWidget>
#include <QList>
#include <QPointer>

class TLanguageSelector;
class TPopupList;

class TAccessiblePopupList : public QAccessibleWidget {
public:
    explicit TAccessiblePopupList(TPopupList *popup);
    ~TAccessiblePopupList() override;

    [[nodiscard]] QAccessibleInterface *parent() const override;
    [[nodiscard]] int childCount() const override;
    [[nodiscard]] QAccessibleInterface *child(int index) const override;
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *child) const override;
    [[nodiscard]] QAccessibleInterface *focusChild() const override;

private:
    [[nodiscard]] TPopupList *Popup() const;

    // One interface per item, remade when the number of items changes.
    mutable QList<QAccessible::Id> FItemIds;
};

class TAccessiblePopupItem : public TAccessibleLeaf, public QAccessibleActionInterface {
public:
    TAccessiblePopupItem(TPopupList *popup, int index);

    [[nodiscard]] void *interface_cast(QAccessible::InterfaceType type) override;
    [[nodiscard]] bool isValid() const override;
    [[nodiscard]] QAccessibleInterface *parent() const override;
    [[nodiscard]] QString text(QAccessible::Text kind) const override;
    [[nodiscard]] QRect rect() const override;
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::MenuItem; }
    [[nodiscard]] QAccessible::State state() const override;

    [[nodiscard]] QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    [[nodiscard]] QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<TPopupList> FPopup;
    int FIndex;
};

class TAccessibleLanguageSelector : public QAccessibleWidget {
public:
    explicit TAccessibleLanguageSelector(TLanguageSelector *selector);

    [[nodiscard]] QString text(QAccessible::Text kind) const override;
    [[nodiscard]] QAccessible::State state() const override;
    [[nodiscard]] int childCount() const override { return 1; }
    [[nodiscard]] QAccessibleInterface *child(int index) const override;
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *child) const override;
    [[nodiscard]] QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    [[nodiscard]] TLanguageSelector *Selector() const;
};
