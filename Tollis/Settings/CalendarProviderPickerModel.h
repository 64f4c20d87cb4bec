#pragma once

#include <AccountProviderEnum.h>

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tollis::app {

// The provider picker's rows and the one choice it owns. `providers` are
// the raw values of the kinds offered, in order; unknown texts are left out.
// The selection starts absent, becomes the first offered kind each time the
// overlay comes on screen (appear()), and moves only with a click on a row:
// a change of `providers` while the picker stays on screen keeps it.
class CalendarProviderPickerModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList providers READ providers WRITE setProviders NOTIFY providersChanged)
    // The raw value of the chosen kind; empty while none is chosen.
    Q_PROPERTY(QString selectedProvider READ selectedProvider NOTIFY selectedProviderChanged)
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY selectedProviderChanged)

public:
    enum Role { RawValueRole = Qt::UserRole + 1, DisplayNameRole, IsSelectedRole };
    Q_ENUM(Role)

    explicit CalendarProviderPickerModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] QStringList providers() const;
    void setProviders(const QStringList &rawValues);

    [[nodiscard]] QString selectedProvider() const;
    [[nodiscard]] bool canContinue() const { return m_selectedProvider.has_value(); }

    // The overlay came on screen: the first offered kind, or none.
    Q_INVOKABLE void appear();
    // A click on a row; out of range changes nothing.
    Q_INVOKABLE void select(int row);

Q_SIGNALS:
    void providersChanged();
    void selectedProviderChanged();

private:
    void setSelectedProvider(std::optional<calendarproviders::AccountProviderEnum> kind);

    QList<calendarproviders::AccountProviderEnum> m_providers;
    std::optional<calendarproviders::AccountProviderEnum> m_selectedProvider;
};

} // namespace tollis::app
