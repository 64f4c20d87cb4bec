/*
 * Holds an editable label's shown text and its draft. commit() saves through a runSave coroutine
 * that emits commitRequested and waits for the action. The editing and saving flags decide which
 * calls take effect.
 */
#include "InlineEditableLabelState.h"

#include "TaskRowsModel.h"

#include <QPointer>

namespace tollis::app {

InlineEditableLabelState::InlineEditableLabelState(QObject *parent)
    : QObject(parent)
{
}

void InlineEditableLabelState::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

QString InlineEditableLabelState::displayText() const
{
    return singleLine(m_text);
}

void InlineEditableLabelState::setEditing(bool editing)
{
    if (m_isEditing == editing)
        return;
    m_isEditing = editing;
    Q_EMIT isEditingChanged();
    // A draft only starts once QML has finished creating the object; before that,
    // componentComplete starts it.
    if (m_isEditing && m_isComplete)
        beginDraft();
}

void InlineEditableLabelState::setDraftText(const QString &draftText)
{
    if (m_draftText == draftText)
        return;
    m_draftText = draftText;
    Q_EMIT draftTextChanged();
}

void InlineEditableLabelState::commit()
{
    // A second commit while a save runs, or with the editor closed, does nothing.
    if (m_isSaving || !m_isEditing)
        return;
    const QString trimmed = m_draftText.trimmed();
    // An empty or unchanged name closes the editor without asking the owner to save.
    if (trimmed.isEmpty() || trimmed == m_text) {
        setEditing(false);
        return;
    }
    runSave(trimmed);
}

void InlineEditableLabelState::cancel()
{
    // A running save keeps the editor open until it ends.
    if (!m_isSaving)
        setEditing(false);
}

void InlineEditableLabelState::focusLost()
{
    if (m_isEditing && !m_isSaving)
        commit();
}

void InlineEditableLabelState::classBegin()
{
    m_isComplete = false;
}

void InlineEditableLabelState::componentComplete()
{
    m_isComplete = true;
    if (m_isEditing)
        beginDraft();
}

QCoro::Task<> InlineEditableLabelState::runSave(QString text)
{
    QPointer<InlineEditableLabelState> self(this);
    setSaving(true);
    co_await PendingAction::request([&](PendingAction *action) { Q_EMIT commitRequested(text, action); });
    if (!self)
        co_return;
    setSaving(false);
    // The editor closes once the action ends; its result is not read here.
    setEditing(false);
}

void InlineEditableLabelState::beginDraft()
{
    setDraftText(m_text);
    Q_EMIT focusRequested();
}

void InlineEditableLabelState::setSaving(bool saving)
{
    if (m_isSaving == saving)
        return;
    m_isSaving = saving;
    Q_EMIT isSavingChanged();
}

} // namespace tollis::app
