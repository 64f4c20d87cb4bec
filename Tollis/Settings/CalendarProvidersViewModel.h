#pragma once

#include "CalendarProviderAccountsModel.h"
#include "CalendarProviderController.h"

#include <AccountProviderEnum.h>
#include <CalendarPermissionRepository.h>
#include <CalendarProviderEntity.h>
#include <CalendarProviderRegistryApplication.h>
#include <ResultEntity.h>

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tollis::app {

// The calendar accounts tab: the registered accounts, the selection, and the
// three overlays (provider picker, delete confirmation, the alert when an
// account cannot be added). The registry is the source of truth: it is
// opened once per instance (on the worker pool) when the tab first comes on
// screen, and every change goes through a CalendarProviderController whose
// onSaved reloads the list, so the screen always shows what is stored.
// Edits run synchronously on the main thread (one registry write per typed
// character); only the calendar-access request runs on the pool. A request
// still running when the screen goes finishes its work (the account is
// registered) and writes no view state.
class CalendarProvidersViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CalendarProviderAccountsModel *accounts READ accountsModel CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isAccountsEmpty READ isAccountsEmpty NOTIFY accountsChanged)
    // Raw values of the kinds that may still be added; empty until the
    // accounts have been read once.
    Q_PROPERTY(QStringList availableProviders READ availableProviderRawValues NOTIFY accountsChanged)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY accountsChanged)
    Q_PROPERTY(bool canRemove READ canRemove NOTIFY selectedAccountIDChanged)
    Q_PROPERTY(QString selectedAccountID READ selectedAccountIDText NOTIFY selectedAccountIDChanged)
    // The selected account as the pane shows it. `selectedAccountRevision`
    // grows each time the account is announced (every reload and selection),
    // so the pane can put back a text the registry refused.
    Q_PROPERTY(bool hasSelectedAccount READ hasSelectedAccount NOTIFY selectedAccountChanged)
    Q_PROPERTY(bool selectedAccountIsEnabled READ selectedAccountIsEnabled NOTIFY selectedAccountChanged)
    Q_PROPERTY(QString selectedAccountDescription READ selectedAccountDescription NOTIFY selectedAccountChanged)
    Q_PROPERTY(QString selectedAccountEmail READ selectedAccountEmail NOTIFY selectedAccountChanged)
    Q_PROPERTY(int selectedAccountRevision READ selectedAccountRevision NOTIFY selectedAccountChanged)
    Q_PROPERTY(bool isShowingProviderPicker READ isShowingProviderPicker NOTIFY isShowingProviderPickerChanged)
    Q_PROPERTY(bool isShowingDeleteConfirmation READ isShowingDeleteConfirmation NOTIFY deleteConfirmationChanged)
    // Requested and an account selected: what is drawn.
    Q_PROPERTY(bool isDeleteConfirmationDrawn READ isDeleteConfirmationDrawn NOTIFY deleteConfirmationChanged)
    Q_PROPERTY(QString deleteConfirmationTitle READ deleteConfirmationTitle NOTIFY deleteConfirmationChanged)
    Q_PROPERTY(QString deleteConfirmationIconSystemName READ deleteConfirmationIconSystemName NOTIFY deleteConfirmationChanged)
    Q_PROPERTY(bool isShowingPermissionDeniedAlert READ isShowingPermissionDeniedAlert NOTIFY permissionDeniedAlertChanged)
    Q_PROPERTY(QString permissionDeniedMessage READ permissionDeniedMessage NOTIFY permissionDeniedAlertChanged)

