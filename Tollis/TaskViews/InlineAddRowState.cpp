/*
 * Holds an add row's field, text, refusal and spinner state. commit() clears the field and starts
 * a runAdd coroutine, which emits addRequested and waits on the action's outcome. A non-empty
 * refusal then restores the name and the reason.
 */
#include "InlineAddRowState.h"

#include <QPointer>

namespace tollis::app {

InlineAddRowState::InlineAddRowState(QObject *parent)
    : QObject(parent)
{
}

void InlineAddRowState::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
    setRefusal(QString());
}

void InlineAddRowState::open()
{
    if (m_isEditing)
        return;
    setEditing(true);
    Q_EMIT focusRequested(true);
}

void InlineAddRowState::commit()
{
    const QString title = m_text.trimmed();
    if (title.isEmpty()) {
        // A blank or whitespace-only text closes the field without asking the owner anything.
        cancel();
        return;
    }
    // Cleared before the owner runs, so the next name can be typed at once.
    setText(QString());
    runAdd(title);
}

void InlineAddRowState::cancel()
{
    setText(QString());
    // Still needed when the text was already empty, since setText then returns before clearing the
    // refusal.
    setRefusal(QString());
    setEditing(false);
}

QCoro::Task<> InlineAddRowState::runAdd(QString title)
{
    // The row may be destroyed while the owner works; after resuming, the guard is checked before
    // any member is touched.
    QPointer<InlineAddRowState> self(this);
    setAdding(true);
    const QString refusal =
        co_await PendingAction::request([&](PendingAction *action) { Q_EMIT addRequested(title, action); });
    if (!self)
        co_return;
    setAdding(false);
    if (!refusal.isEmpty()) {
        // Nothing was added: the name is the user's to keep, with the reason.
        if (m_text.isEmpty())
            setText(title);
        setRefusal(refusal);
        setEditing(true);
    }
    if (m_isEditing)
        Q_EMIT focusRequested(false);
}

void InlineAddRowState::setEditing(bool editing)
{
    if (m_isEditing == editing)
        return;
    m_isEditing = editing;
    Q_EMIT isEditingChanged();
}

void InlineAddRowState::setRefusal(const QString &refusal)
{
    if (m_refusal == refusal)
        return;
    m_refusal = refusal;
    Q_EMIT refusalChanged();
}

void InlineAddRowState::setAdding(bool adding)
{
    if (m_isAdding == adding)
        return;
    m_isAdding = adding;
    Q_EMIT isAddingChanged();
}

} // namespace tollis::app
