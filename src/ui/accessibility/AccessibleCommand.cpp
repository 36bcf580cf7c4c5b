// The painted buttons for a screen reader; see AccessibleCommand.h.
#include "AccessibleCommand.h"

#include <QWidget>

// Both callables are kept rather than their results. The shortcut is therefore asked anew on every
// query and follows the button's current hint, and an empty source gives an empty sequence.
TAccessibleCommand::TAccessibleCommand(QWidget *widget, std::function<void()> press, TShortcutSource shortcut)
    : QAccessibleWidget(widget, QAccessible::Button), FPress(std::move(press)), FShortcut(std::move(shortcut)) {}

QKeySequence TAccessibleCommand::Shortcut() const {
    return FShortcut ? FShortcut() : QKeySequence();
}

// Everything turns on this: without an accessible name the control is a Graphic, lists no actions
// and ignores a press.
bool TAccessibleCommand::Named() const {
    return !widget()->accessibleName().isEmpty();
}

QAccessible::Role TAccessibleCommand::role() const {
    return Named() ? QAccessible::Button : QAccessible::Graphic;
}

QString TAccessibleCommand::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Accelerator)
        return Shortcut().toString(QKeySequence::NativeText);
    return QAccessibleWidget::text(kind);
}

QStringList TAccessibleCommand::actionNames() const {
    if (!Named())
        return {};
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

// A press on an unnamed or disabled control falls through to QAccessibleWidget's own handling
// instead of calling FPress.
void TAccessibleCommand::doAction(const QString &actionName) {
    if (actionName == pressAction() && Named() && widget()->isEnabled())
        FPress();
    else
        QAccessibleWidget::doAction(actionName);
}

// The binding is the same native-text string that the Accelerator text gives, and it is offered
// for the press action only when a shortcut exists.
QStringList TAccessibleCommand::keyBindingsForAction(const QString &actionName) const {
    if (actionName == pressAction() && !Shortcut().isEmpty())
        return {text(QAccessible::Accelerator)};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}
