/*
 * Provides one process-wide notifier, created on first use and moved to the application's thread,
 * that re-emits each announced key as keyChanged.
 */
#include "DefaultsNotifier.h"

#include <QCoreApplication>
#include <QThread>

namespace tollis::platform {

DefaultsNotifier::DefaultsNotifier()
{
    if (auto *app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
}

DefaultsNotifier *DefaultsNotifier::instance()
{
    static DefaultsNotifier *notifier = new DefaultsNotifier();
    return notifier;
}

void DefaultsNotifier::announce(const QString &key)
{
    Q_EMIT keyChanged(key);
}

} // namespace tollis::platform
