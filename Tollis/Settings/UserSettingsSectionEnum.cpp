/*
 * Maps each settings section value to what its tab shows, a localisation key for the title and a
 * symbol name, and lists the sections in tab order. The two functions are kept apart, so a new
 * section needs a case in of() and an entry in allCases().
 */
#include "UserSettingsSectionEnum.h"

namespace tollis::app {

UserSettingsSection UserSettingsSection::of(UserSettingsSectionEnum section)
{
    switch (section) {
    case UserSettingsSectionEnum::MyAccount:
        return {section, QStringLiteral("user-settings-my-account-section-title"), QStringLiteral("person.crop.circle.fill")};
    case UserSettingsSectionEnum::Schedule:
        return {section, QStringLiteral("user-settings-schedule-section-title"), QStringLiteral("clock")};
    case UserSettingsSectionEnum::Accounts:
        // Accounts takes the accounts screen's own title key rather than a settings-specific one.
        return {section, QStringLiteral("accounts-screen-title"), QStringLiteral("at")};
    case UserSettingsSectionEnum::Calendars:
        return {section, QStringLiteral("user-settings-calendars-section-title"), QStringLiteral("calendar")};
    case UserSettingsSectionEnum::Alarm:
        return {section, QStringLiteral("user-settings-alarm-section-title"), QStringLiteral("bell.fill")};
    case UserSettingsSectionEnum::Help:
        return {section, QStringLiteral("user-settings-help-section-title"), QStringLiteral("questionmark.circle")};
    }
    // A value outside the six enumerators, such as one cast from an int, gets a default section:
    // MyAccount with an empty key and icon.
    return {};
}

QList<UserSettingsSectionEnum> UserSettingsSection::allCases()
{
    return {UserSettingsSectionEnum::MyAccount, UserSettingsSectionEnum::Schedule, UserSettingsSectionEnum::Accounts,
            UserSettingsSectionEnum::Calendars, UserSettingsSectionEnum::Alarm,     UserSettingsSectionEnum::Help};
}

} // namespace tollis::app
