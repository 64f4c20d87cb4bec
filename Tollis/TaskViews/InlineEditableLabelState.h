#pragma once

#include "PendingAction.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// The state of a text renamed in place: the shown text (the owner's), the
// editing flag, the draft and whether a save runs. A commit hands a trimmed,
// changed draft to the owner through commitRequested and stays saving until
// the owner finishes the action; the text shown changes only when the owner
// hands in a new one.
//
// The saving flag is raised in the same step that asks the owner, so a
// commit from the check button right after one from the focus leaving the
// field (or any other pair) saves once.
class InlineEditableLabelState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // The text on one line, as shown.
    Q_PROPERTY(QString displayText READ displayText NOTIFY textChanged)
    Q_PROPERTY(bool isEditing READ isEditing WRITE setEditing NOTIFY isEditingChanged)
    Q_PROPERTY(QString draftText READ draftText WRITE setDraftText NOTIFY draftTextChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)

public:
    explicit InlineEditableLabelState(QObject *parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text);
    [[nodiscard]] QString displayText() const;
    [[nodiscard]] bool isEditing() const { return m_isEditing; }
    // Entering editing copies the text into the draft and asks for focus.
    void setEditing(bool editing);
    [[nodiscard]] QString draftText() const { return m_draftText; }
    void setDraftText(const QString &draftText);
    [[nodiscard]] bool isSaving() const { return m_isSaving; }

    // Return or the check button. Ignored while saving; a blank draft or
    // one equal to the text once trimmed ends editing without a save.
    Q_INVOKABLE void commit();
    // Escape: ends editing unless a save runs.
    Q_INVOKABLE void cancel();
    // The field lost the keyboard focus: commits while editing and not
    // saving.
    Q_INVOKABLE void focusLost();

    void classBegin() override;
    void componentComplete() override;

Q_SIGNALS:
    void textChanged();
    void isEditingChanged();
    void draftTextChanged();
    void isSavingChanged();
    // The owner saves `text` and calls action.finish() when done.
    void commitRequested(const QString &text, tollis::app::PendingAction *action);
    void focusRequested();

private:
    QCoro::Task<> runSave(QString text);
    void beginDraft();
    void setSaving(bool saving);

    QString m_text;
    bool m_isEditing = false;
    QString m_draftText;
    bool m_isSaving = false;
    // While QML still sets the properties, the draft waits for the text.
    bool m_isComplete = true;
};

} // namespace tollis::app
