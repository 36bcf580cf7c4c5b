// The guard on what a screen reader hears of secret fields; see AccessibleSecrets.h.
#include "AccessibleSecrets.h"

#include "TSecretCellEditor.h"

#include <QAccessible>

// A line edit counts as secret whenever its echo mode is anything but Normal, which covers
// password, no-echo and echo-on-edit fields. The secret cell editor counts whatever its echo mode.
bool IsSecretField(const QObject *object) {
    if (qobject_cast<const TSecretCellEditor *>(object))
        return true;
    const auto *field = qobject_cast<const QLineEdit *>(object);
    return field && field->echoMode() != QLineEdit::Normal;
}

// Events about any other object pass. For a secret field only the listed types pass, and every
// other type, text insertion and caret moves included, is dropped.
bool MayAnnounce(const QAccessibleEvent &event) {
    if (!IsSecretField(event.object()))
        return true;
    switch (event.type()) {
    case QAccessible::Focus:
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
    case QAccessible::StateChanged:
    case QAccessible::ObjectCreated:
    case QAccessible::ObjectDestroyed:
    case QAccessible::ObjectShow:
    case QAccessible::ObjectHide:
    case QAccessible::LocationChanged:
        return true;
    default:
        return false;
    }
}
