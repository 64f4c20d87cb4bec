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
class InlineAddRowState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY isEditingChanged)
    Q_PROPERTY(bool isAdding READ isAdding NOTIFY isAddingChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    explicit InlineAddRowState(QObject *parent = nullptr);

    [[nodiscard]] bool isEditing() const { return m_isEditing; }
    [[nodiscard]] bool isAdding() const { return m_isAdding; }
    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text);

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
    // The owner adds `title` and calls action.finish() when done.
    void addRequested(const QString &title, tollis::app::PendingAction *action);
    // The field should take the keyboard focus (it opened, or an addition
    // ended while it is open).
    void focusRequested();

private:
    QCoro::Task<> runAdd(QString title);
    void setEditing(bool editing);
    void setAdding(bool adding);

    bool m_isEditing = false;
    bool m_isAdding = false;
    QString m_text;
};

} // namespace tollis::app
