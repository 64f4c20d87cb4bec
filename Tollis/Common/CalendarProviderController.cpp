/*
 * Wraps the account-registry use cases for the screens. Each mutating method calls the registry,
 * discards its answer and then runs notifySaved. notifySaved rereads all accounts, stores the set
 * of enabled provider kinds, invokes the optional callback and posts the change notification.
 * Updates go through save, which rebuilds the entity from the given account with only the enabled
 * flag, description and e-mail replaced. removeAll is the only mutator that reports success, and
 * requestAccess moves the possibly blocking access request onto QtConcurrent's pool, resuming the
 * coroutine when the future finishes.
 */
#include "CalendarProviderController.h"

#include <EnabledCalendarProvidersStore.h>
#include <Notifications/NotificationCenter.h>

#include <QSet>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace tollis::app {

using calendarproviders::AccountProviderEnum;
using calendarproviders::CalendarProviderEntity;
using calendarproviders::CalendarProviderEntityList;
using calendarproviders::EnabledCalendarProvidersStore;

CalendarProviderController::CalendarProviderController(calendarproviders::CalendarProviderRegistryApplication application,
                                                       std::function<void()> onSaved)
    : m_application(std::move(application))
    , m_onSaved(std::move(onSaved))
{
}

CalendarProviderEntityList CalendarProviderController::getAllAccounts() const
{
    return m_application.getAll().dataAs<CalendarProviderEntityList>().value_or(CalendarProviderEntityList());
}

void CalendarProviderController::add(AccountProviderEnum kind)
{
    // Every registered account counts towards the number, whatever its kind.
    const qsizetype count = getAllAccounts().size();
    // With no accounts registered the suffix is empty. With two already registered, count is 2 and
    // the suffix is " 3", so the description ends in "Cuenta <name> 3" and the e-mail's local part
    // gets "3" once the space is trimmed.
    const QString suffix = count < 1 ? QString() : QStringLiteral(" ") + QString::number(count + 1);

    CalendarProviderEntity account;
    // A fresh upper-case UUID without braces becomes the id that update and remove later match on.
    account.capId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    account.capProvider = kind;
    account.capDisplayName = kind.displayName();
    account.capDescription = QStringLiteral("Cuenta ") + kind.displayName() + suffix;
    account.capEmail = kind.rawValue() + suffix.trimmed() + QStringLiteral("@") + placeholderEmailDomain;
    account.capIsEnabled = true;
    account.capRegisteredAt = QDateTime::currentDateTimeUtc();

    (void)m_application.create(account);
    // Runs whether or not create succeeded, so listeners always reload what the registry actually
    // holds.
    notifySaved();
}

void CalendarProviderController::setEnabled(const CalendarProviderEntity &account, bool isEnabled)
{
    save(account, isEnabled, account.capDescription, account.capEmail);
}

void CalendarProviderController::setDescription(const CalendarProviderEntity &account, const QString &description)
{
    save(account, account.capIsEnabled, description, account.capEmail);
}

void CalendarProviderController::setEmail(const CalendarProviderEntity &account, const QString &email)
{
    save(account, account.capIsEnabled, account.capDescription, email);
}

void CalendarProviderController::removeSelected(const QString &id)
{
    (void)m_application.remove(id);
    notifySaved();
}

bool CalendarProviderController::removeAll()
{
    const calendarproviders::ResultEntity listed = m_application.getAll();
    const std::optional<CalendarProviderEntityList> accounts = listed.dataAs<CalendarProviderEntityList>();
    // Starts true only when the listing call succeeded and its data decoded as a list; an
    // unreadable list leaves the loop with nothing to remove.
    bool removedAll = listed.result && accounts.has_value();
    for (const CalendarProviderEntity &account : accounts.value_or(CalendarProviderEntityList()))
        removedAll = m_application.remove(account.capId).result && removedAll;
    // Notifies once, after every removal has been attempted, rather than once per account.
    notifySaved();
    return removedAll;
}

void CalendarProviderController::syncEnabledProviders()
{
    notifySaved();
}

// The lambda captures the copied use cases and the kind by value, so the pool thread reads nothing
// through this controller.
QCoro::Task<bool> CalendarProviderController::requestAccess(AccountProviderEnum kind) const
{
    // The platform may ask the user and block; copies of the use cases
    // share the repositories.
    const calendarproviders::CalendarProviderRegistryApplication application = m_application;
    // Held in a variable: GCC 12 destroys a co_awaited temporary future twice.
    QFuture<bool> asking = QtConcurrent::run([application, kind] { return application.requestAccess(kind).result; });
    // Suspends the coroutine until the pool thread returns the registry answer's result flag.
    const bool granted = co_await asking;
    co_return granted;
}

void CalendarProviderController::save(const CalendarProviderEntity &account, bool isEnabled, const QString &description,
                                      const QString &email)
{
    // Only the seven fields set below are carried over; any other field of the entity is passed to
    // update with its default-constructed value.
    CalendarProviderEntity changed;
    changed.capId = account.capId;
    changed.capProvider = account.capProvider;
    changed.capDisplayName = account.capDisplayName;
    changed.capRegisteredAt = account.capRegisteredAt;
    changed.capIsEnabled = isEnabled;
    changed.capDescription = description;
    changed.capEmail = email;
    (void)m_application.update(changed);
    notifySaved();
}

void CalendarProviderController::notifySaved()
{
    // Reading the list also makes the registry rewrite the widget's mirror.
    QSet<AccountProviderEnum> enabledKinds;
    const CalendarProviderEntityList accounts = getAllAccounts();
    // The set collapses several enabled accounts of one kind into a single entry, so a kind is
    // stored when at least one of its accounts is enabled, and disabled accounts contribute
    // nothing.
    for (const CalendarProviderEntity &account : accounts) {
        if (account.capIsEnabled)
            enabledKinds.insert(account.capProvider);
    }
    EnabledCalendarProvidersStore::save(enabledKinds);
    // An empty callback is skipped; the file write above and the post below still happen.
    if (m_onSaved)
        m_onSaved();
    platform::NotificationCenter::instance()->post(platform::NotificationCenter::calendarAccountsDidChange);
}

} // namespace tollis::app