public:
    // Why an account could not be added.
    enum class AddRefusal {
        none,
        accessNotGranted, // the calendar folder cannot be used (or made)
        kindNotServed,    // no such kind on this computer
        registryUnavailable, // the registry (its key in the keyring) could not be opened
    };

    // What the screen reaches out to; tests replace them.
    struct Seams
    {
        // CalendarProviderDatabase::make(): data is a CalendarProviderDatabase.
        std::function<calendarproviders::ResultEntity()> makeDatabase;
        // How calendar access is asked for (the calendar folder itself).
        std::function<std::shared_ptr<calendarproviders::CalendarPermissionRepository>()> makePermissionRepository;
        // The kinds this computer serves, in the order offered.
        QList<calendarproviders::AccountProviderEnum> servedKinds;
    };

    // The seams the application runs with, or a test's while an Override lives.
    [[nodiscard]] static Seams seams();

    class Override
    {
    public:
        explicit Override(Seams seams);
        ~Override();
        Override(const Override &) = delete;
        Override &operator=(const Override &) = delete;

    private:
        std::optional<Seams> m_previous;
    };

    explicit CalendarProvidersViewModel(QObject *parent = nullptr);

    [[nodiscard]] CalendarProviderAccountsModel *accountsModel() { return &m_accountsModel; }
    [[nodiscard]] const calendarproviders::CalendarProviderEntityList &accounts() const { return m_accounts; }
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] bool hasApplication() const { return m_application.has_value(); }
    [[nodiscard]] bool isAccountsEmpty() const { return m_accounts.isEmpty(); }
    [[nodiscard]] QList<calendarproviders::AccountProviderEnum> availableProviders() const;
    [[nodiscard]] QStringList availableProviderRawValues() const;
    [[nodiscard]] bool canAdd() const { return !availableProviders().isEmpty(); }
    [[nodiscard]] bool canRemove() const { return m_selectedAccountID.has_value(); }
    [[nodiscard]] std::optional<QString> selectedAccountID() const { return m_selectedAccountID; }
    [[nodiscard]] QString selectedAccountIDText() const { return m_selectedAccountID.value_or(QString()); }
    [[nodiscard]] std::optional<calendarproviders::CalendarProviderEntity> selectedAccount() const;
    [[nodiscard]] bool hasSelectedAccount() const { return selectedAccount().has_value(); }
    [[nodiscard]] bool selectedAccountIsEnabled() const;
    [[nodiscard]] QString selectedAccountDescription() const;
    [[nodiscard]] QString selectedAccountEmail() const;
    [[nodiscard]] int selectedAccountRevision() const { return m_selectedAccountRevision; }
    [[nodiscard]] bool isShowingProviderPicker() const { return m_isShowingProviderPicker; }
    [[nodiscard]] bool isShowingDeleteConfirmation() const { return m_isShowingDeleteConfirmation; }
    [[nodiscard]] bool isDeleteConfirmationDrawn() const { return m_isShowingDeleteConfirmation && hasSelectedAccount(); }
    [[nodiscard]] QString deleteConfirmationTitle() const;
    [[nodiscard]] QString deleteConfirmationIconSystemName() const;
    [[nodiscard]] bool isShowingPermissionDeniedAlert() const { return m_isShowingPermissionDeniedAlert; }
    [[nodiscard]] AddRefusal addRefusal() const { return m_addRefusal; }
    [[nodiscard]] QString permissionDeniedMessage() const;

    // The screen came on screen: the first time (or after a registry that
    // could not be opened) opens the registry and reads the accounts.
    Q_INVOKABLE void load();
    Q_INVOKABLE void select(const QString &capId);

    Q_INVOKABLE void requestAddProvider();
    Q_INVOKABLE void cancelProviderPicker();
    // The picker's Continue: asks for calendar access on the pool, then adds
    // the account or closes the picker and shows the alert.
    Q_INVOKABLE void addProvider(const QString &rawValue);

    // Without a selected account nothing is requested.
    Q_INVOKABLE void requestRemove();
    Q_INVOKABLE void confirmRemove();
    Q_INVOKABLE void cancelRemove();
    Q_INVOKABLE void dismissPermissionDeniedAlert();

    // The detail pane's changes, stored at once for the selected account.
    Q_INVOKABLE void setSelectedAccountEnabled(bool isEnabled);
    Q_INVOKABLE void setSelectedAccountDescription(const QString &description);
    Q_INVOKABLE void setSelectedAccountEmail(const QString &email);

    // Add requests that ended, granted or not, while the screen lived (tests
    // wait for it).
    [[nodiscard]] int finishedAddRequests() const { return m_finishedAddRequests; }

Q_SIGNALS:
    void isLoadingChanged();
    void accountsChanged();
    void selectedAccountIDChanged();
    void selectedAccountChanged();
    void isShowingProviderPickerChanged();
    void deleteConfirmationChanged();
    void permissionDeniedAlertChanged();
    void loadApplied();
    void addRequestFinished();

private:
    struct Loaded;
    [[nodiscard]] std::optional<CalendarProviderController> controller();
    QCoro::Task<> runLoad();
    QCoro::Task<> runAddProvider(QString rawValue);
    void refresh();
    void applyAccounts(calendarproviders::CalendarProviderEntityList accounts);
    void setSelectedAccountID(const std::optional<QString> &id);
    void announceSelectedAccount();
    void setShowingProviderPicker(bool showing);
    void setShowingDeleteConfirmation(bool showing);
    void refuseAdd(AddRefusal refusal);
    void removeSelected();
    template<typename Change>
    void changeSelectedAccount(const Change &change);

    Seams m_seams = seams();
    std::optional<calendarproviders::CalendarProviderRegistryApplication> m_application;
    calendarproviders::CalendarProviderEntityList m_accounts;
    std::optional<QString> m_selectedAccountID;
    bool m_isLoading = false;
    bool m_hasRead = false;
    bool m_isShowingProviderPicker = false;
    bool m_isShowingDeleteConfirmation = false;
    bool m_isShowingPermissionDeniedAlert = false;
    AddRefusal m_addRefusal = AddRefusal::none;
    int m_selectedAccountRevision = 0;
    int m_finishedAddRequests = 0;
    CalendarProviderAccountsModel m_accountsModel;
};

} // namespace tollis::app
