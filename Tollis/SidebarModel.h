#pragma once

#include "SidebarItemEnum.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace tollis::app {

// The three rows of the sidebar's list: destination, title and icon. The
// table is fixed; titles are resolved through the localisation tables.
class SidebarModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role {
        ItemRole = Qt::UserRole + 1,
        TitleRole,
        TitleKeyRole,
        IconNameRole,
    };
    Q_ENUM(Role)

    struct Row
    {
        SidebarItemEnum item;
        const char *titleKey;
        const char *iconName;
    };

    explicit SidebarModel(QObject *parent = nullptr);

    [[nodiscard]] static const std::array<Row, 3> &rows();

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The row the keyboard moves to from `row` on `key` (a Qt::Key): Up and
    // Down step without wrapping, Home and End go to the ends. -1 for any
    // other key, which the row leaves to others.
    Q_INVOKABLE [[nodiscard]] int rowForKey(int row, int key) const;
};

} // namespace tollis::app
