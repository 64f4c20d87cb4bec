#pragma once

#include <QCoro/QCoroTask>

#include <QObject>
#include <QString>

#include <coroutine>
#include <functional>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// The hand-back of an asynchronous action that a task view asks its host
// for (add, rename, tick). The view makes one per request, passes it with
// the request and shows its busy state until the host calls finish(), once
// its work has ended, whatever came of it, or refuse() with the reason when
// the host could not even try (the view then keeps what the user typed).
// The view owns the object and deletes it after it finished; finishing
// twice changes nothing.
class PendingAction : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the task views")
    Q_PROPERTY(bool isFinished READ isFinished NOTIFY finished)

public:
    PendingAction();

    [[nodiscard]] bool isFinished() const { return m_finished; }
    // Why the host refused the action; empty when it ran.
    [[nodiscard]] QString refusal() const { return m_refusal; }

    // Ends the action; the view that asked leaves its busy state.
    Q_INVOKABLE void finish();
    // Ends the action as one the host could not carry out, with the text
    // the view shows the user (not empty).
    Q_INVOKABLE void refuse(const QString &reason);

    // co_await resumes once the action finished, inside finish() (at once
    // when it already has).
    struct Awaiter
    {
        PendingAction *action;
        [[nodiscard]] bool await_ready() const noexcept { return action->m_finished; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { action->m_waiter = waiter; }
        void await_resume() const noexcept {}
    };
    [[nodiscard]] Awaiter untilFinished() { return Awaiter{this}; }

    // Makes an action, hands it to `request` (which emits the view's
    // request signal with it) and resumes once the host finished it, with
    // the host's refusal (empty when it ran). The action is deleted
    // afterwards.
    static QCoro::Task<QString> request(std::function<void(PendingAction *)> request);

Q_SIGNALS:
    void finished();

private:
    bool m_finished = false;
    QString m_refusal;
    std::coroutine_handle<> m_waiter;
};

} // namespace tollis::app
