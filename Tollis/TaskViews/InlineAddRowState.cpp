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
}

void InlineAddRowState::open()
{
    if (m_isEditing)
        return;
    setEditing(true);
    Q_EMIT focusRequested();
}

void InlineAddRowState::commit()
{
    const QString title = m_text.trimmed();
    if (title.isEmpty()) {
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
    setEditing(false);
}

QCoro::Task<> InlineAddRowState::runAdd(QString title)
{
    QPointer<InlineAddRowState> self(this);
    setAdding(true);
    co_await PendingAction::request([&](PendingAction *action) { Q_EMIT addRequested(title, action); });
    if (!self)
        co_return;
    setAdding(false);
    if (m_isEditing)
        Q_EMIT focusRequested();
}

void InlineAddRowState::setEditing(bool editing)
{
    if (m_isEditing == editing)
        return;
    m_isEditing = editing;
    Q_EMIT isEditingChanged();
}

void InlineAddRowState::setAdding(bool adding)
{
    if (m_isAdding == adding)
        return;
    m_isAdding = adding;
    Q_EMIT isAddingChanged();
}

} // namespace tollis::app
