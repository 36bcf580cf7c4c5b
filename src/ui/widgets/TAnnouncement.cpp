// A message for a screen reader; see TAnnouncement.h.
#include "TAnnouncement.h"

#include <QAccessible>

TAnnouncement::TAnnouncement(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Never drawn: the message is for the screen reader alone.
    hide();
}

void TAnnouncement::Announce(const QString &message) {
    setAccessibleName(message);
    QAccessibleEvent appeared(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&appeared);
}
