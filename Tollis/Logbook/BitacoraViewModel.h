#pragma once

#include "AppClock.h"
#include "BitacoraController.h"
#include "BitacoraNoteKey.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace tollis::app {

class BitacoraProjectRowState;

// The logbook's rows: one per project, each with its note's editing state.
class BitacoraRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by BitacoraViewModel")

public:
    enum Role { ProjectIdRole = Qt::UserRole + 1, ProjectNameRole, RowStateRole, RowIdentityRole };
    Q_ENUM(Role)

    struct Row
    {
        tasks::ProjectEntity project;
        BitacoraProjectRowState *state = nullptr;
        QString identity;
    };

    explicit BitacoraRowsModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QList<Row> &rows() const { return m_rows; }
    // A new set of rows (another day, account or project list).
    void reset(QList<Row> rows);
    void setIdentity(int row, const QString &identity);

private:
    QList<Row> m_rows;
};

// The logbook screen: the day shown, the user's projects, each project's
// note of that day and its editor, deletion with confirmation. The account's
// use cases are read (on the pool) when the screen first shows and at every
// userAccountDidChange; a load is applied only while it is the latest, so a
// day or account left meanwhile never shows through. The selected day stays
// when the day changes; only what says "today" follows. Notes belong to the
// process-wide BitacoraNoteKeeper, so nothing typed is lost when rows, the
// screen or the window go.
class BitacoraViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY selectedDateChanged)
    Q_PROPERTY(QString weekdayTitle READ weekdayTitle NOTIFY selectedDateChanged)
    Q_PROPERTY(QString dayNumber READ dayNumber NOTIFY selectedDateChanged)
    Q_PROPERTY(bool isToday READ isToday NOTIFY isTodayChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(BitacoraRowsModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool hasPendingDeletion READ hasPendingDeletion NOTIFY pendingDeletionChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)

public:
    explicit BitacoraViewModel(QObject *parent = nullptr);
    ~BitacoraViewModel() override;

    [[nodiscard]] QDateTime selectedDate() const { return m_selectedDate; }
    [[nodiscard]] QString monthTitle() const;
    [[nodiscard]] QString weekdayTitle() const;
    [[nodiscard]] QString dayNumber() const;
    [[nodiscard]] bool isToday() const;
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] BitacoraRowsModel *rows() { return &m_rows; }
    [[nodiscard]] bool hasPendingDeletion() const { return m_entryPendingDeletion.has_value(); }
    [[nodiscard]] QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    [[nodiscard]] bool hasError() const { return m_errorMessage.has_value(); }

    [[nodiscard]] bool hasUseCases() const { return m_controller.has_value(); }
    [[nodiscard]] QUuid userId() const { return m_userId; }
    [[nodiscard]] const QList<tasks::ProjectEntity> &projects() const { return m_projects; }
    [[nodiscard]] const QHash<QUuid, tasks::BitacoraEntryEntity> &entries() const { return m_entries; }
    [[nodiscard]] int deletionTick(const QUuid &prjId) const { return m_deletionTick.value(prjId); }
    [[nodiscard]] bool isDeleting(const QUuid &prjId) const { return m_deletingProjectIds.contains(prjId); }
    [[nodiscard]] BitacoraProjectRowState *rowState(const QUuid &prjId) const;

    // The screen came on screen (the first time loads everything).
    Q_INVOKABLE void start();
    Q_INVOKABLE void goToDay(int offset);
    Q_INVOKABLE void goToToday();
    Q_INVOKABLE void confirmDeletion();
    Q_INVOKABLE void cancelDeletion();
    Q_INVOKABLE void dismissError();

    // Loads that ended and were applied (tests wait for it).
    [[nodiscard]] int appliedLoads() const { return m_appliedLoads; }

Q_SIGNALS:
    void selectedDateChanged();
    // Another day is selected, or the day changed (midnight, a wake).
    void isTodayChanged();
    void isLoadingChanged();
    void pendingDeletionChanged();
    void errorMessageChanged();
    void loadApplied();

private:
    struct Loaded;
    void setSelectedDate(const QDateTime &date);
    void setLoading(bool loading);
    void reloadAccount();
    QCoro::Task<> load(bool readAccount, bool readProjects);
    void rebuildRows();
    void releaseRows();
    void requestDeletion(const QUuid &prjId);
    QCoro::Task<> deleteEntry(QUuid prjId);
    [[nodiscard]] QDateTime dayKey() const;
    [[nodiscard]] QString rowIdentity(const QUuid &prjId) const;
    void onEntryStored(const BitacoraNoteKey &key, const std::optional<tasks::BitacoraEntryEntity> &entry);
    void onEntryDeleted(const BitacoraNoteKey &key, const QUuid &bteId);

    std::optional<BitacoraController> m_controller;
    QUuid m_userId = QUuid::createUuid();
    QDateTime m_selectedDate;
    QList<tasks::ProjectEntity> m_projects;
    QHash<QUuid, tasks::BitacoraEntryEntity> m_entries;
    QHash<QUuid, int> m_deletionTick;
    QSet<QUuid> m_deletingProjectIds;
    std::optional<QUuid> m_entryPendingDeletion;
    std::optional<QString> m_errorMessage;
    bool m_isLoading = true;
    bool m_started = false;
    quint64 m_generation = 0;
    int m_appliedLoads = 0;
    BitacoraRowsModel m_rows;
    DayChangeWatcher m_dayWatcher;
};

} // namespace tollis::app
