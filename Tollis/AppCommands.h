#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// The application's menu commands, for the window's shortcuts.
class AppCommands : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AppCommands(QObject *parent = nullptr);

    // The settings command (Ctrl+,): posts showUserSettings, once per use.
    Q_INVOKABLE void showUserSettings();
};

} // namespace tollis::app
