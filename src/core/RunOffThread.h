// Running a long job beside the event loop, for a window that must not stand still.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QThread>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Runs job on a thread of its own and returns its result, or throws what it threw.
// Meanwhile the calling thread's event loop goes on without user input: windows paint,
// timers fire and screen readers are answered, while keys and clicks wait until the job
// is done, so that nothing the user does changes what the job works on. The job must not
// touch widgets.
template <class Job> auto RunOffThread(Job &&job) -> std::invoke_result_t<Job &> {
    using Result = std::invoke_result_t<Job &>;
    static_assert(!std::is_void_v<Result>, "the job returns what it achieved");
    std::optional<Result> result;
    std::exception_ptr failure;
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            result.emplace(job());
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    // Queued to this thread: a job that ends before the loop starts still ends it.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*result);
}
