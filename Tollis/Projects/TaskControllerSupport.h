#pragma once

#include <TaskResult.h>

#include <QFuture>
#include <QList>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <functional>
#include <utility>

namespace tollis::app::taskcontrollers {

// What the three task controllers share. Everything is taken by value, so
// nothing refers to a controller once it handed out its task; the work runs
// on the worker pool and the rest on the awaiting (main) thread.

// A read: the records of `data` when it holds a list of them, else none
// (a failed read and an empty store look alike to the caller).
template<typename Entity, typename Read>
QCoro::Task<QList<Entity>> readList(Read read)
{
    QFuture<QList<Entity>> running =
        QtConcurrent::run([read = std::move(read)] { return read().template dataAs<QList<Entity>>().value_or(QList<Entity>{}); });
    QList<Entity> records = co_await running;
    co_return records;
}

// A change: `call` on the pool, then `beforeReload` with its result, then
// `reload` awaited, whatever the call answered. Gives the call's result.
template<typename Application>
QCoro::Task<tasks::ResultEntity> change(Application application, std::function<tasks::ResultEntity(const Application &)> call,
                                        std::function<QCoro::Task<>()> reload,
                                        std::function<void(const tasks::ResultEntity &)> beforeReload = {})
{
    QFuture<tasks::ResultEntity> running =
        QtConcurrent::run([application = std::move(application), call = std::move(call)] { return call(application); });
    tasks::ResultEntity result = co_await running;
    if (beforeReload)
        beforeReload(result);
    if (reload) {
        QCoro::Task<> reloading = reload();
        co_await reloading;
    }
    co_return result;
}

// The same change for callers that drop its result.
inline QCoro::Task<> ignoringResult(QCoro::Task<tasks::ResultEntity> changing)
{
    co_await changing;
}

} // namespace tollis::app::taskcontrollers
