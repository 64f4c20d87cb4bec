#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>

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

void processEventsFor(int milliseconds)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, milliseconds);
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
