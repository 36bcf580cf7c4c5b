// Helpers for driving windows from widget tests; see DialogTestSupport.h.
#include "DialogTestSupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <QWidget>

namespace {
// Searches every descendant of window, not just direct children; Q_ASSERT only checks in debug
// builds, so in release an unknown name returns null to the caller.
QWidget *NamedChild(QWidget *window, const char *objectName) {
    auto *child = window->findChild<QWidget *>(QString::fromLatin1(objectName));
    Q_ASSERT(child);
    return child;
}
} // namespace

void TypeText(QWidget *target, const QString &text) {
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate with a unit after it goes out as one two-unit event: "a😀" is three
        // units sent as two events. A lone high surrogate at the end goes alone.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length;
    }
}

void DragFrom(QWidget *window, QPoint from, QPoint delta, Qt::MouseButton button) {
    // childAt picks the deepest child at the point, so the events reach the control a real press
    // would hit.
    QWidget *target = window->childAt(from);
    if (!target)
        target = window;
    // Converts window coordinates into the target's own, e.g. from (50,40) over a child at (30,20)
    // becomes (20,20).
    const QPoint local = target->mapFrom(window, from);
    QTest::mousePress(target, button, Qt::NoModifier, local);
    QTest::mouseMove(target, local + delta);
    QTest::mouseRelease(target, button, Qt::NoModifier, local + delta);
}

void ClickChild(QWidget *window, const char *objectName) {
    QTest::mouseClick(NamedChild(window, objectName), Qt::LeftButton);
}

void HoverChild(QWidget *window, const char *objectName) {
    QWidget *child = NamedChild(window, objectName);
    const QPointF inside(2, 2);
    QEnterEvent enter(inside, inside, child->mapToGlobal(inside));
    QApplication::sendEvent(child, &enter);
}

QImage Snapshot(QWidget *widget) {
    return widget->grab().toImage();
}
