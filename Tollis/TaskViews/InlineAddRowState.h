#pragma once

#include "PendingAction.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// The state of an inline add row: whether its field is open, the text being
// typed, and whether an addition runs. The row knows nothing of what it
// adds: a commit hands the trimmed name to the owner through addRequested
// and shows the spinner until the owner finishes the action. The field
// stays open and editable meanwhile, so additions may overlap; they share
// one flag, which falls when the first of them ends.
//
// An owner that cannot add at all (no profile yet) refuses the action with
// its reason: the name comes back into the field (unless something new was
// typed there meanwhile), the field opens, and the reason shows until the
// text is changed or the field closed.
class InlineAddRowState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY isEditingChanged)
    Q_PROPERTY(bool isAdding READ isAdding NOTIFY isAddingChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString refusal READ refusal NOTIFY refusalChanged)

public:
    explicit InlineAddRowState(QObject *parent = nullptr);

    [[nodiscard]] bool isEditing() const { return m_isEditing; }
    [[nodiscard]] bool isAdding() const { return m_isAdding; }
    [[nodiscard]] QString text() const { return m_text; }
    // Typing: also clears a refusal shown for the previous text.
    void setText(const QString &text);
    [[nodiscard]] QString refusal() const { return m_refusal; }

    // A tap on the row: opens the field (an open field stays as it is).
    Q_INVOKABLE void open();
    // Return: a blank text closes the field; any other is cleared at once
    // and handed, trimmed, to the owner.
    Q_INVOKABLE void commit();
    // Escape: clears the text and closes the field; a running addition
    // goes on.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void isEditingChanged();
    void isAddingChanged();
    void textChanged();
    void refusalChanged();
    // The owner adds `title` and calls action.finish() when done.
    void addRequested(const QString &title, tollis::app::PendingAction *action);
    // The field should take the keyboard focus: from wherever it is when
    // the field opened (`fromElsewhere`), only when nothing else holds it
    // when an addition ended while it is open (the user may have moved on).
    void focusRequested(bool fromElsewhere);

private:
    QCoro::Task<> runAdd(QString title);
    void setEditing(bool editing);
    void setAdding(bool adding);
    void setRefusal(const QString &refusal);

    bool m_isEditing = false;
    bool m_isAdding = false;
    QString m_text;
    QString m_refusal;
};

} // namespace tollis::app
