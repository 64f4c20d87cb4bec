#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

namespace tollis::platform {

// Tells the widget process when the application asked for a reload of all
// timelines (WidgetCenter::reloadAllTimelines). It watches the shared
// container folder, because a replaced file loses its own watch, and
// signals once for requests that come close together.
class WidgetReloadWatcher : public QObject
{
    Q_OBJECT

public:
    explicit WidgetReloadWatcher(QObject *parent = nullptr, int coalesceMs = 150);

    // Whether the container is being watched (false without a container).
    [[nodiscard]] bool isWatching() const;

Q_SIGNALS:
    void reloadRequested();

private:
    void check();
    [[nodiscard]] QByteArray currentRequest() const;

    QFileSystemWatcher m_watcher;
    QTimer m_coalesce;
    QString m_container;
    QByteArray m_lastRequest;
};

} // namespace tollis::platform
