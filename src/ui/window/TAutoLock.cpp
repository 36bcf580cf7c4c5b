// The auto-lock; see TAutoLock.h.
#include "TAutoLock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace {

// How often the auto-lock looks at the time since the last activity.
constexpr int CheckMs = 10'000;
constexpr int ShortenedCheckMs = 1'000;
// A tick this late means the window's thread was busy and could take no input.
constexpr int LateTicks = 3;

} // namespace

TAutoLock::TAutoLock(QWidget *window, TClock clock)
    : QObject(window), FWindow(window), FClock(clock ? std::move(clock) : TClock(&QDateTime::currentDateTime)) {
    tmrAutoLock = new QTimer(this);
    tmrAutoLock->setInterval(CheckMs);
    connect(tmrAutoLock, &QTimer::timeout, this, &TAutoLock::tmrAutoLockTimer);
}

void TAutoLock::Arm() {
    FArmed = true;
    Note();
    // Installed last, so that it sees every event before the window's own filter may use
    // it up.
    qApp->installEventFilter(this);
    FSinceTick.start();
    tmrAutoLock->start();
}

void TAutoLock::Note() {
    FLastActivity = FClock();
}

void TAutoLock::Shorten(int seconds) {
    if (seconds <= 0 || seconds * 1000LL >= FPeriodMs)
        return;
    FPeriodMs = seconds * 1000LL;
    tmrAutoLock->setInterval(ShortenedCheckMs);
}

void TAutoLock::Stop() {
    FArmed = false;
    tmrAutoLock->stop();
    qApp->removeEventFilter(this);
}

void TAutoLock::tmrAutoLockTimer() {
    if (!FArmed)
        return;
    // A long operation held the thread: the user could not act meanwhile, so that time is
    // not idle, and an edit made before it is not lost to the tick that was waiting.
    if (FSinceTick.restart() > LateTicks * qint64(tmrAutoLock->interval()))
        Note();
    // Either way round: a clock set back by the period or more locks too, as a clock set
    // forward does, rather than leave the vault open for however long it went back.
    if (std::llabs(FLastActivity.msecsTo(FClock())) >= FPeriodMs)
        emit idleLimitReached();
}

bool TAutoLock::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        // Inside the window only: typing in a dialog is no activity.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == FWindow)
            Note();
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
