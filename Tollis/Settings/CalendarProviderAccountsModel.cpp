/*
 * Presents calendar-provider accounts as a flat list model whose rows show name, icon, description
 * and selection. `setAccounts` reconciles the current rows with a new list through row removals,
 * moves and inserts, plus `dataChanged` only for roles that differ. This lets views keep per-row
 * state across updates. The selection is held apart as an optional account id, and changing it
 * announces `isSelected` only on rows whose state flips.
 */
#include "CalendarProviderAccountsModel.h"

#include <QLoggingCategory>

#include <algorithm>
#include <utility>

namespace tollis::app {

namespace {
Q_LOGGING_CATEGORY(lcAccountsModel, "tollis.CalendarProviderAccountsModel")

using calendarproviders::CalendarProviderEntity;

// The roles a row shows; capIsEnabled, capEmail and the dates are not among them.
QList<int> changedRoles(const CalendarProviderEntity &before, const CalendarProviderEntity &after)
{
    QList<int> roles;
    // The name and the icon both derive from the provider kind, so a kind change announces both
    // roles.
    if (!(before.capProvider == after.capProvider)) {
        roles << CalendarProviderAccountsModel::ProviderNameRole << CalendarProviderAccountsModel::IconSystemNameRole;
    }
    if (before.capDescription != after.capDescription)
        roles << CalendarProviderAccountsModel::AccountDescriptionRole;
    return roles;
}
} // namespace

CalendarProviderAccountsModel::CalendarProviderAccountsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int CalendarProviderAccountsModel::rowCount(const QModelIndex &parent) const
{
    // Flat list: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_accounts.size());
}

QVariant CalendarProviderAccountsModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid, out-of-range and child indexes before `at()` is reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CalendarProviderEntity &account = m_accounts.at(index.row());
    switch (role) {
    case CapIdRole:
        return account.capId;
    case ProviderNameRole:
        // The kind's own name, never looked up as a key.
        return account.capProvider.displayName();
    case AccountDescriptionRole:
        return account.capDescription;
    case IconSystemNameRole:
        return account.capProvider.iconSystemName();
    case IsSelectedRole:
        return isSelected(account);
    default:
        qCWarning(lcAccountsModel) << "unknown role" << role;
        return {};
    }
}

QHash<int, QByteArray> CalendarProviderAccountsModel::roleNames() const
{
    return {
        {CapIdRole, "capId"},
        {ProviderNameRole, "providerName"},
        {AccountDescriptionRole, "accountDescription"},
        {IconSystemNameRole, "iconSystemName"},
        {IsSelectedRole, "isSelected"},
    };
}

int CalendarProviderAccountsModel::rowOf(const QString &id, int from) const
{
    // Searches only from `from` down; `setAccounts` has already placed the rows above it.
    for (int row = from; row < m_accounts.size(); ++row) {
        if (m_accounts.at(row).capId == id)
            return row;
    }
    return -1;
}

bool CalendarProviderAccountsModel::isSelected(const CalendarProviderEntity &account) const
{
    // With no id set, no row is selected.
    return m_selectedAccountID && *m_selectedAccountID == account.capId;
}

void CalendarProviderAccountsModel::setAccounts(const calendarproviders::CalendarProviderEntityList &accounts)
{
    // Rows whose account is gone, from the bottom so the numbers stay right.
    for (int row = int(m_accounts.size()) - 1; row >= 0; --row) {
        const QString &id = m_accounts.at(row).capId;
        const bool kept = std::any_of(accounts.cbegin(), accounts.cend(),
                                      [&](const CalendarProviderEntity &account) { return account.capId == id; });
        if (!kept) {
            beginRemoveRows({}, row, row);
            m_accounts.removeAt(row);
            endRemoveRows();
        }
    }

    // Then walk the new order: a row already in place changes in place, one
    // further down moves up, a new account is inserted.
    for (int row = 0; row < accounts.size(); ++row) {
        const CalendarProviderEntity &account = accounts.at(row);
        // A repeated id in the new list is inserted again as a separate row, since the search
        // starts below the row where its first copy was placed.
        const int found = rowOf(account.capId, row);
        if (found < 0) {
            beginInsertRows({}, row, row);
            m_accounts.insert(row, account);
            endInsertRows();
            continue;
        }
        if (found != row) {
            beginMoveRows({}, found, found, {}, row);
            m_accounts.move(found, row);
            endMoveRows();
        }
        // Roles are compared before the overwrite. Fields with no role, such as `capEmail`, are
        // still copied but announce nothing.
        const QList<int> roles = changedRoles(m_accounts.at(row), account);
        m_accounts[row] = account;
        if (!roles.isEmpty())
            Q_EMIT dataChanged(index(row), index(row), roles);
    }
}

void CalendarProviderAccountsModel::setSelectedAccountID(const std::optional<QString> &id)
{
    if (m_selectedAccountID == id)
        return;
    // The old id is kept to compare row by row. With unique ids, at most two rows change: the one
    // deselected and the one newly selected.
    const std::optional<QString> before = std::exchange(m_selectedAccountID, id);
    for (int row = 0; row < m_accounts.size(); ++row) {
        const QString &capId = m_accounts.at(row).capId;
        const bool was = before && *before == capId;
        const bool is = id && *id == capId;
        if (was != is)
            Q_EMIT dataChanged(index(row), index(row), {IsSelectedRole});
    }
}

} // namespace tollis::app
