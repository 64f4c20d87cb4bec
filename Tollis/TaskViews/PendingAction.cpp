#include "PendingAction.h"

#include <QQmlEngine>

#include <utility>

namespace tollis::app {

PendingAction::PendingAction()
{
    // Handed to QML as a signal argument: the view deletes it, never the
    // JavaScript collector.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

void PendingAction::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT finished();
    if (m_waiter)
        std::exchange(m_waiter, {}).resume();
}

void PendingAction::refuse(const QString &reason)
{
    if (m_finished)
        return;
    m_refusal = reason;
    finish();
}

QCoro::Task<QString> PendingAction::request(std::function<void(PendingAction *)> request)
{
    auto *action = new PendingAction;
    request(action);
    co_await action->untilFinished();
    // The host may still be inside finish().
    action->deleteLater();
    co_return action->m_refusal;
}

} // namespace tollis::app
