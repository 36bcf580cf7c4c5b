// Helpers for driving windows from widget tests; see DialogTestSupport.h.
#include "DialogTestSupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {
// Waits for the modal dialog through the event loop, a bounded number of turns.
void ArmModalAction(std::shared_ptr<TModalProbe> probe, std::function<void(QWidget *)> action, int turnsLeft) {
    QTimer::singleShot(0, [probe, action, turnsLeft] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            if (turnsLeft > 0)
                ArmModalAction(probe, action, turnsLeft - 1);
            return;
        }
        probe->Seen = true;
        action(modal);
        QTimer::singleShot(0, [probe, dialog = QPointer<QWidget>(modal)] {
            if (dialog && dialog->isVisible()) {
                probe->LeftOpen = true;
                dialog->close();
            }
        });
    });
}

QWidget *NamedChild(QWidget *window, const char *objectName) {
    auto *child = window->findChild<QWidget *>(QString::fromLatin1(objectName));
    Q_ASSERT(child);
    return child;
}
} // namespace

std::shared_ptr<TModalProbe> AnswerNextModal(std::function<void(QWidget *modal)> action) {
    auto probe = std::make_shared<TModalProbe>();
    ArmModalAction(probe, std::move(action), 1000);
    return probe;
}

void DragFrom(QWidget *window, QPoint from, QPoint delta, Qt::MouseButton button) {
    QWidget *target = window->childAt(from);
    if (!target)
        target = window;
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
