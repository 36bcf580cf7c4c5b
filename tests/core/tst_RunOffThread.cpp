// A job run beside the event loop: its result or its failure comes back, and the calling
// thread's events go on while it runs.
#include "RunOffThread.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTest>
#include <QTimer>

#include <stdexcept>

class tst_RunOffThread : public QObject {
    Q_OBJECT
private slots:
    void resultComesBack();
    void failureComesBack();
    void timersFireWhileTheJobRuns();
};

void tst_RunOffThread::resultComesBack() {
    const Qt::HANDLE caller = QThread::currentThreadId();
    Qt::HANDLE runner = caller;
    QCOMPARE(RunOffThread([&] {
                 runner = QThread::currentThreadId();
                 return 42;
             }),
             42);
    QVERIFY2(runner != caller, "the job runs on a thread of its own");
}

void tst_RunOffThread::failureComesBack() {
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, RunOffThread([]() -> bool { throw std::runtime_error("disk"); }));
}

void tst_RunOffThread::timersFireWhileTheJobRuns() {
    // The job waits for a timer of the calling thread: without an event loop meanwhile it
    // would wait in vain.
    QSemaphore timerFired;
    QTimer::singleShot(0, [&] { timerFired.release(); });
    QVERIFY(RunOffThread([&] { return timerFired.tryAcquire(1, 10'000); }));
}

QTEST_GUILESS_MAIN(tst_RunOffThread)
#include "tst_RunOffThread.moc"
