/*
 * Backs the logbook screen: a list model of one row per project for the selected day, each row
 * pointing at a BitacoraProjectRowState from the process-wide BitacoraNoteKeeper. load reads the
 * account, the projects and that day's entries on a worker thread. Only the latest of overlapping
 * loads is applied. Every load first releases the current rows and later rebuilds them from what
 * it read. Row states report stored and deleted entries back, so m_entries follows what the
 * controller stored. A deletion passes a confirmation step before the row state carries it out.
 */
#include "BitacoraViewModel.h"

#include "AppClock.h"
#include "BitacoraNoteKeeper.h"
#include "BitacoraProjectRowState.h"
#include "DateFormat.h"
#include "TaskAccountWiring.h"

#include <Notifications/NotificationCenter.h>

#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace tollis::app {

namespace {
Q_LOGGING_CATEGORY(lcLogbook, "tollis.Logbook")

const QString noConnectionToDelete = QStringLiteral("No hay conexión configurada para eliminar la bitácora");
const QString noSavedEntry = QStringLiteral("No se encontró la entrada guardada para eliminar");
} // namespace

using tasks::BitacoraEntryEntity;
using tasks::ProjectEntity;

// ---- rows

BitacoraRowsModel::BitacoraRowsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int BitacoraRowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invalid root has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BitacoraRowsModel::data(const QModelIndex &index, int role) const
{
    // Indexes of another model, or out of range, give an empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case ProjectIdRole:
        return row.project.prjId.toString(QUuid::WithoutBraces);
    case ProjectNameRole:
        return row.project.prjName;
    case RowStateRole:
        // Passed as a QObject pointer so QML can read the row state's properties; the keeper, not
        // this model, owns it.
        return QVariant::fromValue(static_cast<QObject *>(row.state));
    case RowIdentityRole:
        return row.identity;
    default:
        qCWarning(lcLogbook) << "unknown role" << role;
        return {};
    }
}

QHash<int, QByteArray> BitacoraRowsModel::roleNames() const
{
    return {{ProjectIdRole, "projectId"}, {ProjectNameRole, "projectName"}, {RowStateRole, "rowState"}, {RowIdentityRole, "rowIdentity"}};
}

