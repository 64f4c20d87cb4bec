#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tollis::app::settings {
Q_NAMESPACE
QML_NAMED_ELEMENT(UserSettingsSection)

// The six sections of the settings window, in the order of its tabs. A
// value is its own identity.
enum class UserSettingsSectionEnum {
    MyAccount,
    Schedule,
    Accounts,
    Calendars,
    Alarm,
    Help,
};
Q_ENUM_NS(UserSettingsSectionEnum)

} // namespace tollis::app::settings

namespace tollis::app {

using settings::UserSettingsSectionEnum;

// What a tab shows of its section: the localisation key of its title and
// its symbol name.
class UserSettingsSection
{
    Q_GADGET
    Q_PROPERTY(tollis::app::settings::UserSettingsSectionEnum section MEMBER section CONSTANT)
    Q_PROPERTY(QString titleKey MEMBER titleKey CONSTANT)
    Q_PROPERTY(QString iconSystemName MEMBER iconSystemName CONSTANT)

public:
    UserSettingsSectionEnum section = UserSettingsSectionEnum::MyAccount;
    QString titleKey;
    QString iconSystemName;

    [[nodiscard]] static UserSettingsSection of(UserSettingsSectionEnum section);
    // The six sections in tab order.
    [[nodiscard]] static QList<UserSettingsSectionEnum> allCases();
};

} // namespace tollis::app
