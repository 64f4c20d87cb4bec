/*
 * Runs the calendar accounts tab on top of the registry. runLoad opens the registry once on the
 * worker pool and stores the application. After that, every read and write goes through a
 * CalendarProviderController that controller() builds on demand, and its onSaved callback calls
 * refresh(). runLoad and refresh both end in applyAccounts, which pushes the list to the accounts
 * model, fills an empty selection and announces the selected account. Adding is a coroutine that
 * ends in addRequestFinished, either directly or through refuseAdd. Each instance copies seams()
 * when it is constructed, so an Override only reaches view models made while it lives.
 */
#include "CalendarProvidersViewModel.h"

#include <CalendarProviderDatabase.h>
#include <CalendarStore/CalendarAccess.h>
#include <EventKitPermissionRepositoryImpl.h>
#include <LocalRegistryRepositoryImpl.h>

#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <mutex>

namespace tollis::app {

namespace {
Q_LOGGING_CATEGORY(lcAccounts, "tollis.CalendarProvidersView")

using calendarproviders::AccountProviderEnum;
using calendarproviders::CalendarProviderDatabase;
using calendarproviders::CalendarProviderEntity;
using calendarproviders::CalendarProviderEntityList;
using calendarproviders::CalendarProviderRegistryApplication;
using calendarproviders::ResultEntity;

// Guards `overridden` so that reads in seams() and swaps by Override constructors and destructors
// do not interleave.
std::mutex seamsMutex;
std::optional<CalendarProvidersViewModel::Seams> overridden;

CalendarProvidersViewModel::Seams liveSeams()
{
    // Only eventKit is served, so availableProviders offers at most that one kind.
    return {.makeDatabase = &CalendarProviderDatabase::make,
            .makePermissionRepository = [] { return std::make_shared<calendarproviders::EventKitPermissionRepositoryImpl>(); },
            .servedKinds = {AccountProviderEnum::eventKit}};
}

} // namespace

// ---- seams

CalendarProvidersViewModel::Seams CalendarProvidersViewModel::seams()
{
    std::lock_guard lock(seamsMutex);
    // Returns a copy, so a later Override does not reach view models that were already built.
    return overridden ? *overridden : liveSeams();
}

CalendarProvidersViewModel::Override::Override(Seams seams)
{
    std::lock_guard lock(seamsMutex);
    // Saved so that nested Overrides unwind in reverse order: the inner destructor puts back the
    // outer seams, and the outer one puts back none.
    m_previous = overridden;
    overridden = std::move(seams);
}

CalendarProvidersViewModel::Override::~Override()
{
    std::lock_guard lock(seamsMutex);
    overridden = m_previous;
}

// ---- screen

struct CalendarProvidersViewModel::Loaded
{
    // Absent when the database could not be made; load() then tries again on its next call.
    std::optional<CalendarProviderRegistryApplication> application;
    CalendarProviderEntityList accounts;
};

CalendarProvidersViewModel::CalendarProvidersViewModel(QObject *parent)
    : QObject(parent)
{
}

QList<AccountProviderEnum> CalendarProvidersViewModel::availableProviders() const
{
    // Which kinds may still be added is known only once the accounts were read.
    if (!m_hasRead)
        return {};
    QList<AccountProviderEnum> kinds;
    for (const AccountProviderEnum kind : m_seams.servedKinds) {
        const bool hasAccount = std::any_of(m_accounts.cbegin(), m_accounts.cend(),
                                            [kind](const CalendarProviderEntity &a) { return a.capProvider == kind; });
        // A kind that allows several accounts stays offered after it has been added; a one-account
        // kind drops out once any account has it.
        if (kind.allowsMultipleAccounts() || !hasAccount)
            kinds << kind;
    }
    return kinds;
}

QStringList CalendarProvidersViewModel::availableProviderRawValues() const
{
    QStringList rawValues;
    for (const AccountProviderEnum kind : availableProviders())
        rawValues << kind.rawValue();
    return rawValues;
}

std::optional<CalendarProviderEntity> CalendarProvidersViewModel::selectedAccount() const
{
    if (!m_selectedAccountID)
        return std::nullopt;
    // The id is looked up in the current list each time. After a reload that dropped the account,
    // every selected* getter returns its empty value while the id stays set.
    for (const CalendarProviderEntity &account : m_accounts) {
        if (account.capId == *m_selectedAccountID)
            return account;
    }
    return std::nullopt;
}

bool CalendarProvidersViewModel::selectedAccountIsEnabled() const
{
    const std::optional<CalendarProviderEntity> account = selectedAccount();
    return account && account->capIsEnabled;
}

QString CalendarProvidersViewModel::selectedAccountDescription() const
{
    const std::optional<CalendarProviderEntity> account = selectedAccount();
    return account ? account->capDescription : QString();
}

QString CalendarProvidersViewModel::selectedAccountEmail() const
{
    const std::optional<CalendarProviderEntity> account = selectedAccount();
    return account ? account->capEmail : QString();
}

QString CalendarProvidersViewModel::deleteConfirmationTitle() const
{
    const std::optional<CalendarProviderEntity> account = selectedAccount();
    if (!account)
        return {};
    //: %1 is the kind's name, such as "iOS calendar".
    return qtTrId("accounts-delete-confirmation-title").arg(account->capProvider.displayName());
}

QString CalendarProvidersViewModel::deleteConfirmationIconSystemName() const
{
    const std::optional<CalendarProviderEntity> account = selectedAccount();
    return account ? account->capProvider.iconSystemName() : QString();
}

QString CalendarProvidersViewModel::permissionDeniedMessage() const
{
    switch (m_addRefusal) {
    case AddRefusal::none:
        return {};
    case AddRefusal::accessNotGranted:
        //: %1 is the calendar folder's path.
        return qtTrId("accounts-permission-denied-message").arg(platform::CalendarAccess::defaultRootPath());
    case AddRefusal::kindNotServed:
        return qtTrId("accounts-kind-not-served-message");
    case AddRefusal::registryUnavailable:
        return qtTrId("accounts-registry-unavailable-message");
    }
    return {};
}

std::optional<CalendarProviderController> CalendarProvidersViewModel::controller()
{
    // Without a registry there is no controller. Edits and removals then do nothing, and refresh
    // applies an empty list.
    if (!m_application)
        return std::nullopt;
    // The controller may outlive the screen (an add request still running);
    // it reloads only a screen that is still there.
    return CalendarProviderController(*m_application, [self = QPointer(this)] {
        if (self)
            self->refresh();
    });
}

void CalendarProvidersViewModel::load()
{
    // Blocks a second load while one is running and after one has succeeded. A failed load leaves
    // m_application empty, so the next load() retries.
    if (m_application || m_isLoading)
        return;
    runLoad();
}

QCoro::Task<> CalendarProvidersViewModel::runLoad()
{
    m_isLoading = true;
    Q_EMIT isLoadingChanged();

    QPointer<CalendarProvidersViewModel> self(this);
    // The seams are copied into the worker, so the worker touches no member of this object off the
    // main thread.
    QFuture<Loaded> loading = QtConcurrent::run([seams = m_seams] {
        Loaded loaded;
        // A missing factory yields a default ResultEntity, which goes through the same check as a
        // real result.
        const ResultEntity made = seams.makeDatabase ? seams.makeDatabase() : ResultEntity{};
        const std::optional<CalendarProviderDatabase> database =
            made.result ? made.dataAs<CalendarProviderDatabase>() : std::nullopt;
        if (!database) {
            qCWarning(lcAccounts) << "the calendar account registry could not be opened:" << made.failureText();
            return loaded;
        }
        loaded.application.emplace(std::make_shared<calendarproviders::LocalRegistryRepositoryImpl>(*database),
                                   seams.makePermissionRepository ? seams.makePermissionRepository() : nullptr);
        // Built with an empty onSaved because nothing may call back into this object from the
        // worker.
        loaded.accounts = CalendarProviderController(*loaded.application, {}).getAllAccounts();
        return loaded;
    });
    const Loaded loaded = co_await loading;
    // If the view model was destroyed while the worker ran, nothing is written and the loaded
    // registry is dropped.
    if (!self)
        co_return;

    m_application = loaded.application;
    // Set even when the registry failed to open. An empty list is then applied, and
    // availableProviders offers every served kind.
    m_hasRead = true;
    applyAccounts(loaded.accounts);
    m_isLoading = false;
    Q_EMIT isLoadingChanged();
    Q_EMIT loadApplied();
}

void CalendarProvidersViewModel::refresh()
{
    const std::optional<CalendarProviderController> accountsController = controller();
    // With no registry an empty list is applied, which clears the rows.
    applyAccounts(accountsController ? accountsController->getAllAccounts() : CalendarProviderEntityList());
}

void CalendarProvidersViewModel::applyAccounts(CalendarProviderEntityList accounts)
{
    m_accounts = std::move(accounts);
    // The accounts model matches rows by capId, so an unchanged list moves no rows.
    m_accountsModel.setAccounts(m_accounts);
    // A selection is kept even when no account carries it any more.
    if (!m_selectedAccountID && !m_accounts.isEmpty())
        setSelectedAccountID(m_accounts.constFirst().capId);
    Q_EMIT accountsChanged();
    // Runs on every reload and bumps the revision even when the selected account is unchanged, so
    // the pane rereads it and can put back a text the registry refused.
    announceSelectedAccount();
}

void CalendarProvidersViewModel::select(const QString &capId)
{
    // Clicking the row that is already selected neither bumps the revision nor re-announces.
    if (m_selectedAccountID == capId)
        return;
    setSelectedAccountID(capId);
    announceSelectedAccount();
}

void CalendarProvidersViewModel::setSelectedAccountID(const std::optional<QString> &id)
{
    if (m_selectedAccountID == id)
        return;
    m_selectedAccountID = id;
    // The model is brought in step before selectedAccountIDChanged, so any binding that reads
    // either one sees the same id.
    m_accountsModel.setSelectedAccountID(id);
    Q_EMIT selectedAccountIDChanged();
}

void CalendarProvidersViewModel::announceSelectedAccount()
{
    ++m_selectedAccountRevision;
    Q_EMIT selectedAccountChanged();
    Q_EMIT deleteConfirmationChanged();
}

void CalendarProvidersViewModel::setShowingProviderPicker(bool showing)
{
    if (m_isShowingProviderPicker == showing)
        return;
    m_isShowingProviderPicker = showing;
    Q_EMIT isShowingProviderPickerChanged();
}

void CalendarProvidersViewModel::setShowingDeleteConfirmation(bool showing)
{
    if (m_isShowingDeleteConfirmation == showing)
        return;
    m_isShowingDeleteConfirmation = showing;
    Q_EMIT deleteConfirmationChanged();
}

void CalendarProvidersViewModel::requestAddProvider()
{
    setShowingProviderPicker(true);
}

void CalendarProvidersViewModel::cancelProviderPicker()
{
    setShowingProviderPicker(false);
}

void CalendarProvidersViewModel::addProvider(const QString &rawValue)
{
    runAddProvider(rawValue);
}

QCoro::Task<> CalendarProvidersViewModel::runAddProvider(QString rawValue)
{
    const std::optional<AccountProviderEnum> kind = AccountProviderEnum::fromRawValue(rawValue);
    // Both an unknown raw text and a kind this computer does not serve end as kindNotServed.
    if (!kind || !m_seams.servedKinds.contains(*kind)) {
        refuseAdd(AddRefusal::kindNotServed);
        co_return;
    }
    std::optional<CalendarProviderController> accountsController = controller();
    if (!accountsController) {
        refuseAdd(AddRefusal::registryUnavailable);
        co_return;
    }

    QPointer<CalendarProvidersViewModel> self(this);
    // accountsController is a local of the coroutine frame, so it stays usable for add() after the
    // await even if this object is gone.
    QCoro::Task<bool> asking = accountsController->requestAccess(*kind);
    const bool granted = co_await asking;
    // The account is registered even when the screen went meanwhile; the
    // controller then reloads nothing. The registry refuses a second account
    // of a one-account kind, so two quick Continues add one.
    if (granted)
        accountsController->add(*kind);
    // Only view state is skipped once the object is gone; finishedAddRequests counts only the
    // requests that ended while the screen lived.
    if (!self)
        co_return;
    if (granted) {
        setShowingProviderPicker(false);
        ++m_finishedAddRequests;
        Q_EMIT addRequestFinished();
    } else {
        refuseAdd(AddRefusal::accessNotGranted);
    }
}

void CalendarProvidersViewModel::refuseAdd(AddRefusal refusal)
{
    // The picker goes first, then the alert shows.
    setShowingProviderPicker(false);
    // The refusal stays stored after dismissal, and permissionDeniedMessage keeps reading it until
    // the next refusal replaces it.
    m_addRefusal = refusal;
    m_isShowingPermissionDeniedAlert = true;
    Q_EMIT permissionDeniedAlertChanged();
    // Refusals count as finished requests too, so anyone waiting on the count sees every outcome.
    ++m_finishedAddRequests;
    Q_EMIT addRequestFinished();
}

void CalendarProvidersViewModel::dismissPermissionDeniedAlert()
{
    if (!m_isShowingPermissionDeniedAlert)
        return;
    m_isShowingPermissionDeniedAlert = false;
    Q_EMIT permissionDeniedAlertChanged();
}

void CalendarProvidersViewModel::requestRemove()
{
    // hasSelectedAccount requires the id to be in the list and not merely set, so a kept stale id
    // asks for nothing.
    if (!hasSelectedAccount())
        return;
    setShowingDeleteConfirmation(true);
}

void CalendarProvidersViewModel::confirmRemove()
{
    // Removal comes first. It clears the selection and announces it, so isDeleteConfirmationDrawn
    // is already false before the overlay flag drops.
    removeSelected();
    setShowingDeleteConfirmation(false);
}

void CalendarProvidersViewModel::cancelRemove()
{
    setShowingDeleteConfirmation(false);
}

void CalendarProvidersViewModel::removeSelected()
{
    if (!m_selectedAccountID)
        return;
    if (std::optional<CalendarProviderController> accountsController = controller())
        accountsController->removeSelected(*m_selectedAccountID);
    // Left empty here; applyAccounts picks the first account on a later reload only while the
    // selection is empty.
    setSelectedAccountID(std::nullopt);
    announceSelectedAccount();
}

template<typename Change>
void CalendarProvidersViewModel::changeSelectedAccount(const Change &change)
{
    const std::optional<CalendarProviderEntity> account = selectedAccount();
    std::optional<CalendarProviderController> accountsController = controller();
    // A stale id or a missing registry turns every pane edit into a no-op.
    if (account && accountsController)
        change(*accountsController, *account);
}

void CalendarProvidersViewModel::setSelectedAccountEnabled(bool isEnabled)
{
    changeSelectedAccount([isEnabled](CalendarProviderController &c, const CalendarProviderEntity &account) {
        c.setEnabled(account, isEnabled);
    });
}

void CalendarProvidersViewModel::setSelectedAccountDescription(const QString &description)
{
    // Captured by reference; this is sound because changeSelectedAccount calls the lambda before
    // returning.
    changeSelectedAccount([&description](CalendarProviderController &c, const CalendarProviderEntity &account) {
        c.setDescription(account, description);
    });
}

void CalendarProvidersViewModel::setSelectedAccountEmail(const QString &email)
{
    changeSelectedAccount([&email](CalendarProviderController &c, const CalendarProviderEntity &account) {
        c.setEmail(account, email);
    });
}

} // namespace tollis::app
