/*
 * Reports start-up cost once the first frame of a Qt Quick window has been shown: resident memory,
 * shared libraries mapped and processor time, all read from the process itself. The report is
 * written to a file descriptor named by an environment variable, and the application is then asked
 * to quit. Each reader gives -1 when its source cannot be read.
 */
#include "FirstFrameProbe.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QQuickWindow>
#include <QSet>

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <memory>

namespace tollis::app {

namespace {

// Reads the VmRSS line, for example "VmRSS:   12345 kB". After the six-character prefix, trimming
// and the first space-separated field leave 12345.
qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong();
    }
    return -1;
}

// A library appears once for each mapped segment, so paths are gathered in a set and counted only
// once. A line counts when ".so" appears anywhere after its first slash, so versioned names such
// as ".so.6" count too.
qsizetype mappedSharedObjects()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    QSet<QByteArray> objects;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype path = line.indexOf('/');
        if (path >= 0 && line.indexOf(".so", path) > 0)
            objects.insert(line.mid(path));
    }
    return objects.size();
}

qint64 processorMilliseconds()
{
    timespec used{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0)
        return -1;
    // Seconds and nanoseconds become milliseconds. For example, 2 s plus 345678901 ns gives 2000 +
    // 345 = 2345.
    return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
}

} // namespace

void reportFirstFrameIfAsked(QQuickWindow *window)
{
    bool isNumber = false;
    const int descriptor = qEnvironmentVariableIntValue("TOLLIS_FIRST_FRAME_REPORT", &isNumber);
    // An unset or non-numeric variable leaves isNumber false, so the probe stays off.
    if (!window || !isNumber || descriptor < 0)
        return;
    // Emitted on the render thread where there is one; only the first
    // frame counts.
    auto reported = std::make_shared<std::atomic_bool>(false);
    // The direct connection runs the lambda on the emitting thread. The shared atomic flag is
    // common to every copy of the lambda, and its exchange lets only the first call go on.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [descriptor, reported] {
            if (reported->exchange(true))
                return;
            const QByteArray line = QByteArrayLiteral("first-frame rss-kb=") + QByteArray::number(residentKilobytes())
                + QByteArrayLiteral(" libraries=") + QByteArray::number(mappedSharedObjects())
                + QByteArrayLiteral(" cpu-ms=") + QByteArray::number(processorMilliseconds()) + '\n';
            [[maybe_unused]] const ssize_t written = ::write(descriptor, line.constData(), size_t(line.size()));
            // A normal end, so that the next start finds no lock left behind.
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

} // namespace tollis::app
