/*
 * Serves org.freedesktop.Application on the session bus. registerOnSessionBus exports the object
 * and takes the name, and the destructor releases both only if that succeeded. Activate and Open
 * only emit activationRequested. ActivateAction also emits it, and then only for the
 * open-notification action, sent by the agent's current owner with two bounded texts whose second
 * is a JSON object, builds a NotificationResponse for the center. activateRunningCopy is the
 * caller's side, reaching a copy that already runs.
 */
#include "ApplicationActivation.h"

#include "UserNotifications/DesktopNotifications.h"
#include "UserNotifications/NotificationAgentProtocol.h"
#include "UserNotifications/UserNotificationCenter.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

namespace tollis::platform {

namespace {

Q_LOGGING_CATEGORY(lcActivation, "tollis.usernotifications.activation")

// A clicked alarm carries a meeting's name and start; anything near this
// size is not ours.
constexpr qsizetype kMaxUserInfoBytes = 64 * 1024;
// Counted in UTF-16 code units, as QString::size counts them.
constexpr qsizetype kMaxIdentifierLength = 256;

} // namespace

ApplicationActivation::ApplicationActivation(std::shared_ptr<UserNotificationCenter> center, QObject *parent)
    : QObject(parent)
    , m_center(std::move(center))
{
}

ApplicationActivation::~ApplicationActivation()
{
    // Without a successful registration this object holds neither the name nor the path, so there
    // is nothing to release.
    if (!m_registered)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(notificationagent::applicationService);
    bus.unregisterObject(notificationagent::applicationPath);
}

bool ApplicationActivation::registerOnSessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) {
        qCWarning(lcActivation) << "no session bus; clicked alarms cannot reach the application";
        return false;
    }
    // The object first: calls queued while the bus started us arrive as
    // soon as the name is ours.
    if (!bus.registerObject(notificationagent::applicationPath, this, QDBusConnection::ExportScriptableSlots)) {
        qCWarning(lcActivation) << "could not export" << notificationagent::applicationPath;
        return false;
    }
    // DontQueueService makes the call fail at once instead of waiting behind the current owner.
    // DontAllowReplacement keeps another program from taking the name away later.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        notificationagent::applicationService, QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        qCWarning(lcActivation) << "the bus name" << notificationagent::applicationService << "belongs to another program";
        // Undoes the export, so a failed registration leaves nothing of this object on the bus.
        bus.unregisterObject(notificationagent::applicationPath);
        return false;
    }
    m_registered = true;
    return true;
}

bool ApplicationActivation::activateRunningCopy()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(notificationagent::applicationService,
                                                       notificationagent::applicationPath,
                                                       notificationagent::applicationInterface,
                                                       QStringLiteral("Activate"));
    // Without auto-start the bus launches no new copy to answer, and the call fails when nobody
    // owns the name.
    call.setAutoStartService(false);
    call << QVariantMap{};
    // An error reply and a timeout after busCallTimeoutMs both give a type other than
    // ReplyMessage, and so false.
    const QDBusMessage reply = bus.call(call, QDBus::Block, desktopnotifications::busCallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void ApplicationActivation::Activate(const QVariantMap &)
{
    Q_EMIT activationRequested();
}

void ApplicationActivation::Open(const QStringList &, const QVariantMap &)
{
    // The desktop entry opens no files; coming forward is all there is.
    Q_EMIT activationRequested();
}

bool ApplicationActivation::calledByTheAgent() const
{
    if (!calledFromDBus())
        return false;
    // Compares the unique connection the call came from with the current owner of the agent's
    // name. A sender that only claims to be the agent is refused, and so is any call when the
    // owner lookup fails.
    const QDBusReply<QString> owner = connection().interface()->serviceOwner(notificationagent::agentService);
    return owner.isValid() && owner.value() == message().service();
}

void ApplicationActivation::ActivateAction(const QString &actionName, const QVariantList &parameter,
                                           const QVariantMap &)
{
    // Emitted before any check, so an unknown or refused action still brings the application
    // forward.
    Q_EMIT activationRequested();
    if (actionName != notificationagent::openNotificationAction) {
        qCInfo(lcActivation) << "ignoring the unknown action" << actionName;
        return;
    }
    if (!calledByTheAgent()) {
        qCWarning(lcActivation) << "ignoring" << actionName << "from" << message().service()
                                << "which is not the alarm agent";
        return;
    }
    // Both arguments must already hold strings. A variant of another type is refused, not
    // converted.
    if (parameter.size() != 2 || parameter.at(0).metaType() != QMetaType::fromType<QString>()
        || parameter.at(1).metaType() != QMetaType::fromType<QString>()) {
        qCWarning(lcActivation) << "ignoring" << actionName << "with parameters that are not two texts";
        return;
    }
    const QString identifier = parameter.at(0).toString();
    const QByteArray userInfoText = parameter.at(1).toString().toUtf8();
    // The sizes are checked before parsing, so oversized input never reaches the JSON parser.
    if (identifier.isEmpty() || identifier.size() > kMaxIdentifierLength || userInfoText.size() > kMaxUserInfoBytes) {
        qCWarning(lcActivation) << "ignoring" << actionName << "with an unusable identifier or user info";
        return;
    }
    QJsonParseError error{};
    const QJsonDocument userInfo = QJsonDocument::fromJson(userInfoText, &error);
    if (error.error != QJsonParseError::NoError || !userInfo.isObject()) {
        qCWarning(lcActivation) << "ignoring" << actionName << "whose user info is not a JSON object";
        return;
    }
    NotificationResponse response;
    response.notification.request.identifier = identifier;
    response.notification.request.content.userInfo = userInfo.object();
    // Dated by the center's clock when the click arrives; nothing in the parameters sets the date.
    response.notification.date = m_center->now();
    response.actionIdentifier = NotificationResponse::defaultActionIdentifier;
    m_center->receiveResponse(response);
}

} // namespace tollis::platform
