// The auto-lock: ends the program after a period without user activity. Activity is a key
// or a pointer button pressed, released or double-clicked anywhere in the watched window
// (its editors included), and whatever the window reports through Note; typing in a modal
// dialog, the wheel and a pointer resting on controls do not count. A timer looks every
// 10 seconds and signals once the period has passed.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>

#include <functional>

class QTimer;
class QWidget;

class TAutoLock : public QObject {
    Q_OBJECT
public:
    // Local wall-clock time; replaceable so that the auto-lock can be tested.
    using TClock = std::function<QDateTime()>;

    static constexpr qint64 PeriodMs = 5 * 60'000;

    // Watches window; nothing counts and nothing locks until Arm.
    TAutoLock(QWidget *window, TClock clock);

    // The end of a successful start-up: the idle period starts now.
    void Arm();
    // User activity the event filter cannot see.
    void Note();
    // For the end-to-end tests: a shorter period, checked every second. It can only
    // shorten: a longer period is ignored.
    void Shorten(int seconds);
    // The timer's look at the time; public so that tests can drive it.
    void tmrAutoLockTimer();
    void Stop();

signals:
    // The idle period has passed; the program must end without saving.
    void idleLimitReached();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *FWindow;
    TClock FClock;
    QTimer *tmrAutoLock;
    qint64 FPeriodMs = PeriodMs;
    bool FArmed = false;
    QDateTime FLastActivity;
    // Time on the monotonic clock since the last tick, which stops while the computer
    // sleeps but not while the window is busy.
    QElapsedTimer FSinceTick;
};