void BitacoraRowsModel::reset(QList<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void BitacoraRowsModel::setIdentity(int row, const QString &identity)
{
    // Out-of-range rows and unchanged identities are ignored, so no dataChanged is sent for them.
    if (row < 0 || row >= m_rows.size() || m_rows[row].identity == identity)
        return;
    m_rows[row].identity = identity;
    Q_EMIT dataChanged(index(row), index(row), {RowIdentityRole});
}

// ---- screen

struct BitacoraViewModel::Loaded
{
    // Whether this load read the account; only then are controller and userId applied to the
    // screen.
    bool readAccount = false;
    std::optional<BitacoraController> controller;
    QUuid userId;
    // Empty when projects were not read, so the current list is kept.
    std::optional<QList<ProjectEntity>> projects;
    QList<BitacoraEntryEntity> entries;
};

BitacoraViewModel::BitacoraViewModel(QObject *parent)
    : QObject(parent)
    , m_selectedDate(AppClock::now())
{
    // A change of account reloads everything, even while a load runs.
    platform::NotificationCenter::instance()->observe(platform::NotificationCenter::userAccountDidChange, this,
                                                      [this](const QVariant &) { reloadAccount(); });
    connect(&m_dayWatcher, &DayChangeWatcher::dayChanged, this, &BitacoraViewModel::isTodayChanged);
}

BitacoraViewModel::~BitacoraViewModel()
{
    // Leaving the screen stores what waits at once; the keeper sees it done.
    releaseRows();
}

QString BitacoraViewModel::monthTitle() const
{
    return DateFormat::monthName(m_selectedDate.date().month());
}

QString BitacoraViewModel::weekdayTitle() const
{
    return DateFormat::weekdayName(m_selectedDate.date());
}

QString BitacoraViewModel::dayNumber() const
{
    return DateFormat::dayNumber(m_selectedDate.date());
}

bool BitacoraViewModel::isToday() const
{
    // Compared in local time, not in the controller's zone.
    return m_selectedDate.toLocalTime().date() == AppClock::now().toLocalTime().date();
}

QDateTime BitacoraViewModel::dayKey() const
{
    // The note key's day: the selected moment's midnight in the controller's zone (the system zone
    // without one), as given by utcMidnight.
    return BitacoraController::utcMidnight(m_selectedDate, m_controller ? m_controller->zone() : QTimeZone::systemTimeZone());
}

QString BitacoraViewModel::rowIdentity(const QUuid &prjId) const
{
    // Project id, selected moment in seconds and this project's deletion count, as
    // "<id>-<seconds>-1". Moving the day or deleting the note changes it, so the row gets a new
    // identity.
    return prjId.toString(QUuid::WithoutBraces) + QLatin1Char('-') + QString::number(m_selectedDate.toSecsSinceEpoch())
        + QLatin1Char('-') + QString::number(m_deletionTick.value(prjId));
}

BitacoraProjectRowState *BitacoraViewModel::rowState(const QUuid &prjId) const
{
    for (const BitacoraRowsModel::Row &row : m_rows.rows()) {
        if (row.project.prjId == prjId)
            return row.state;
    }
    return nullptr;
}

void BitacoraViewModel::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void BitacoraViewModel::start()
{
    // Runs once; when a load has already set a controller, nothing is read again.
    if (m_started)
        return;
    m_started = true;
    if (!m_controller)
        load(/*readAccount=*/true, /*readProjects=*/true);
}

void BitacoraViewModel::reloadAccount()
{
    load(/*readAccount=*/true, /*readProjects=*/true);
}

void BitacoraViewModel::goToDay(int offset)
{
    const QDateTime moved = m_selectedDate.addDays(offset);
    // A move that gives an invalid date is ignored.
    if (moved.isValid())
        setSelectedDate(moved);
}

void BitacoraViewModel::goToToday()
{
    setSelectedDate(AppClock::now());
}

void BitacoraViewModel::setSelectedDate(const QDateTime &date)
{
    if (date == m_selectedDate)
        return;
    m_selectedDate = date;
    Q_EMIT selectedDateChanged();
    Q_EMIT isTodayChanged();
    // Without use cases yet (the first load still runs), this load reads the
    // account too; the older load is then dropped.
    load(/*readAccount=*/!m_controller, /*readProjects=*/!m_controller);
}

QCoro::Task<> BitacoraViewModel::load(bool readAccount, bool readProjects)
{
    // Each load takes a new generation; an older load that finishes later sees a mismatch and is
    // dropped.
    const quint64 generation = ++m_generation;
    setLoading(true);
    // The rows are released before reading, so the old day's notes start their due saves now,
    // under their own keys.
    releaseRows();

    QPointer<BitacoraViewModel> self(this);
    // The worker gets copies of the seams, controller, user and date, never this object.
    QFuture<Loaded> loading = QtConcurrent::run([readAccount, readProjects, seams = TaskAccountWiring::seams(),
                                                 controller = m_controller, userId = m_userId, date = m_selectedDate] {
        Loaded loaded{.readAccount = readAccount, .controller = controller, .userId = userId};
        if (readAccount) {
            const TaskAccountWiring::Loaded account = TaskAccountWiring::load(seams);
            if (account.succeeded()) {
                loaded.controller = BitacoraController(account.applications->projects, account.applications->bitacora, *account.userId);
                loaded.userId = *account.userId;
            } else if (!(controller && account.userId == controller->userId())) {
                // Another account (or none) that cannot be served: nothing
                // of the previous one stays on screen.
                loaded.controller.reset();
                // Without a user, a new random id is used, so no earlier user's note key matches.
                loaded.userId = account.userId.value_or(QUuid::createUuid());
            }
        }
        if (loaded.controller) {
            // Projects are read only when asked; the date's entries are read on every load that
            // has a controller.
            if (readAccount || readProjects)
                loaded.projects = loaded.controller->getAllProjects();
            loaded.entries = loaded.controller->getEntries(date);
        }
        return loaded;
    });
    Loaded loaded = co_await loading;
    // Only the latest load (its day, its account) may show and end loading.
    if (!self || generation != m_generation)
        co_return;

    if (loaded.readAccount) {
        m_controller = loaded.controller;
        m_userId = loaded.userId;
    }
    // Without a controller there are no projects, and rebuildRows leaves the released, empty list.
    if (!m_controller)
        m_projects.clear();
    else if (loaded.projects)
        m_projects = *loaded.projects;
    m_entries.clear();
    // The later of two entries of one project wins.
    for (const BitacoraEntryEntity &entry : std::as_const(loaded.entries))
        m_entries.insert(entry.prjId, entry);
    rebuildRows();
    setLoading(false);
    // Counts the loads that reached the screen, one per loadApplied.
    ++m_appliedLoads;
    Q_EMIT loadApplied();
}

void BitacoraViewModel::releaseRows()
{
    // A copy, since the model is emptied before the states are released.
    const QList<BitacoraRowsModel::Row> rows = m_rows.rows();
    // The model is emptied first, so the view stops showing states that the release may delete.
    m_rows.reset({});
    for (const BitacoraRowsModel::Row &row : rows) {
        // Only this screen's slots are cut; the keeper's own busyChanged link stays.
        disconnect(row.state, nullptr, this, nullptr);
        BitacoraNoteKeeper::instance()->release(row.state);
    }
}

void BitacoraViewModel::rebuildRows()
{
    if (!m_controller)
        return;
    const QDateTime key = dayKey();
    QList<BitacoraRowsModel::Row> rows;
    for (const ProjectEntity &project : std::as_const(m_projects)) {
        const BitacoraNoteKey noteKey{m_userId, project.prjId, key};
        const std::optional<BitacoraEntryEntity> entry =
            m_entries.contains(project.prjId) ? std::optional(m_entries.value(project.prjId)) : std::nullopt;
        // A note still being written keeps what was typed, not the stored text.
        BitacoraProjectRowState *state = BitacoraNoteKeeper::instance()->acquire(noteKey, [&] {
            // The factory runs only when no live state exists for the key. Capturing by reference
            // holds because acquire calls it before returning.
            return new BitacoraProjectRowState(noteKey, project, m_selectedDate, entry ? entry->bteContent : QString(),
                                               entry ? std::optional(entry->bteId) : std::nullopt, m_controller);
        });
        // Connected on every rebuild; each load releases and disconnects the previous rows first,
        // so a state holds one set of links to this screen.
        connect(state, &BitacoraProjectRowState::entryStored, this, &BitacoraViewModel::onEntryStored);
        connect(state, &BitacoraProjectRowState::entryDeleted, this, &BitacoraViewModel::onEntryDeleted);
        connect(state, &BitacoraProjectRowState::deleteRequested, this, [this, prjId = project.prjId] { requestDeletion(prjId); });
        rows.append({project, state, rowIdentity(project.prjId)});
    }
    m_rows.reset(rows);
}

void BitacoraViewModel::onEntryStored(const BitacoraNoteKey &key, const std::optional<BitacoraEntryEntity> &entry)
{
    // A save for another account or day leaves the shown entries alone.
    if (key.userId != m_userId || key.dayKey != dayKey())
        return;
    if (entry)
        m_entries.insert(key.prjId, *entry);
    else
        m_entries.remove(key.prjId);
}

void BitacoraViewModel::onEntryDeleted(const BitacoraNoteKey &key, const QUuid &bteId)
{
    // Only the note this screen still shows: a deletion that ends on another
    // day (or account) leaves that day's note alone.
    if (key.userId != m_userId || !m_entries.contains(key.prjId) || m_entries.value(key.prjId).bteId != bteId)
        return;
    m_entries.remove(key.prjId);
    // Bumping the tick gives the row a new identity, so the view sees it as another row.
    ++m_deletionTick[key.prjId];
    const QList<BitacoraRowsModel::Row> &rows = m_rows.rows();
    for (int row = 0; row < rows.size(); ++row) {
        if (rows.at(row).project.prjId == key.prjId)
            m_rows.setIdentity(row, rowIdentity(key.prjId));
    }
}

void BitacoraViewModel::requestDeletion(const QUuid &prjId)
{
    m_entryPendingDeletion = prjId;
    Q_EMIT pendingDeletionChanged();
}

void BitacoraViewModel::cancelDeletion()
{
    m_entryPendingDeletion.reset();
    Q_EMIT pendingDeletionChanged();
}

void BitacoraViewModel::confirmDeletion()
{
    if (!m_entryPendingDeletion)
        return;
    // Cleared before deleting, so a second confirmation does nothing.
    const QUuid prjId = *std::exchange(m_entryPendingDeletion, std::nullopt);
    // The confirmation closes before the deletion starts.
    Q_EMIT pendingDeletionChanged();
    deleteEntry(prjId);
}

void BitacoraViewModel::dismissError()
{
    m_errorMessage.reset();
    Q_EMIT errorMessageChanged();
}

QCoro::Task<> BitacoraViewModel::deleteEntry(QUuid prjId)
{
    // Looked up among the rows shown now; a project not on screen gives null.
    BitacoraProjectRowState *state = rowState(prjId);
    if (!m_controller) {
        m_errorMessage = noConnectionToDelete;
        Q_EMIT errorMessageChanged();
        co_return;
    }
    // Checked here so the screen shows its own message instead of starting a deletion that the
    // state would refuse.
    if (!state || !state->hasSavedEntry()) {
        m_errorMessage = noSavedEntry;
        Q_EMIT errorMessageChanged();
        co_return;
    }
    // Marks the project as being deleted while the state works.
    m_deletingProjectIds.insert(prjId);
    QPointer<BitacoraViewModel> self(this);
    QCoro::Task<std::optional<QString>> deleting = state->deleteEntry();
    const std::optional<QString> error = co_await deleting;
    // The screen may go while the state deletes; the state's result is then dropped here.
    if (!self)
        co_return;
    m_deletingProjectIds.remove(prjId);
    if (error) {
        m_errorMessage = error;
        Q_EMIT errorMessageChanged();
    }
}

} // namespace tollis::app
