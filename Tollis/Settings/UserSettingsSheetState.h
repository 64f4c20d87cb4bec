#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// Whether the settings sheet is shown. The settings command's
// showUserSettings post opens it; posts while it is open change nothing.
class UserSettingsSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isPresented READ isPresented NOTIFY isPresentedChanged)

public:
    explicit UserSettingsSheetState(QObject *parent = nullptr);

    [[nodiscard]] bool isPresented() const { return m_isPresented; }

    Q_INVOKABLE void present();
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void isPresentedChanged();

private:
    bool m_isPresented = false;
};

} // namespace tollis::app
