// A day's meetings of the calendar folder through the use cases, over a
// generated folder of 5 calendars × 2,000 events (a fifth of them repeating,
// a third in named time zones): the first load of a process, which parses
// every file; a repeated load over unchanged files, at the same moment and
// as time passes; a load right after a file changed; and the store's own
// part of a repeated load.

#include "CalendarStore/CalendarStore.h"
#include "EventKitMeetRepositoryImpl.h"
#include "LiveEventKitStore.h"
#include "MeetingsApplication.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tollis::meetings;
using tollis::platform::CalendarStore;

namespace {

constexpr int kCalendars = 5;
constexpr int kEventsPerCalendar = 2000;

const QDateTime kNow = QDateTime(QDate(2026, 7, 10), QTime(13, 0), Qt::UTC);

const char *kBerlin = "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
                      "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\n"
                      "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
                      "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\n"
                      "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
                      "END:VTIMEZONE\r\n";

QByteArray stamp(const QDateTime &t, const char *format)
{
    return t.toString(QString::fromLatin1(format)).toLatin1();
}

// One file: events spread over a year around the current moment, at office
// hours; every fifth repeats (daily, weekly on two days, every other week,
// monthly, or daily with an end), every third is in Berlin time.
QByteArray eventFile(int calendar, int i)
{
    const QByteArray uid = "bench-" + QByteArray::number(calendar) + "-" + QByteArray::number(i);
    const bool repeating = i % 5 == 0;
    const bool zoned = i % 3 == 0;
    const int dayOffset = repeating ? -(i % 180) : (i * 7919) % 365 - 182;
    const QDateTime start = QDateTime(kNow.date().addDays(dayOffset), QTime(8 + i % 10, (i % 4) * 15), Qt::UTC);
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Bench//EN\r\n";
    if (zoned)
        text += kBerlin;
    text += "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\n";
    text += "SUMMARY:Meeting " + uid + "\r\nDESCRIPTION:Agenda for " + uid + "\\nSecond line\r\n";
    text += "LOCATION:Room " + QByteArray::number(i % 40) + "\r\n";
    if (zoned) {
        text += "DTSTART;TZID=Europe/Berlin:" + stamp(start, "yyyyMMdd'T'HHmmss") + "\r\n";
        text += "DTEND;TZID=Europe/Berlin:" + stamp(start.addSecs(1800 + (i % 3) * 1800), "yyyyMMdd'T'HHmmss") + "\r\n";
    } else {
        text += "DTSTART:" + stamp(start, "yyyyMMdd'T'HHmmss'Z'") + "\r\n";
        text += "DTEND:" + stamp(start.addSecs(1800 + (i % 3) * 1800), "yyyyMMdd'T'HHmmss'Z'") + "\r\n";
    }
    if (repeating) {
        switch ((i / 5) % 5) {
        case 0:
            text += "RRULE:FREQ=DAILY\r\n";
            break;
        case 1:
            text += "RRULE:FREQ=WEEKLY;BYDAY=MO,TH\r\n";
            break;
        case 2:
            text += "RRULE:FREQ=WEEKLY;INTERVAL=2\r\n";
            break;
        case 3:
            text += "RRULE:FREQ=MONTHLY\r\n";
            break;
        default:
            text += "RRULE:FREQ=DAILY;UNTIL=" + stamp(kNow.addDays(30), "yyyyMMdd'T'HHmmss'Z'") + "\r\n";
            break;
        }
        if (i % 10 == 0)
            text += "EXDATE:" + stamp(start.addDays(7), "yyyyMMdd'T'HHmmss'Z'") + "\r\n";
    }
    text += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT10M\r\nDESCRIPTION:Reminder\r\nEND:VALARM\r\n";
    text += "END:VEVENT\r\nEND:VCALENDAR\r\n";
    return text;
}

class Folder
{
public:
    Folder()
    {
        for (int c = 0; c < kCalendars; ++c) {
            const QString dir = m_dir.path() + QStringLiteral("/account/calendar-%1").arg(c);
            QDir().mkpath(dir);
            for (int i = 0; i < kEventsPerCalendar; ++i) {
                QFile file(dir + QStringLiteral("/bench-%1-%2.ics").arg(c).arg(i));
                if (!file.open(QIODevice::WriteOnly) || file.write(eventFile(c, i)) < 0)
                    std::abort();
            }
        }
    }
    [[nodiscard]] QString root() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

Folder &folder()
{
    static Folder instance;
    return instance;
}

std::shared_ptr<EventKitStoring> newStore()
{
    CalendarStore::Options options;
    options.rootPath = folder().root();
    options.localTimeZone = QTimeZone("Europe/Madrid");
    return std::make_shared<LiveEventKitStore>(std::make_shared<CalendarStore>(options));
}

QList<MeetEntity> loadDay(const std::shared_ptr<EventKitStoring> &store, const QDateTime &now)
{
    EventKitMeetRepositoryOptions options;
    options.calendar = QTimeZone("Europe/Madrid");
    options.now = [now] { return now; };
    auto repository = std::make_shared<EventKitMeetRepositoryImpl>(store, options);
    const MeetingsApplication application(repository, options.calendar);
    auto day = application.fetchDailyMeets(now);
    if (!day.ok())
        std::abort();
    return std::move(day).value();
}

qsizetype loadDay(const std::shared_ptr<EventKitStoring> &store)
{
    return loadDay(store, kNow).size();
}

// A new store each time: nothing parsed yet, as at the start of a process.
void BM_FirstDayLoad(benchmark::State &state)
{
    folder();
    qsizetype meetings = 0;
    for (auto _ : state) {
        meetings = loadDay(newStore());
        benchmark::DoNotOptimize(meetings);
    }
    state.counters["meetings"] = double(meetings);
    state.counters["files"] = kCalendars * kEventsPerCalendar;
}
BENCHMARK(BM_FirstDayLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same store again over unchanged files.
void BM_RepeatedDayLoad(benchmark::State &state)
{
    const auto store = newStore();
    loadDay(store);
    qsizetype meetings = 0;
    for (auto _ : state) {
        meetings = loadDay(store);
        benchmark::DoNotOptimize(meetings);
    }
    state.counters["meetings"] = double(meetings);
}
BENCHMARK(BM_RepeatedDayLoad)->Unit(benchmark::kMillisecond);

// The same, but a second later each time, as when the schedule switches
// days: the window moves, so the meetings are mapped again from the
// occurrences the store keeps.
void BM_RepeatedDayLoadAsTimePasses(benchmark::State &state)
{
    const auto store = newStore();
    loadDay(store);
    qsizetype meetings = 0;
    int seconds = 0;
    for (auto _ : state) {
        meetings = loadDay(store, kNow.addSecs(++seconds)).size();
        benchmark::DoNotOptimize(meetings);
    }
    state.counters["meetings"] = double(meetings);
}
BENCHMARK(BM_RepeatedDayLoadAsTimePasses)->Unit(benchmark::kMillisecond);

// One event file of the day replaced the way a synchroniser does it (a new
// file renamed over it) before each load, which must show the change.
void BM_DayLoadAfterAChangedFile(benchmark::State &state)
{
    const auto store = newStore();
    loadDay(store);
    const QString path = folder().root() + QStringLiteral("/account/calendar-0/bench-0-0.ics");
    const QByteArray original = eventFile(0, 0);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray title = "Changed " + QByteArray::number(++round);
        QByteArray text = original;
        text.replace("SUMMARY:Meeting bench-0-0", "SUMMARY:" + title);
        QFile part(path + QStringLiteral(".part"));
        if (!part.open(QIODevice::WriteOnly) || part.write(text) != text.size())
            std::abort();
        part.close();
        if (::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
            std::abort();
        state.ResumeTiming();
        const auto day = loadDay(store, kNow);
        const bool seen = std::any_of(day.begin(), day.end(), [&](const MeetEntity &m) { return m.metName == QString::fromLatin1(title); });
        if (!seen)
            std::abort();
    }
}
BENCHMARK(BM_DayLoadAfterAChangedFile)->Unit(benchmark::kMillisecond);

// The calendar store's part of a repeated load: the window's occurrences.
void BM_RepeatedWindowQuery(benchmark::State &state)
{
    CalendarStore::Options options;
    options.rootPath = folder().root();
    options.localTimeZone = QTimeZone("Europe/Madrid");
    CalendarStore store(options);
    const QDateTime from = kNow.addDays(-7);
    const QDateTime to = kNow.addDays(8);
    size_t events = store.events(from, to, std::nullopt).size();
    for (auto _ : state) {
        events = store.events(from, to, std::nullopt).size();
        benchmark::DoNotOptimize(events);
    }
    state.counters["occurrences"] = double(events);
}
BENCHMARK(BM_RepeatedWindowQuery)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The repository notes the access status on every load.
    QLoggingCategory::setFilterRules(QStringLiteral("tollis.*.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
