#pragma once

#include "KeyedRowsListModel.h"
#include <MeetEntity.h>

#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// The rows of the all-day section (AllDayEventsSectionView.qml): the
// meetings the screen hands in, in its order, one row each. A new list
// changes rows in place, keyed by the meeting's id (and its rank among
// meetings of that id), so a row and its open detail stay while its
// meeting does. The section filters and sorts nothing. Main thread.
class AllDayEventsModel : public KeyedRowsListModel
{
    Q_OBJECT
    QML_ELEMENT
    // A QList<MeetEntity>, or a list of MeetEntity values.
    Q_PROPERTY(QVariant meets READ meetsVariant WRITE setMeetsVariant NOTIFY meetsChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY meetsChanged)

public:
    enum Role {
        MeetRole = Qt::UserRole + 1,
        MetIdRole,
        TitleRole,
    };
    Q_ENUM(Role)

    explicit AllDayEventsModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QList<meetings::MeetEntity> &meets() const { return m_meets; }
    void setMeets(const QList<meetings::MeetEntity> &meets);
    [[nodiscard]] QVariant meetsVariant() const;
    // Anything but a list of meetings is ignored.
    void setMeetsVariant(const QVariant &meets);
    [[nodiscard]] bool isEmpty() const { return m_meets.isEmpty(); }

Q_SIGNALS:
    void meetsChanged();

private:
    QList<meetings::MeetEntity> m_meets;
};

} // namespace tollis::app
