#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

#include "UserNotifications/NotificationSoundPlayer.h"

#include <mutex>

namespace tollis::test {

// Keeps the sound files the center asked to play, instead of playing them.
class RecordingSoundPlayer final : public tollis::platform::NotificationSoundPlayer
{
public:
    void play(const QString &filePath) override
    {
        std::lock_guard lock(m_mutex);
        m_played.append(filePath);
    }
    [[nodiscard]] QStringList played() const
    {
        std::lock_guard lock(m_mutex);
        return m_played;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_played;
};

// Starts a private dbus-daemon for this test process, once, and points the
// session bus at it. Test processes run side by side, and each needs the
// notification service name for itself. The bus starts the programs named
// in its own activation folder, and no others.
bool usePrivateSessionBus();

// Makes the private bus start `program` (with `arguments`) for the bus name
// `name`; an empty program removes the name's activation file.
bool setActivatableService(const QString &name, const QString &program, const QStringList &arguments = {});
// Sets variables of the environment the private bus gives the programs it
// starts (their data folders, for one).
bool updateActivationEnvironment(const QMap<QString, QString> &variables);
// The process that owns `name` on the session bus; 0 when none does.
qint64 busNameOwnerPid(const QString &name);
// Ends the process that owns `name` with `signal` and waits until the name
// is free; true when it is.
bool stopBusNameOwner(const QString &name, int signal = 15, int timeoutMs = 10000);

struct NotifyCall
{
    QString appName;
    uint replacesId = 0;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expireTimeout = 0;
    uint id = 0;
    qint64 receivedAtMs = 0; // tollis::test::monotonicMs()
};

// The object a RecordingNotificationService exports; runs on its own thread
// so the code under test may call it with blocking calls.
class NotificationServiceObject : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit NotificationServiceObject(QStringList capabilities);

    [[nodiscard]] QList<NotifyCall> calls() const;
    void refuseNext(int count);
    void withholdAnswers(bool withhold);
    [[nodiscard]] int refusals() const;

public Q_SLOTS:
    Q_SCRIPTABLE uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                             const QString &body, const QStringList &actions, const QVariantMap &hints,
                             int expireTimeout);
    Q_SCRIPTABLE QStringList GetCapabilities();
    Q_SCRIPTABLE QString GetServerInformation(QString &vendor, QString &version, QString &specVersion);
    Q_SCRIPTABLE void CloseNotification(uint id);

private:
    const QStringList m_capabilities;
    mutable std::mutex m_mutex;
    QList<NotifyCall> m_calls;
    uint m_nextId = 1000;
    int m_toRefuse = 0;
    int m_refusals = 0;
    bool m_withhold = false;
};

// A small notification service on the session bus that records every
// Notify call and can report clicks, as a desktop's service would.
class RecordingNotificationService
{
public:
    explicit RecordingNotificationService(
        QStringList capabilities = {QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("persistence")});
    ~RecordingNotificationService();

    [[nodiscard]] bool isRegistered() const { return m_registered; }
    // The notifications it showed.
    [[nodiscard]] QList<NotifyCall> calls() const { return m_object->calls(); }

    // Answers the next `count` Notify calls with an error and shows nothing,
    // as a service that turns a notification down.
    void refuseNext(int count) { m_object->refuseNext(count); }
    [[nodiscard]] int refusals() const { return m_object->refusals(); }
    // Shows what it is asked to but sends no answer, as a service that
    // stalls after showing.
    void withholdAnswers(bool withhold) { m_object->withholdAnswers(withhold); }

    // Emits ActionInvoked / NotificationClosed as the service's owner.
    void click(uint id, const QString &actionKey = QStringLiteral("default"));
    void close(uint id, uint reason = 2);

    // Emits ActionInvoked from a peer that does not own the service name.
    static void clickFromAnotherPeer(uint id, const QString &actionKey = QStringLiteral("default"));

    // A call to the service on this process's own session bus connection,
    // the one the code under test calls it on, answered: every call sent to
    // it on that connection before has reached it (a connection's messages
    // arrive in the order they were sent).
    static bool roundTrip();
    // Every signal it sent before has reached this process's own session
    // bus connection, and what this thread does on receiving them has run
    // (the clients' answers to them that go back out over the bus too).
    void flushSignals();

private:
    QString m_connectionName;
    QThread m_thread;
    NotificationServiceObject *m_object = nullptr;
    bool m_registered = false;
};

} // namespace tollis::test
