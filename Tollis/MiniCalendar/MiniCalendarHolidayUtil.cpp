/*
 * Turns the user's holiday calendars into day marks. It first checks for an enabled account and
 * full calendar access, then lists the store's calendars. Hidden calendars are dropped, and of the
 * rest only those whose title names a holiday are kept. Their events between from and to are
 * grouped by the start of the day each event starts on, each with a colour and a shortened title.
 * The calendar store is shared per time zone across calls behind a mutex, since loads run on the
 * worker pool.
 */
#include "MiniCalendarHolidayUtil.h"

#include <CalendarProviderDatabase.h>
#include <CalendarProviderRegistryApplication.h>
#include <CalendarStore/CalendarAccess.h>
#include <CalendarStore/CalendarStore.h>
#include <EventKitPermissionRepositoryImpl.h>
#include <HiddenCalendarsStore.h>
#include <LocalRegistryRepositoryImpl.h>
#include <MeetSystemDesignEnum.h>

#include <QHash>
#include <QTextBoundaryFinder>

#include <memory>
#include <mutex>

namespace tollis::app {

namespace {

// One calendar store per zone for the whole process: it keeps what each
// file says between loads, and reads all-day dates in that zone, so an
// all-day holiday keys on its own date.
std::shared_ptr<platform::CalendarStore> sharedStore(const QTimeZone &zone)
{
    static std::mutex mutex;
    static QHash<QByteArray, std::shared_ptr<platform::CalendarStore>> stores;
    std::lock_guard lock(mutex);
    // The first call for a zone id creates an empty entry, which is filled just below. Later calls
    // with the same id get the same store.
    std::shared_ptr<platform::CalendarStore> &store = stores[zone.id()];
    if (!store) {
        platform::CalendarStore::Options options;
        options.localTimeZone = zone;
        store = std::make_shared<platform::CalendarStore>(options);
    }
    return store;
}

// The first `count` user-perceived characters of `text`.
QString firstGraphemes(const QString &text, int count)
{
    // Walks grapheme boundaries so an accent stays with its letter. toNextBoundary gives −1 at the
    // end, so shorter text comes back whole, and a count of 0 gives an empty string.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
    }
    return text.left(end);
}

} // namespace

bool MiniCalendarHolidayUtil::hasEnabledEventKitAccount()
{
    using namespace calendarproviders;
    const ResultEntity made = CalendarProviderDatabase::make();
    const std::optional<CalendarProviderDatabase> database = made.result ? made.dataAs<CalendarProviderDatabase>() : std::nullopt;
    // A database that cannot be made means no account, so no marks.
    if (!database)
        return false;
    const CalendarProviderRegistryApplication registry(std::make_shared<LocalRegistryRepositoryImpl>(*database),
                                                       std::make_shared<EventKitPermissionRepositoryImpl>());
    // A failed getAll reads as an empty list, so the result is false.
    const CalendarProviderEntityList accounts = registry.getAll().dataAs<CalendarProviderEntityList>().value_or(CalendarProviderEntityList{});
    return std::any_of(accounts.cbegin(), accounts.cend(), [](const CalendarProviderEntity &account) { return account.capIsEnabled; });
}

bool MiniCalendarHolidayUtil::isHolidayCalendar(const QString &title)
{
    // A case-insensitive substring test: "Feriados nacionales" and "US Holidays" both match.
    const QString lower = title.toLower();
    return lower.contains(QLatin1String("holiday")) || lower.contains(QLatin1String("festivo"))
        || lower.contains(QLatin1String("feriado"));
}

QString MiniCalendarHolidayUtil::shortTitle(const QString &title)
{
    // For example, "Comunidad de Madrid: Fiesta del Trabajo" has "Madrid:" turned into "MAD:",
    // then is cut to "Comunidad de MAD: Fiesta". Every word is shortened before the cut to four
    // words.
    QStringList words = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &word : words) {
        if (word.endsWith(QLatin1Char(':')))
            word = firstGraphemes(word.chopped(1), 3).toUpper() + QLatin1Char(':');
    }
    return words.mid(0, 4).join(QLatin1Char(' '));
}

MiniCalendarHolidayMarks MiniCalendarHolidayUtil::loadHolidayMarks(const QDateTime &from, const QDateTime &to,
                                                                  const CalendarContext &calendar)
{
    if (!hasEnabledEventKitAccount())
        return {};
    // Only ever read: asking for access would create the calendar folder.
    if (platform::CalendarAccess::status() != platform::CalendarAuthorizationStatus::fullAccess)
        return {};

    const std::shared_ptr<platform::CalendarStore> store = sharedStore(calendar.timeZone);
    const QSet<QString> hidden = meetings::HiddenCalendarsStore::load();
    QStringList shown;
    QHash<QString, platform::CalendarInfo> holidayCalendars;
    for (const platform::CalendarInfo &info : store->calendars()) {
        if (hidden.contains(info.identifier))
            continue;
        shown << info.identifier;
        if (isHolidayCalendar(info.title))
            holidayCalendars.insert(info.identifier, info);
    }
    // shown is built only from calendars that are not hidden, so with every calendar hidden
    // nothing is read.
    if (shown.isEmpty() || holidayCalendars.isEmpty())
        return {};

    MiniCalendarHolidayMarks marks;
    const QColor defaultColor(meetings::MeetSystemDesignEnum::defaultColorHex());
    // Events are asked for only from the holiday calendars.
    for (const platform::CalendarEvent &event : store->events(from, to, QStringList(holidayCalendars.keyBegin(), holidayCalendars.keyEnd()))) {
        // Skips events with no calendar, from any other calendar, or with no start.
        if (!event.calendar || !holidayCalendars.contains(event.calendar->identifier) || !event.startDate.isValid())
            continue;
        // Calendars without a usable colour take the meetings' default one.
        const QString hex = event.calendar->color;
        // Both an empty hex and one QColor cannot parse fall back to the default colour.
        const QColor color = hex.isEmpty() ? defaultColor : QColor(hex);
        // Keying on the start of the event's date in the grid's calendar makes the key equal to
        // that cell's mcdId. Several holidays on one day append in the order the store returns
        // them.
        const QDateTime day = calendar.startOfDay(calendar.dateOf(event.startDate));
        marks[day].append({color.isValid() ? color : defaultColor, shortTitle(event.title.value_or(QString()))});
    }
    return marks;
}

} // namespace tollis::app
