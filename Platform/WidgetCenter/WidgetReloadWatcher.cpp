#include "WidgetReloadWatcher.h"

#include "Paths/AtomicFile.h"
#include "Paths/Paths.h"
#include "WidgetCenter.h"

#include <QFile>
#include <QFileInfo>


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
    // A watch follows the folder's inode: once the container is moved away
    // or deleted and made again, only the parent's watch sees the new one.
    m_watcher.addPath(QFileInfo(m_container).absolutePath());
    rewatchContainer();
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_coalesce.start(); });
}

bool WidgetReloadWatcher::isWatching() const
{
    return m_watched && m_watched == Paths::folderIdentity(m_container) && m_watcher.directories().contains(m_container);
}

void WidgetReloadWatcher::rewatchContainer()
{
    // A folder's watch stays on the folder it was set on, also once that
    // one is moved away: a new folder at the path is watched anew.
    const auto current = Paths::folderIdentity(m_container);
    if (current == m_watched && m_watcher.directories().contains(m_container))
        return;
    if (m_watcher.directories().contains(m_container))
        m_watcher.removePath(m_container);
    m_watched.reset();
    if (current && m_watcher.addPath(m_container))
        m_watched = current;
}

QByteArray WidgetReloadWatcher::currentRequest() const
{
    return AtomicFile::read(WidgetCenter::reloadRequestPath()).value_or(QByteArray());
}

void WidgetReloadWatcher::check()
{
    // Before reading, so that a request written into a container made
    // again after the last watch is read now and later ones are heard.
    rewatchContainer();
    // Other files of the container (offsets, mirrors) and of its parent
    // change too; only a new request counts.
    const QByteArray request = currentRequest();
    if (!request.isEmpty() && request != m_lastRequest) {
        m_lastRequest = request;
        Q_EMIT reloadRequested();
    }
    Q_EMIT looked();
}

} // namespace tollis::platform
