#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tollis::meetings {

// The language of the spoken alarm.
class MeetAlarmVoiceLanguageEnum
{
public:
    enum Value { spanish, english };

    constexpr MeetAlarmVoiceLanguageEnum(Value value)
        : m_value(value)
    {
    }

    // Declaration order: spanish, english.
    [[nodiscard]] static QList<MeetAlarmVoiceLanguageEnum> allCases();
    [[nodiscard]] static std::optional<MeetAlarmVoiceLanguageEnum> fromRawValue(const QString &rawValue);

    [[nodiscard]] constexpr Value value() const { return m_value; }
    // "spanish", "english"; also the identity.
    [[nodiscard]] QString rawValue() const;
    [[nodiscard]] QString id() const { return rawValue(); }
    [[nodiscard]] QString titleKey() const;
    // The speech engine's (espeak-ng) voice: "es-419", "en-us".
    [[nodiscard]] QString sayVoiceName() const;
    // The meeting name of the sample alarm the preference pane plays.
    [[nodiscard]] QString sampleMeetingName() const;
    // "Tienes a <name>." / "You have a <name>.", the name inserted unchanged.
    [[nodiscard]] QString spokenText(const QString &meetName) const;

    friend constexpr bool operator==(MeetAlarmVoiceLanguageEnum a, MeetAlarmVoiceLanguageEnum b)
    {
        return a.m_value == b.m_value;
    }

private:
    Value m_value;
};

} // namespace tollis::meetings
