#pragma once
#include <QEventLoop>
#include <QThread>
#include <exception>
#include <optional>

namespace orv {

// Runs `work` on a thread of its own while this thread's event loop goes on,
// so windows repaint and answer during a long read; returns its result or
// throws what it threw. The work touches no widget and no database
// connection of this thread.
template <typename F> auto whileAnswering(F work) -> decltype(work()) {
    using Result = decltype(work());
    std::optional<Result> result;
    std::exception_ptr failure;
    QThread* thread = QThread::create([&] {
        try {
            result.emplace(work());
        } catch (...) {
            failure = std::current_exception();
        }
    });
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec();
    thread->wait();
    delete thread;
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*result);
}

} // namespace orv
