#include "WidgetReloadWatcher.h"

#include "Paths/AtomicFile.h"
#include "Paths/Paths.h"
#include "WidgetCenter.h"

namespace tollis::platform {

WidgetReloadWatcher::WidgetReloadWatcher(QObject *parent, int coalesceMs)
    : QObject(parent)
{
    m_coalesce.setSingleShot(true);
    m_coalesce.setInterval(coalesceMs);
    connect(&m_coalesce, &QTimer::timeout, this, &WidgetReloadWatcher::check);

    m_container = Paths::appGroupContainer(WidgetCenter::appGroupIdentifier);
    // The widget may start before the application ever ran: make the
    // container so that the first request is seen.
    if (m_container.isEmpty() || !Paths::ensureDirectory(m_container))
        return;
    m_lastRequest = currentRequest();
    m_watcher.addPath(m_container);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_coalesce.start(); });
}

bool WidgetReloadWatcher::isWatching() const
{
    return !m_watcher.directories().isEmpty();
}

QByteArray WidgetReloadWatcher::currentRequest() const
{
    return AtomicFile::read(WidgetCenter::reloadRequestPath()).value_or(QByteArray());
}

void WidgetReloadWatcher::check()
{
    // Other files of the container change too (offsets, mirrors); only a
    // new request counts.
    const QByteArray request = currentRequest();
    if (request.isEmpty() || request == m_lastRequest)
        return;
    m_lastRequest = request;
    Q_EMIT reloadRequested();
}

} // namespace tollis::platform
