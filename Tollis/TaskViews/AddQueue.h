#pragma once

#include "PendingAction.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

namespace tollis::app {

// Runs a screen's adds one after another, in the order they were asked for.
// An add row stays open while its add runs, so names typed quickly overlap;
// run side by side on the worker pool they would reach the store, and show,
// in whatever order they finished. Each add's action is finished when that
// add (and the reload it causes) has ended.
class AddQueue
{
public:
    AddQueue() = default;
    ~AddQueue() { *m_alive = false; }
    AddQueue(const AddQueue &) = delete;
    AddQueue &operator=(const AddQueue &) = delete;

    // Queues `add`; it starts once every add asked before it has ended.
    void enqueue(std::function<QCoro::Task<>()> add, PendingAction *action);

private:
    struct Entry
    {
        std::function<QCoro::Task<>()> add;
        QPointer<PendingAction> action;
    };

    QCoro::Task<> drain();

    QList<Entry> m_entries;
    bool m_draining = false;
    // Lets a drain that outlives its queue stop.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace tollis::app
