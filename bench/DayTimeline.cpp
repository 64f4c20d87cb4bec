// The day timeline's hot paths: the overlap layout of 1,000 meetings that
// all overlap one another (the worst case: one cluster, 1,000 columns),
// and the timeline model making the cards of a 200-meeting day (layout,
// geometry, texts in the locale, colours and alarm eligibility), from an
// empty timeline and as a reload of the same day with one meeting changed.
// The alarm settings are read once, outside the rebuild, as the timeline
// does; reading them is measured on its own.

#include "DailyScheduleLayoutUtil.h"
#include "DailyScheduleTimelineModel.h"

#include <AppCreatedEventsStore.h>
#include <MeetAlarmRules.h>

#include "AlarmPreferenceStores.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTranslator>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tollis::app;
using tollis::meetings::MeetColor;
using tollis::meetings::MeetEntity;
using tollis::meetings::MeetSource;

namespace {

const QDateTime kDay(QDate(2030, 1, 9), QTime(0, 0), QTimeZone::utc());

// `count` meetings between 8:00 and 18:00; with `allOverlapping`, each
// starts a second after the last and lasts ten hours.
QList<MeetEntity> dayOf(int count, bool allOverlapping)
{
    const char *colors[] = {"#FF9500", "#5856D6", "#34C759", "#FF2D55", "#007AFF"};
    QList<MeetEntity> meets;
    meets.reserve(count);
    for (int i = 0; i < count; ++i) {
        MeetEntity meet{
            .metName = QStringLiteral("Meeting %1").arg(i),
            .metDate = allOverlapping ? kDay.addSecs(8 * 3600 + i) : kDay.addSecs(8 * 3600 + (i * 173) % (10 * 3600)),
            .metDuration = allOverlapping ? 10 * 3600.0 : 900.0 * (1 + i % 8),
            .metColor = MeetColor{QString::fromLatin1(colors[i % 5])},
            .metCalendarIdentifier = QStringLiteral("work"),
            .metSource = i % 3 == 0 ? MeetSource::backend : MeetSource::eventKit,
        };
        meets.append(meet);
    }
    return meets;
}

void BM_LayoutOfMutuallyOverlappingMeetings(benchmark::State &state)
{
    const QList<MeetEntity> meets = dayOf(int(state.range(0)), true);
    for (auto _ : state) {
        const QList<LayoutedMeet> layout = DailyScheduleLayoutUtil::layoutedMeets(meets);
        benchmark::DoNotOptimize(layout.constData());
    }
}
BENCHMARK(BM_LayoutOfMutuallyOverlappingMeetings)->Arg(1000)->Unit(benchmark::kMillisecond);

// A model with the day's settings and rules in place, as on screen.
std::unique_ptr<DailyScheduleTimelineModel> timeline()
{
    auto model = std::make_unique<DailyScheduleTimelineModel>();
    model->setSelectedDate(kDay.addSecs(12 * 3600));
    model->setStartHour(5);
    model->setEndHour(21);
    model->setLaneWidth(600);
    model->eligibility().setRules(MeetAlarmRules::read());
    model->rebuildNow();
    return model;
}

void BM_CardsOfADayFromEmpty(benchmark::State &state)
{
    const auto model = timeline();
    const QList<MeetEntity> meets = dayOf(int(state.range(0)), false);
    for (auto _ : state) {
        model->setMeets(meets);
        model->rebuildNow();
        benchmark::DoNotOptimize(model->rowCount());
        state.PauseTiming();
        model->setMeets({});
        model->rebuildNow();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CardsOfADayFromEmpty)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_CardsOfADayReloaded(benchmark::State &state)
{
    const auto model = timeline();
    QList<MeetEntity> meets = dayOf(int(state.range(0)), false);
    model->setMeets(meets);
    model->rebuildNow();
    int round = 0;
    for (auto _ : state) {
        meets[round % meets.size()].metName = QStringLiteral("Renamed %1").arg(round);
        ++round;
        model->setMeets(meets);
        model->rebuildNow();
        benchmark::DoNotOptimize(model->rowCount());
    }
}
BENCHMARK(BM_CardsOfADayReloaded)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_AlarmSettingsRead(benchmark::State &state)
{
    for (auto _ : state) {
        const MeetAlarmRules rules = MeetAlarmRules::read();
        benchmark::DoNotOptimize(&rules);
    }
}
BENCHMARK(BM_AlarmSettingsRead)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Settings of the benchmark's own, with some calendars and created
    // events, never the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    QTranslator english;
    if (english.load(QStringLiteral(":/i18n/tollis_en.qm")))
        QCoreApplication::installTranslator(&english);
    tollis::meetings::AlarmEnabledCalendarsStore::save({QStringLiteral("work"), QStringLiteral("home")});
    for (int i = 0; i < 50; ++i)
        AppCreatedEventsStore::insert(QStringLiteral("work/created-%1.ics").arg(i));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
