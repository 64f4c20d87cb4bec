#pragma once

#include "Paths/Paths.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <optional>

namespace tollis::platform {

// Tells the widget process when the application asked for a reload of all
// timelines (WidgetCenter::reloadAllTimelines). It watches the shared
// container folder, because a replaced file loses its own watch, and the
// folder's parent, because a container moved away and made again is a new
// folder; it signals once for requests that come close together.
class WidgetReloadWatcher : public QObject
{
    Q_OBJECT

public:
    explicit WidgetReloadWatcher(QObject *parent = nullptr, int coalesceMs = 150);

    // Whether the container now at its path is being watched (false
    // without a container, and while it is missing).
    [[nodiscard]] bool isWatching() const;

Q_SIGNALS:
    void reloadRequested();
    // It looked at the container after a change there, whether or not it
    // found a request (after reloadRequested() when it did).
    void looked();

private:
    void check();
    void rewatchContainer();
    [[nodiscard]] QByteArray currentRequest() const;

    QFileSystemWatcher m_watcher;
    QTimer m_coalesce;
    QString m_container;
    std::optional<FolderIdentity> m_watched;
    QByteArray m_lastRequest;
};

} // namespace tollis::platform
