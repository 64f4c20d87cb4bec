// What one typed character in the description field of the calendar
// accounts tab costs, as the tab does it on the main thread: the registry
// update (open the encrypted store, key, write, close), the rewrite of both
// enabled-kinds files, the reload of the list and the reload of the screen.
// Needs the keyring: run under scripts/with-test-services.sh.
#include "CalendarProvidersViewModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using tollis::app::CalendarProvidersViewModel;

namespace {

template<typename Condition>
bool waitFor(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void BM_DescriptionKeystroke(benchmark::State &state)
{
    CalendarProvidersViewModel viewModel;
    viewModel.load();
    if (!waitFor([&] { return !viewModel.isLoading(); }) || !viewModel.hasApplication()) {
        state.SkipWithError("the registry could not be opened");
        return;
    }
    if (viewModel.accounts().isEmpty()) {
        viewModel.requestAddProvider();
        viewModel.addProvider(QStringLiteral("eventKit"));
        if (!waitFor([&] { return viewModel.finishedAddRequests() == 1; }) || !viewModel.hasSelectedAccount()) {
            state.SkipWithError("no account could be added");
            return;
        }
    }

    QString text = QStringLiteral("Cuenta iOS calendar");
    for (auto _ : state) {
        text += QLatin1Char(text.size() % 2 ? 'a' : 'b');
        if (text.size() > 60)
            text.truncate(20);
        viewModel.setSelectedAccountDescription(text);
    }
    if (viewModel.selectedAccountDescription() != text)
        state.SkipWithError("the last keystroke was not stored");
}
BENCHMARK(BM_DescriptionKeystroke)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    // Private folders, so the benchmark never touches real stores or calendars.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("TOLLIS_CALENDAR_HOME", QFile::encodeName(home.filePath(QStringLiteral("calendars"))));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
