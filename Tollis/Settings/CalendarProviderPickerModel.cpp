/*
 * Serves the provider picker's rows to QML and holds the one selected kind. setProviders parses
 * raw texts into a list of known kinds with no repeats, and resets the model only when that parsed
 * list differs. appear() and select() both go through setSelectedProvider, which repaints every
 * row's selection mark and then emits selectedProviderChanged, the signal behind both
 * selectedProvider and canContinue. setProviders never touches the selection, so a kind that is no
 * longer offered can stay selected while no row shows the mark.
 */
#include "CalendarProviderPickerModel.h"

#include <QLoggingCategory>

namespace tollis::app {

namespace {
Q_LOGGING_CATEGORY(lcPicker, "tollis.CalendarProviderPickerModel")
} // namespace

using calendarproviders::AccountProviderEnum;

CalendarProviderPickerModel::CalendarProviderPickerModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int CalendarProviderPickerModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : int(m_providers.size());
}

QVariant CalendarProviderPickerModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes that belong to another model or are out of range, which keeps
    // at(index.row()) below in bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AccountProviderEnum kind = m_providers.at(index.row());
    switch (role) {
    case RawValueRole:
        return kind.rawValue();
    case DisplayNameRole:
        // Shown verbatim in every language.
        return kind.displayName();
    case IsSelectedRole:
        // Compared row by row, so a kept selection that is no longer in m_providers marks no row.
        return m_selectedProvider && *m_selectedProvider == kind;
    default:
        qCWarning(lcPicker) << "unknown role" << role;
        return {};
    }
}

QHash<int, QByteArray> CalendarProviderPickerModel::roleNames() const
{
    return {{RawValueRole, "rawValue"}, {DisplayNameRole, "displayName"}, {IsSelectedRole, "isSelected"}};
}

QStringList CalendarProviderPickerModel::providers() const
{
    QStringList rawValues;
    for (const AccountProviderEnum kind : m_providers)
        rawValues << kind.rawValue();
    return rawValues;
}

void CalendarProviderPickerModel::setProviders(const QStringList &rawValues)
{
    QList<AccountProviderEnum> kinds;
    for (const QString &rawValue : rawValues) {
        // A row is identified by its kind: each kind once.
        const std::optional<AccountProviderEnum> kind = AccountProviderEnum::fromRawValue(rawValue);
        // Unknown texts give nullopt and are dropped, and a repeated kind keeps only its first
        // position: two equal known texts plus one unknown text give one row.
        if (kind && !kinds.contains(*kind))
            kinds << *kind;
    }
    // Compares the parsed kinds, not the texts, so input that differs only in unknown or repeated
    // entries causes no reset and no providersChanged.
    if (kinds == m_providers)
        return;
    beginResetModel();
    m_providers = kinds;
    endResetModel();
    Q_EMIT providersChanged();
}

QString CalendarProviderPickerModel::selectedProvider() const
{
    return m_selectedProvider ? m_selectedProvider->rawValue() : QString();
}

void CalendarProviderPickerModel::appear()
{
    // Runs each time the overlay shows, so a click from an earlier showing is replaced by the
    // first kind; with no kinds offered the selection clears.
    setSelectedProvider(m_providers.isEmpty() ? std::nullopt : std::optional(m_providers.constFirst()));
}

void CalendarProviderPickerModel::select(int row)
{
    if (row < 0 || row >= m_providers.size())
        return;
    setSelectedProvider(m_providers.at(row));
}

void CalendarProviderPickerModel::setSelectedProvider(std::optional<AccountProviderEnum> kind)
{
    // With no change, no signal is sent and no row repaints.
    if (kind == m_selectedProvider)
        return;
    m_selectedProvider = kind;
    // The whole range is announced because both the old and the new marked rows change; with no
    // rows there is no valid index to send.
    if (!m_providers.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_providers.size()) - 1), {IsSelectedRole});
    Q_EMIT selectedProviderChanged();
}

} // namespace tollis::app
