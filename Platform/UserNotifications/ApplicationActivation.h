#pragma once

#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace tollis::platform {

class UserNotificationCenter;

// The application's side of desktop activation: exports
// org.freedesktop.Application under the application's bus name, so the
// desktop entry is D-Bus activatable and a click on an alarm reaches the
// running copy, or starts one. The alarm agent activates the action
// "open-notification" with the clicked request's identifier and user info;
// it is handed to the user-notification center's delegate, as a click was
// before. Only the current owner of the agent's bus name is answered, and
// the user info is checked by the delegate as it always was: nothing from
// the click names a file or a command.
class ApplicationActivation : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit ApplicationActivation(std::shared_ptr<UserNotificationCenter> center, QObject *parent = nullptr);
    ~ApplicationActivation() override;

    // Exports the object and takes the application's name on the session
    // bus; false when the bus is unreachable or the name belongs to another.
    bool registerOnSessionBus();

    // Asks the copy that owns the application's name to show itself; false
    // when no copy answers. Never starts one.
    static bool activateRunningCopy();

Q_SIGNALS:
    // The desktop or the agent asked the application to come forward.
    void activationRequested();

public Q_SLOTS:
    Q_SCRIPTABLE void Activate(const QVariantMap &platformData);
    Q_SCRIPTABLE void Open(const QStringList &uris, const QVariantMap &platformData);
    Q_SCRIPTABLE void ActivateAction(const QString &actionName, const QVariantList &parameter,
                                     const QVariantMap &platformData);

private:
    [[nodiscard]] bool calledByTheAgent() const;

    std::shared_ptr<UserNotificationCenter> m_center;
    bool m_registered = false;
};

} // namespace tollis::platform
