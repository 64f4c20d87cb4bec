#pragma once

#include "Defaults/Defaults.h"
#include "MeetAlarmModeEnum.h"
#include "MeetEntity.h"
#include "UserNotifications/NotificationRequest.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tollis::app {

// The meeting alarm engine: which meetings may have an alarm, arming and
// cancelling one local notification per meeting at its start (staggered
// against other alarms of the same start), the sample alarm, and the
// sounds the alarms play. The armed set (ArmedAlarmsStore) and the pending
// requests of the application's UserNotificationCenter are its state.
//
// Everything here is synchronous; the operations that wait (for the
// notification service or the speech tool) are meant to run on a worker
// thread. Arming, cancelling and every change of the armed set take turns,
// so concurrent arming neither loses an armed identifier nor puts two
// alarms on the same staggered minute.
class MeetAlarmUtil
{
public:
    MeetAlarmUtil() = delete;

    // ----- Rules (read-only) -----

    // Backend meetings; meetings created in the application (always judged
    // by the standard defaults); meetings of calendars enabled for alarms.
    [[nodiscard]] static bool isAlarmAllowed(const meetings::MeetEntity &meet,
                                             const platform::Defaults &defaults = platform::Defaults::standard());
    // Allowed, not all-day, and starting at or after `now`.
    [[nodiscard]] static bool isAlarmEligible(const meetings::MeetEntity &meet,
                                              const QDateTime &now = QDateTime::currentDateTimeUtc(),
                                              const platform::Defaults &defaults = platform::Defaults::standard());
    [[nodiscard]] static bool isAlarmSetSync(const meetings::MeetEntity &meet,
                                             const platform::Defaults &defaults = platform::Defaults::standard());
    [[nodiscard]] static bool isAlarmSet(const meetings::MeetEntity &meet,
                                         const platform::Defaults &defaults = platform::Defaults::standard());
    // Some allowed meeting in the list, and every allowed one armed.
    [[nodiscard]] static bool isDayAlarmSet(const QList<meetings::MeetEntity> &meets,
                                            const platform::Defaults &defaults = platform::Defaults::standard());

    // The meeting's alarm identifier: its metId as upper-case UUID text.
    [[nodiscard]] static QString alarmIdentifier(const meetings::MeetEntity &meet);

    // ----- Scheduling -----

    // True when the alarm was added and recorded as armed.
    static bool setAlarm(const meetings::MeetEntity &meet);
    static void setDayAlarms(const QList<meetings::MeetEntity> &meets);
    static void cancelAlarm(const meetings::MeetEntity &meet);
    static void cancelDayAlarms(const QList<meetings::MeetEntity> &meets);
    static void cancelAllAlarms();
    // A sample alarm three seconds ahead, never recorded as armed.
    static void previewSampleAlarm();
    [[nodiscard]] static platform::NotificationAlertStyle currentAlertStyle();

    static constexpr const char *sampleIdentifierPrefix = "preview-sample-alarm-";

    // ----- Steps, public for their tests -----

    [[nodiscard]] static bool requestAuthorizationIfNeeded();
    // metDate without its fraction of a second, one minute later for each
    // other pending calendar alarm at exactly that moment, two at most.
    [[nodiscard]] static QDateTime staggeredTriggerDate(const meetings::MeetEntity &meet);
    [[nodiscard]] static platform::NotificationContent content(const meetings::MeetEntity &meet,
                                                               const QString &identifier);

    // ----- Sounds, kept in UserNotificationCenter::soundsDirectory() -----

    // The user's template with the meeting's name, or the voice language's
    // own sentence when no template is stored.
    [[nodiscard]] static QString spokenSentence(const meetings::MeetEntity &meet);
    // "meet-alarm-" + identifier + ".wav".
    [[nodiscard]] static QString spokenSoundFileName(const QString &identifier);
    // Renders the spoken sentence for the meeting; the file name, or nothing.
    [[nodiscard]] static std::optional<QString> synthesizeAlarmSound(const meetings::MeetEntity &meet,
                                                                     const QString &identifier);
    // Copies the mode's theme sound once; the file name, or nothing for the
    // voice mode or when the copy cannot be made.
    [[nodiscard]] static std::optional<QString> installedSystemSound(meetings::MeetAlarmModeEnum mode);
    static void removeSoundFile(const QString &identifier);

    // Whether `identifier` is one this engine makes (a UUID, or the sample
    // prefix and a UUID): only those ever name a file.
    [[nodiscard]] static bool isOwnAlarmIdentifier(const QString &identifier);
};

} // namespace tollis::app
