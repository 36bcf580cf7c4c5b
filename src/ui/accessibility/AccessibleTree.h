// What a screen reader sees of the painted windows: the controls that mean something,
// never the drawing behind them. A paint box without an accessible name is drawing; any
// other widget can be left out of its parent's list (a drop-down its owner lists instead,
// the labels a combo box speaks for). Windows and panels list only the spoken children.
#pragma once

#include <QAccessibleWidget>

class QWidget;

void LeaveOutOfAccessibleTree(QWidget *widget);
[[nodiscard]] bool IsSpokenChild(const QWidget *widget);
[[nodiscard]] QList<QWidget *> SpokenChildren(const QWidget *parent);

class TAccessibleContainer : public QAccessibleWidget {
public:
    TAccessibleContainer(QWidget *widget, QAccessible::Role role);

    [[nodiscard]] int childCount() const override;
    [[nodiscard]] QAccessibleInterface *child(int index) const override;
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *child) const override;
};
