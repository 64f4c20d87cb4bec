/*
 * Implements the alarm engine described in the header. Each rule check reads a fresh
 * MeetAlarmRules, except isDayAlarmSet, which reads once for the whole list. Arming builds the
 * content first, outside the lock, because that step may render speech. Under s_armingMutex it
 * then checks that no cancel has run since, computes the staggered trigger from the pending
 * requests, adds the request and records it in ArmedAlarmsStore. Cancels bump their counters and
 * remove the pending request, its spoken file and the armed record under the same lock. Sound
 * files sit in the center's sounds directory and are named only for identifiers that pass
 * isOwnAlarmIdentifier.
 */
#include "MeetAlarmUtil.h"

#include "MeetAlarmRules.h"

#include "AlarmMessageApplication.h"
#include "AlarmPreferenceStores.h"
#include "LocalAlarmMessageTemplateRepositoryImpl.h"

#include "Paths/Paths.h"
#include "Speech/SpeechSynthesizer.h"
#include "Speech/SystemSounds.h"
#include "UserNotifications/UserNotificationCenter.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <mutex>

namespace tollis::app {

using meetings::ArmedAlarmsStore;
using meetings::MeetAlarmModeEnum;
using meetings::MeetAlarmModeStore;
using meetings::MeetAlarmVoiceLanguageStore;
using meetings::MeetEntity;
using platform::CalendarNotificationTrigger;
using platform::NotificationAuthorizationStatus;
using platform::NotificationContent;
using platform::NotificationRequest;
using platform::NotificationSound;
using platform::TimeIntervalNotificationTrigger;
using platform::UserNotificationCenter;

namespace {

Q_LOGGING_CATEGORY(lcAlarms, "tollis.alarms")

// Arming, cancelling and every change of the armed set run one at a time
// under this lock. Rendering a spoken sound (the slow part) happens before
// it is taken; a cancel that comes in meanwhile wins, through the counters.
std::mutex s_armingMutex;
// Incremented by each cancelAllAlarms and never reset, so any cancel-all since a mark was taken
// shows up as a difference.
quint64 s_cancelAllCount = 0;           // guarded by s_armingMutex
// Incremented per identifier by cancelAlarm. Entries are never erased, so the map gains one key
// for each distinct identifier ever cancelled.
QHash<QString, quint64> s_cancelCounts; // guarded by s_armingMutex

// setAlarm compares a mark taken before building the content with one taken after. For example, it
// reads {3, 0}, then a cancelAlarm of that meeting makes it {3, 1}, the marks differ, and arming
// is abandoned.
struct CancelMark
{
    quint64 all = 0;
    quint64 one = 0;
    friend bool operator==(const CancelMark &, const CancelMark &) = default;
};

// The caller holds s_armingMutex. An identifier that was never cancelled reads 0 through value()'s
// default.
CancelMark cancelMarkLocked(const QString &identifier)
{
    return {s_cancelAllCount, s_cancelCounts.value(identifier)};
}

QString upperUuid(const QUuid &uuid)
{
    // Upper case without braces, the form the [0-9A-F] pattern in isOwnAlarmIdentifier expects.
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

QString soundPath(const QString &fileName)
{
    return UserNotificationCenter::soundsDirectory() + QLatin1Char('/') + fileName;
}

} // namespace

// ----- Rules -----

bool MeetAlarmUtil::isAlarmAllowed(const MeetEntity &meet, const platform::Defaults &defaults)
{
    // Opens the settings anew on every call.
    return MeetAlarmRules::read(defaults).isAlarmAllowed(meet);
}

bool MeetAlarmUtil::isAlarmEligible(const MeetEntity &meet, const QDateTime &now, const platform::Defaults &defaults)
{
    return MeetAlarmRules::read(defaults).isAlarmEligible(meet, now);
}

bool MeetAlarmUtil::isAlarmSetSync(const MeetEntity &meet, const platform::Defaults &defaults)
{
    return ArmedAlarmsStore::contains(alarmIdentifier(meet), defaults);
}

bool MeetAlarmUtil::isAlarmSet(const MeetEntity &meet, const platform::Defaults &defaults)
{
    return isAlarmSetSync(meet, defaults);
}

bool MeetAlarmUtil::isDayAlarmSet(const QList<MeetEntity> &meets, const platform::Defaults &defaults)
{
    // The rules and the armed set are read once for the whole day.
    const MeetAlarmRules rules = MeetAlarmRules::read(defaults);
    // Only allowed meetings are checked against this set, so an armed meeting that is no longer
    // allowed neither helps nor hurts.
    const QSet<QString> armed = ArmedAlarmsStore::load(defaults);
    bool anyAllowed = false;
    for (const MeetEntity &meet : meets) {
        if (!rules.isAlarmAllowed(meet))
            continue;
        anyAllowed = true;
        if (!armed.contains(alarmIdentifier(meet)))
            return false;
    }
    // An empty list, or one with no allowed meeting, gives false rather than a vacuous true.
    return anyAllowed;
}

QString MeetAlarmUtil::alarmIdentifier(const MeetEntity &meet)
{
    return upperUuid(meet.metId);
}

// ----- Scheduling -----

bool MeetAlarmUtil::requestAuthorizationIfNeeded()
{
    const auto center = UserNotificationCenter::current();
    switch (center->notificationSettings().authorizationStatus) {
    case NotificationAuthorizationStatus::NotDetermined:
        // Asks the user and returns the answer as is.
        return center->requestAuthorization();
    case NotificationAuthorizationStatus::Authorized:
    case NotificationAuthorizationStatus::Provisional:
        return true;
    case NotificationAuthorizationStatus::Denied:
    case NotificationAuthorizationStatus::Ephemeral:
        return false;
    }
    // Reached only for a status outside the listed enumerators, which is then treated as not
    // authorized.
    return false;
}

QDateTime MeetAlarmUtil::staggeredTriggerDate(const MeetEntity &meet)
{
    // The base is the calendar trigger's next date, falling back to the raw start in UTC. The
    // pending dates below are compared with this same base for exact equality.
    const QDateTime base =
        CalendarNotificationTrigger::matching(meet.metDate).nextTriggerDate().value_or(meet.metDate.toUTC());
    const QString identifier = alarmIdentifier(meet);
    qsizetype sameStart = 0;
    for (const auto &pending : UserNotificationCenter::current()->pendingNotificationRequests()) {
        if (pending.request.identifier == identifier)
            continue; // a meeting's own earlier request never shifts it
        // Only calendar triggers that have a next date compete; time-interval requests are passed
        // over.
        if (!std::holds_alternative<CalendarNotificationTrigger>(pending.request.trigger) || !pending.nextTriggerDate)
            continue; // the sample alarm and the like
        if (*pending.nextTriggerDate == base)
            ++sameStart;
    }
    // The shift is capped at two minutes. No other alarm at 09:00:30 leaves 09:00:30; one gives
    // 09:01:30; three give 09:02:30.
    return base.addSecs(60 * std::min<qsizetype>(sameStart, 2));
}

NotificationContent MeetAlarmUtil::content(const MeetEntity &meet, const QString &identifier)
{
    NotificationContent content;
    content.title = meet.metName;
    //% "It's time for your meeting."
    content.body = qtTrId("meet-alarm-notification-body");

    std::optional<QString> soundName;
    // Voice mode renders a file for each identifier, while the other modes share one installed
    // copy of a theme sound. If either step yields nothing, the default sound plays.
    const MeetAlarmModeEnum mode = MeetAlarmModeStore::load();
    if (mode == MeetAlarmModeEnum::voice)
        soundName = synthesizeAlarmSound(meet, identifier);
    else
        soundName = installedSystemSound(mode);
    content.sound = soundName ? NotificationSound::named(*soundName) : NotificationSound::defaultSound();

    // The start itself, not the staggered moment, with its fraction.
    content.userInfo = QJsonObject{{QStringLiteral("metName"), meet.metName},
                                   {QStringLiteral("metDate"), double(meet.metDate.toMSecsSinceEpoch()) / 1000.0}};
    return content;
}

bool MeetAlarmUtil::setAlarm(const MeetEntity &meet)
{
    if (!isAlarmAllowed(meet))
        return false;
    if (!requestAuthorizationIfNeeded())
        return false;
    const QString identifier = alarmIdentifier(meet);
    // The first mark is taken under the lock, which is then released so the slow content() doesn't
    // hold up other arming or cancels.
    CancelMark mark;
    {
        std::lock_guard lock(s_armingMutex);
        mark = cancelMarkLocked(identifier);
    }

    NotificationContent alarmContent = content(meet, identifier);

    std::lock_guard lock(s_armingMutex);
    // The recheck happens under the same lock that covers the add, so no cancel can land between
    // the check and the add.
    if (cancelMarkLocked(identifier) != mark)
        return false; // cancelled while the sound was being made
    // Computed under the lock, so each arming call sees the requests that earlier arming calls
    // have already added.
    const QDateTime trigger = staggeredTriggerDate(meet);
    const auto center = UserNotificationCenter::current();
    if (const auto error = center->add(
            NotificationRequest{identifier, std::move(alarmContent), CalendarNotificationTrigger::matching(trigger)})) {
        qCWarning(lcAlarms) << "could not arm the alarm" << identifier << *error;
        return false;
    }
    // The identifier is recorded as armed only after the add succeeds; a failed add leaves the
    // armed set unchanged.
    ArmedAlarmsStore::insert(identifier);
    return true;
}

void MeetAlarmUtil::setDayAlarms(const QList<MeetEntity> &meets)
{
    for (const MeetEntity &meet : meets)
        setAlarm(meet);
}

void MeetAlarmUtil::cancelAlarm(const MeetEntity &meet)
{
    const QString identifier = alarmIdentifier(meet);
    std::lock_guard lock(s_armingMutex);
    // Bumped first, so a setAlarm that took its mark earlier fails its recheck.
    ++s_cancelCounts[identifier];
    UserNotificationCenter::current()->removePendingNotificationRequests({identifier});
    // Runs whatever the alarm mode; QFile::remove just returns false when there is no file.
    removeSoundFile(identifier);
    ArmedAlarmsStore::remove(identifier);
}

void MeetAlarmUtil::cancelDayAlarms(const QList<MeetEntity> &meets)
{
    for (const MeetEntity &meet : meets)
        cancelAlarm(meet);
}

void MeetAlarmUtil::cancelAllAlarms()
{
    std::lock_guard lock(s_armingMutex);
    // Makes every earlier mark stale at once, for any identifier.
    ++s_cancelAllCount;
    const auto center = UserNotificationCenter::current();
    // Files named from the pending identifiers go before the requests themselves; a pending
    // sample's file goes too.
    for (const auto &pending : center->pendingNotificationRequests())
        removeSoundFile(pending.request.identifier);
    center->removeAllPendingNotificationRequests();
    ArmedAlarmsStore::removeAll();
}

void MeetAlarmUtil::previewSampleAlarm()
{
    if (!requestAuthorizationIfNeeded())
        return;
    MeetEntity sample;
    sample.metName = MeetAlarmVoiceLanguageStore::load().sampleMeetingName();
    sample.metDate = QDateTime::currentDateTimeUtc();
    sample.metColor = meetings::MeetColor{QStringLiteral("#0A84FF")};
    // A prefix and a fresh UUID pass isOwnAlarmIdentifier, so voice mode renders a file, yet never
    // equal any meeting's identifier.
    const QString identifier = QLatin1String(sampleIdentifierPrefix) + upperUuid(QUuid::createUuid());

    NotificationContent sampleContent = content(sample, identifier);
    // The sample takes no cancel mark; the lock only orders its add with the other changes to the
    // pending requests.
    std::lock_guard lock(s_armingMutex);
    if (const auto error = UserNotificationCenter::current()->add(
            NotificationRequest{identifier, std::move(sampleContent), TimeIntervalNotificationTrigger{3.0, {}}}))
        qCWarning(lcAlarms) << "could not add the sample alarm:" << *error;
}

platform::NotificationAlertStyle MeetAlarmUtil::currentAlertStyle()
{
    return UserNotificationCenter::current()->notificationSettings().alertStyle;
}

// ----- Sounds -----

bool MeetAlarmUtil::isOwnAlarmIdentifier(const QString &identifier)
{
    // Anchored at both ends, so only these exact shapes pass and no other character ever reaches a
    // file path.
    static const QRegularExpression shape(QStringLiteral(
        "\\A(?:preview-sample-alarm-)?[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\z"));
    return shape.match(identifier).hasMatch();
}

QString MeetAlarmUtil::spokenSoundFileName(const QString &identifier)
{
    return QStringLiteral("meet-alarm-") + identifier + QStringLiteral(".wav");
}

QString MeetAlarmUtil::spokenSentence(const MeetEntity &meet)
{
    const meetings::MeetAlarmVoiceLanguageEnum language = MeetAlarmVoiceLanguageStore::load();
    // Builds a fresh template repository over the standard defaults on every call.
    const meetings::AlarmMessageApplication messages(std::make_shared<meetings::LocalAlarmMessageTemplateRepositoryImpl>(
        meetings::AlarmMessageTemplateDatabase(platform::Defaults::standard())));
    return messages.renderedText(meet.metName, language.spokenText(meet.metName));
}

std::optional<QString> MeetAlarmUtil::synthesizeAlarmSound(const MeetEntity &meet, const QString &identifier)
{
    // Other identifiers get no file and fall back to the default sound.
    if (!isOwnAlarmIdentifier(identifier))
        return std::nullopt;
    const QString fileName = spokenSoundFileName(identifier);
    if (!platform::Paths::ensureDirectory(UserNotificationCenter::soundsDirectory()))
        return std::nullopt;
    const QString voice = MeetAlarmVoiceLanguageStore::load().sayVoiceName();
    if (!platform::SpeechSynthesizer::renderToWav(spokenSentence(meet), voice, soundPath(fileName)))
        return std::nullopt;
    return fileName;
}

std::optional<QString> MeetAlarmUtil::installedSystemSound(MeetAlarmModeEnum mode)
{
    const auto source = mode.systemSoundSourceFileName();
    const auto installed = mode.installedSoundFileName();
    // A mode without both names, such as voice, gives nothing and so the default sound.
    if (!source || !installed)
        return std::nullopt;
    if (!platform::SystemSounds::installCopy(*source, soundPath(*installed)))
        return std::nullopt;
    return *installed;
}

void MeetAlarmUtil::removeSoundFile(const QString &identifier)
{
    // The same check as when naming, so only files this engine names are ever deleted.
    if (!isOwnAlarmIdentifier(identifier))
        return;
    QFile::remove(soundPath(spokenSoundFileName(identifier)));
}

} // namespace tollis::app
