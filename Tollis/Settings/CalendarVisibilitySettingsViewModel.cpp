/*
 * Keeps the calendars tab in step with the stores. start() runs loadCalendars, which reads the
 * registry, the calendar folder and the user on a worker thread. It then reads the stored hidden,
 * alarm-enabled and default choices in the writer's turn and fills the rows model, whose filtered
 * copy is the default-calendar menu. A switch changes the local set and the rows at once, then
 * hands that one calendar's change to CalendarVisibilityWriter. A per-kind count of unfinished
 * writes keeps stored sets, from the load or the writer's signals, from overwriting the pane's own
 * choices until the last write of that kind returns.
 */
#include "CalendarVisibilitySettingsViewModel.h"

#include "CalendarVisibilityWriter.h"
#include "DefaultCalendarStore.h"

#include <AlarmPreferenceStores.h>
#include <CalendarProviderDatabase.h>
#include <CalendarProviderRegistryApplication.h>
#include <EventKitMeetRepositoryImpl.h>
#include <HiddenCalendarsStore.h>
#include <LocalRegistryRepositoryImpl.h>
#include <LocalUserRepositoryImpl.h>
#include <LoginApplication.h>
#include <MeetConfigEnum.h>
#include <MeetSystemDesignEnum.h>
#include <UserDatabase.h>

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace tollis::app {

using meetings::EventKitAccountCalendarsEntity;
using meetings::EventKitCalendarInfoEntity;
using meetings::MeetConfigEnum;

namespace {

// Whether the registry holds any account, enabled or not.
bool hasRegisteredCalendarAccounts()
{
    using namespace calendarproviders;
    // A database that cannot be made counts as no account, so the pane lists nothing.
    const ResultEntity made = CalendarProviderDatabase::make();
    const std::optional<CalendarProviderDatabase> database =
        made.result ? made.dataAs<CalendarProviderDatabase>() : std::nullopt;
    if (!database)
        return false;
    const CalendarProviderRegistryApplication registry(std::make_shared<LocalRegistryRepositoryImpl>(*database));
    const std::optional<CalendarProviderEntityList> accounts = registry.getAll().dataAs<CalendarProviderEntityList>();
    // A list that cannot be read counts as empty.
    return accounts && !accounts->isEmpty();
}

// Whether the stored user signed in with Google; no user, or one that
// cannot be read, did not.
bool isGoogleUser()
{
    const calendarproviders::ResultEntity made = login::UserDatabase::make();
    const std::optional<login::UserDatabase> database =
        made.result ? made.dataAs<login::UserDatabase>() : std::nullopt;
    if (!database)
        return false;
    const login::LoginApplication application(std::make_shared<login::LocalUserRepositoryImpl>(*database), nullptr,
                                              nullptr);
    const std::optional<login::UserEntity> user = application.get().dataAs<login::UserEntity>();
    return user && user->usrIsGoogleAccount;
}

struct Listing
{
    bool hasAccounts = false;
    QList<EventKitAccountCalendarsEntity> accounts;
    bool isGoogleUser = false;
};

// The slow part: the registry, the calendar folder (which may ask for
// access the first time) and the user.
Listing listCalendars()
{
    Listing listing;
    listing.hasAccounts = hasRegisteredCalendarAccounts();
    // Without an account neither the folder nor the user is read: the listing stays empty and
    // isGoogleUser stays false, so not even the application's own calendar is added.
    if (!listing.hasAccounts)
        return listing;
    auto listed = meetings::EventKitMeetRepositoryImpl().listAvailableCalendars();
    // A failed listing leaves the accounts empty, but the user is still read, so a Google user
    // then sees the application's own calendar alone.
    if (listed.ok())
        listing.accounts = std::move(listed).value();
    listing.isGoogleUser = isGoogleUser();
    return listing;
}

struct StoredChoices
{
    QSet<QString> hidden;
    QSet<QString> alarmEnabled;
    std::optional<QString> defaultIdentifier;
};

} // namespace

CalendarVisibilitySettingsViewModel::CalendarVisibilitySettingsViewModel(QObject *parent)
    : QObject(parent)
{
    // The menu keeps the rows whose IsSelectableDefaultRole value reads as the text "true"; a
    // false flag reads "false", which does not contain it.
    m_defaultCalendars.setSourceModel(&m_rows);
    m_defaultCalendars.setFilterRole(CalendarVisibilityRowsModel::IsSelectableDefaultRole);
    m_defaultCalendars.setFilterFixedString(QStringLiteral("true"));

    // What any pane stored, and the delayed removal from the alarm set.
    CalendarVisibilityWriter *writer = CalendarVisibilityWriter::instance();
    connect(writer, &CalendarVisibilityWriter::hiddenCalendarsChanged, this, [this](const QSet<QString> &hidden) {
        // While this pane's own hidden writes are unfinished, stored sets from the writer are
        // ignored; the last write's completion in writeHidden applies the stored set instead.
        if (m_pendingHiddenWrites == 0)
            applyHidden(hidden);
    });
    connect(writer, &CalendarVisibilityWriter::alarmEnabledCalendarsChanged, this,
            [this](const QSet<QString> &enabled) {
                if (m_pendingAlarmWrites == 0)
                    applyAlarmEnabled(enabled);
            });
}

CalendarVisibilitySettingsViewModel::~CalendarVisibilitySettingsViewModel() = default;

int CalendarVisibilitySettingsViewModel::defaultCalendarIndex() const
{
    if (!m_defaultIdentifier)
        return -1;
    // A linear scan of the menu's rows. A default naming a calendar that is no longer listed, or
    // the application's own calendar, falls through to -1.
    for (int row = 0; row < m_defaultCalendars.rowCount(); ++row) {
        if (m_defaultCalendars.index(row, 0).data(CalendarVisibilityRowsModel::CalendarIdRole).toString()
            == *m_defaultIdentifier)
            return row;
    }
    return -1;
}

QList<EventKitCalendarInfoEntity> CalendarVisibilitySettingsViewModel::allCalendars() const
{
    QList<EventKitCalendarInfoEntity> calendars;
    for (const EventKitAccountCalendarsEntity &account : m_accounts)
        calendars += account.eacCalendars;
    return calendars;
}

QList<EventKitCalendarInfoEntity> CalendarVisibilitySettingsViewModel::selectableDefaultCalendars() const
{
    QList<EventKitCalendarInfoEntity> calendars = allCalendars();
    calendars.removeIf([](const EventKitCalendarInfoEntity &calendar) {
        return calendar.eciId == MeetConfigEnum::nativeCalendarIdentifier;
    });
    return calendars;
}

EventKitAccountCalendarsEntity CalendarVisibilitySettingsViewModel::nativeCalendarAccount()
{
    const QString identifier = MeetConfigEnum::nativeCalendarIdentifier;
    const QString name = MeetConfigEnum::nativeCalendarName;
    // The account and its single calendar share the one identifier and name, and the colour is
    // asked for at each call.
    return EventKitAccountCalendarsEntity{
        identifier, name, QString(),
        {EventKitCalendarInfoEntity{identifier, name, meetings::MeetSystemDesignEnum::defaultColorHex()}}};
}

void CalendarVisibilitySettingsViewModel::start()
{
    // The returned task is not kept: it runs to its first co_await here and finishes on its own.
    loadCalendars();
}

QCoro::Task<> CalendarVisibilitySettingsViewModel::loadCalendars()
{
    // Each load takes a new generation, so an older load that resumes after a newer one started
    // drops its results. The QPointer stops a load that resumes after the model was destroyed.
    const quint64 generation = ++m_loadGeneration;
    QPointer<CalendarVisibilitySettingsViewModel> self(this);
    // Held in variables: GCC 12 destroys a temporary awaited in place twice.
    QFuture<Listing> listing = QtConcurrent::run(&listCalendars);
    const Listing listed = co_await listing;
    if (!self || generation != m_loadGeneration)
        co_return;

    // The stored choices, read in turn with the writes any pane asked for,
    // once the listing is there. A default naming the application's own
    // calendar goes (only when accounts are registered: the pane lists
    // nothing otherwise).
    QFuture<StoredChoices> reading = CalendarVisibilityWriter::instance()->inTurn([hasAccounts = listed.hasAccounts] {
        // Runs on the writer's single thread, so it sees every write queued before it; the native
        // default is cleared there too, in order with the other writes.
        StoredChoices stored{meetings::HiddenCalendarsStore::load(), meetings::AlarmEnabledCalendarsStore::load(),
                             DefaultCalendarStore::load()};
        if (hasAccounts && stored.defaultIdentifier == QString(MeetConfigEnum::nativeCalendarIdentifier)) {
            DefaultCalendarStore::save(std::nullopt);
            stored.defaultIdentifier.reset();
        }
        return stored;
    });
    const StoredChoices stored = co_await reading;
    if (!self || generation != m_loadGeneration)
        co_return;

    // The application's own calendar goes last, after the listed accounts.
    QList<EventKitAccountCalendarsEntity> accounts = listed.accounts;
    if (listed.isGoogleUser)
        accounts.append(nativeCalendarAccount());
    m_accounts = accounts;
    // A set with this pane's writes still unfinished keeps the pane's own choices; the last write
    // applies the stored set when it returns.
    if (m_pendingHiddenWrites == 0)
        m_hiddenIdentifiers = stored.hidden;
    if (m_pendingAlarmWrites == 0)
        m_alarmEnabledIdentifiers = stored.alarmEnabled;
    // The rows are reset only after both sets are settled, so they start with the flags shown.
    m_rows.setAccounts(m_accounts, m_hiddenIdentifiers, m_alarmEnabledIdentifiers);
    Q_EMIT accountsChanged();
    m_defaultIdentifier = stored.defaultIdentifier;
    Q_EMIT defaultCalendarChanged();
    // isLoading turns false once, at the first completed load; later loads only emit loaded.
    if (m_isLoading) {
        m_isLoading = false;
        Q_EMIT isLoadingChanged();
    }
    Q_EMIT loaded();
}

void CalendarVisibilitySettingsViewModel::setCalendarShown(const QString &calendarId, bool shown)
{
    // Starts from the shown set, which holds any choice still being written, so quick taps on
    // several switches build on each other.
    QSet<QString> hidden = m_hiddenIdentifiers;
    if (shown)
        hidden.remove(calendarId);
    else
        hidden.insert(calendarId);
    // The switch and its row change before the write, which then stores only this calendar's
    // change against the stored file.
    applyHidden(hidden);
    writeHidden(calendarId, shown);
}

QCoro::Task<> CalendarVisibilitySettingsViewModel::writeHidden(QString calendarId, bool shown)
{
    // Counted before the write is queued, so a stored set arriving meanwhile is ignored by the
    // signal handler and by a load.
    ++m_pendingHiddenWrites;
    QPointer<CalendarVisibilitySettingsViewModel> self(this);
    QFuture<QSet<QString>> writing = CalendarVisibilityWriter::instance()->setCalendarShown(calendarId, shown);
    const QSet<QString> stored = co_await writing;
    if (!self)
        co_return;
    // Only the last of overlapping writes applies what was stored. The writes run in order, so
    // that set was read after all of them.
    if (--m_pendingHiddenWrites == 0)
        applyHidden(stored);
    Q_EMIT writeFinished();
}

void CalendarVisibilitySettingsViewModel::setAlarmEnabled(const QString &calendarId, bool enabled)
{
    QSet<QString> alarmEnabled = m_alarmEnabledIdentifiers;
    if (enabled)
        alarmEnabled.insert(calendarId);
    else
        alarmEnabled.remove(calendarId);
    applyAlarmEnabled(alarmEnabled);
    writeAlarmEnabled(calendarId, enabled);
}

QCoro::Task<> CalendarVisibilitySettingsViewModel::writeAlarmEnabled(QString calendarId, bool enabled)
{
    ++m_pendingAlarmWrites;
    QPointer<CalendarVisibilitySettingsViewModel> self(this);
    QFuture<QSet<QString>> writing = CalendarVisibilityWriter::instance()->setAlarmEnabled(calendarId, enabled);
    const QSet<QString> stored = co_await writing;
    if (!self)
        co_return;
    if (--m_pendingAlarmWrites == 0)
        applyAlarmEnabled(stored);
    Q_EMIT writeFinished();
}

void CalendarVisibilitySettingsViewModel::chooseDefaultCalendar(int index)
{
    // An index outside the menu, such as -1 from an empty menu, is ignored.
    if (index < 0 || index >= m_defaultCalendars.rowCount())
        return;
    const QString identifier =
        m_defaultCalendars.index(index, 0).data(CalendarVisibilityRowsModel::CalendarIdRole).toString();
    // The pane changes at once; the store is written in the writer's turn, and the returned future
    // is not awaited.
    setDefaultIdentifier(identifier);
    CalendarVisibilityWriter::instance()->setDefaultCalendar(identifier);
}

void CalendarVisibilitySettingsViewModel::applyHidden(const QSet<QString> &hidden)
{
    m_hiddenIdentifiers = hidden;
    m_rows.setHidden(hidden);
}

void CalendarVisibilitySettingsViewModel::applyAlarmEnabled(const QSet<QString> &alarmEnabled)
{
    m_alarmEnabledIdentifiers = alarmEnabled;
    m_rows.setAlarmEnabled(alarmEnabled);
}

void CalendarVisibilitySettingsViewModel::setDefaultIdentifier(const std::optional<QString> &identifier)
{
    if (identifier == m_defaultIdentifier)
        return;
    m_defaultIdentifier = identifier;
    Q_EMIT defaultCalendarChanged();
}

} // namespace tollis::app
