#pragma once

#include <AccountProviderEnum.h>
#include <CalendarProviderEntity.h>
#include <CalendarProviderRegistryApplication.h>

#include <QCoro/QCoroTask>

#include <QString>

#include <functional>

namespace tollis::app {

// The one way the screens change the calendar-account registry. After every
// change, accepted or refused, it writes the enabled kinds to
// "enabledCalendarProviders.json", calls onSaved and posts
// calendarAccountsDidChange, in that order, so the file and the listeners
// always follow what the registry holds. The registry's own answers are
// dropped; the caller learns the outcome from the reload onSaved triggers.
//
// A plain value used on the main thread: each call runs the registry on the
// caller's thread, except requestAccess(), which runs on the worker pool.
class CalendarProviderController
{
public:
    // The domain after "@" in the placeholder e-mail of a new account.
    static inline const QString placeholderEmailDomain = QStringLiteral("calendar.invalid");

    CalendarProviderController(calendarproviders::CalendarProviderRegistryApplication application,
                               std::function<void()> onSaved);

    // The registry's accounts in its order; empty when they cannot be read.
    [[nodiscard]] calendarproviders::CalendarProviderEntityList getAllAccounts() const;

    // Registers a new enabled account of the kind: "Cuenta <display name>"
    // and "<raw value>@<placeholder domain>", numbered from the second
    // account on (" 2", "2").
    void add(calendarproviders::AccountProviderEnum kind);
    void setEnabled(const calendarproviders::CalendarProviderEntity &account, bool isEnabled);
    void setDescription(const calendarproviders::CalendarProviderEntity &account, const QString &description);
    void setEmail(const calendarproviders::CalendarProviderEntity &account, const QString &email);
    void removeSelected(const QString &id);
    // Deletes every account; a failed deletion does not stop the others.
    // Whether every account is gone (false when the registry could not be
    // read or one deletion failed).
    bool removeAll();
    // The after-change steps alone, so the file matches the stored accounts.
    void syncEnabledProviders();

    // Whether full calendar access is (or becomes) granted.
    [[nodiscard]] QCoro::Task<bool> requestAccess(calendarproviders::AccountProviderEnum kind) const;

private:
    void save(const calendarproviders::CalendarProviderEntity &account, bool isEnabled, const QString &description,
              const QString &email);
    void notifySaved();

    calendarproviders::CalendarProviderRegistryApplication m_application;
    std::function<void()> m_onSaved;
};

} // namespace tollis::app
