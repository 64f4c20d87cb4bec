#pragma once

#include <CalendarProviderEntity.h>

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tollis::app {

// The rows of the calendar accounts list: one per registered account, in the
// registry's order, with the selection mark. The source of truth is the
// accounts screen's view model, which hands over each reloaded list; rows are
// kept, changed, moved, inserted and removed by capId, so a reload after a
// typed character changes one row in place instead of rebuilding the list.
class CalendarProviderAccountsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by CalendarProvidersViewModel")

public:
    enum Role {
        CapIdRole = Qt::UserRole + 1,
        ProviderNameRole,
        AccountDescriptionRole,
        IconSystemNameRole,
        IsSelectedRole,
    };
    Q_ENUM(Role)

    explicit CalendarProviderAccountsModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const calendarproviders::CalendarProviderEntityList &accounts() const { return m_accounts; }

    // Brings the rows to `accounts` (ids are unique in the registry).
    void setAccounts(const calendarproviders::CalendarProviderEntityList &accounts);
    // Marks the row whose capId equals `id` exactly; none when absent or unknown.
    void setSelectedAccountID(const std::optional<QString> &id);

private:
    [[nodiscard]] int rowOf(const QString &id, int from) const;
    [[nodiscard]] bool isSelected(const calendarproviders::CalendarProviderEntity &account) const;

    calendarproviders::CalendarProviderEntityList m_accounts;
    std::optional<QString> m_selectedAccountID;
};

} // namespace tollis::app
