// A painted button for a screen reader: a push button named by its accessible name, with
// the press action and, when it has one, its keyboard shortcut. Without a name it is a
// picture, and not spoken at all (see AccessibleTree.h).
#pragma once

#include <QAccessibleWidget>
#include <QKeySequence>

#include <functional>

class TAccessibleCommand : public QAccessibleWidget {
public:
    using TShortcutSource = std::function<QKeySequence()>;

    TAccessibleCommand(QWidget *widget, std::function<void()> press, TShortcutSource shortcut = {});

    [[nodiscard]] QAccessible::Role role() const override;
    [[nodiscard]] QString text(QAccessible::Text kind) const override;
    [[nodiscard]] QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    [[nodiscard]] QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    [[nodiscard]] bool Named() const;
    [[nodiscard]] QKeySequence Shortcut() const;

    std::function<void()> FPress;
    TShortcutSource FShortcut;
};
