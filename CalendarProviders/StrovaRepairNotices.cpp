#include "StrovaRepairNotices.h"

#include <mutex>

namespace tollis::calendarproviders {

namespace {

// Enough for every store of the application to report once.
constexpr qsizetype maxKept = 16;

struct Sink
{
    std::mutex mutex;
    StrovaRepairNotices::Listener listener;
    QList<StrovaRepairNotice> kept;
};

// Never destroyed: a worker may still post while the process exits.
Sink &sink()
{
    static auto *instance = new Sink;
    return *instance;
}

} // namespace

void StrovaRepairNotices::setListener(Listener listener)
{
    QList<StrovaRepairNotice> waiting;
    {
        std::lock_guard guard(sink().mutex);
        sink().listener = listener;
        if (listener)
            waiting.swap(sink().kept);
    }
    for (const StrovaRepairNotice &notice : std::as_const(waiting))
        listener(notice);
}

void StrovaRepairNotices::post(const StrovaRepairNotice &notice)
{
    Listener listener;
    {
        std::lock_guard guard(sink().mutex);
        listener = sink().listener;
        if (!listener) {
            if (sink().kept.size() == maxKept)
                sink().kept.removeFirst();
            sink().kept.append(notice);
            return;
        }
    }
    listener(notice);
}

} // namespace tollis::calendarproviders
