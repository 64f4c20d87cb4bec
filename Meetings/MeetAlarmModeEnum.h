#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tollis::meetings {

// The sound of a meeting alarm: a spoken sentence, or one of two theme
// sounds that the alarm engine copies into the application's Sounds folder.
class MeetAlarmModeEnum
{
public:
    enum Value { voice, hero, funk };

    constexpr MeetAlarmModeEnum(Value value)
        : m_value(value)
    {
    }

    // Declaration order: voice, hero, funk.
    [[nodiscard]] static QList<MeetAlarmModeEnum> allCases();
    // Exact, case-sensitive match of a raw value.
    [[nodiscard]] static std::optional<MeetAlarmModeEnum> fromRawValue(const QString &rawValue);

    [[nodiscard]] constexpr Value value() const { return m_value; }
    // "voice", "hero", "funk"; also the identity.
    [[nodiscard]] QString rawValue() const;
    [[nodiscard]] QString id() const { return rawValue(); }
    // Localisation key of the mode's label.
    [[nodiscard]] QString titleKey() const;
    // The freedesktop theme sound the mode copies; none for voice.
    [[nodiscard]] std::optional<QString> systemSoundSourceFileName() const;
    // The copy's name in the Sounds folder, by which a notification names
    // its sound; none for voice.
    [[nodiscard]] std::optional<QString> installedSoundFileName() const;

    // Where the theme sounds are.
    static constexpr const char *systemSoundsDirectory = "/usr/share/sounds/freedesktop/stereo";

    friend constexpr bool operator==(MeetAlarmModeEnum a, MeetAlarmModeEnum b) { return a.m_value == b.m_value; }

private:
    Value m_value;
};

} // namespace tollis::meetings
