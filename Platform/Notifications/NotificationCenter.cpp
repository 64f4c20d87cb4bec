#include "NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

namespace tollis::platform {

NotificationCenter::NotificationCenter()
{
    // Observers expect to run on the main thread, whichever thread asked first.
    if (auto *app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
}

NotificationCenter *NotificationCenter::instance()
{
    // Never destroyed: posts may still arrive while the application shuts down.
    static NotificationCenter *center = new NotificationCenter();
    return center;
}

void NotificationCenter::post(const QString &name, const QVariant &payload)
{
    if (QThread::currentThread() == thread()) {
        Q_EMIT posted(name, payload);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, name, payload] { Q_EMIT posted(name, payload); }, Qt::QueuedConnection);
}

} // namespace tollis::platform
