#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>

namespace tollis::test {

namespace {
QString s_home;
}

void setTestHome(const QString &home)
{
    s_home = home;
}

QString testHome()
{
    return s_home;
}

QString dataHome()
{
    return s_home + QStringLiteral("/data");
}

QString configHome()
{
    return s_home + QStringLiteral("/config");
}

QString calendarHome()
{
    return s_home + QStringLiteral("/calendars");
}

void waitForEvents(int atMostMs)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The timer ends the sleep when nothing else comes (work on another
    // thread may change a condition without sending this thread an event).
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(atMostMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

bool waitUntilDueEventsRan(int timeoutMs)
{
    bool fired = false;
    QTimer fence;
    fence.setSingleShot(true);
    fence.setTimerType(Qt::PreciseTimer);
    QObject::connect(&fence, &QTimer::timeout, [&fired] { fired = true; });
    fence.start(0);
    if (!waitUntil([&fired] { return fired; }, timeoutMs))
        return false;
    // What those timers posted in turn.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return true;
}

bool waitUntilWorkersIdle(int held, int timeoutMs)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    return waitUntil(
        [&] {
            if (pool->activeThreadCount() != held)
                return false;
            // What the last tasks handed back may start more.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return pool->activeThreadCount() == held;
        },
        timeoutMs);
}

qint64 monotonicMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

} // namespace tollis::test
