#pragma once

#include <QObject>
#include <QString>

namespace tollis::platform {

// Announces every change made through Defaults in this process, so that a
// view can follow a setting live. It lives on the main thread; a change made
// on a worker thread reaches receivers there through a queued connection.
class DefaultsNotifier final : public QObject
{
    Q_OBJECT

public:
    [[nodiscard]] static DefaultsNotifier *instance();

    // Called by Defaults after a write or removal of `key`.
    void announce(const QString &key);

Q_SIGNALS:
    void keyChanged(const QString &key);

private:
    DefaultsNotifier();
};

} // namespace tollis::platform
