// What one encrypted-store operation costs on the store's kept connection
// (opened, keyed and probed once per process), against a read on a handle
// held open throughout; and what salvaging a damaged store costs as the
// store grows. Needs the keyring: run under scripts/with-test-services.sh.
#include "CalendarProviderDatabase.h"
#include "StrovaDatabaseOpener.h"
#include "StrovaEncryptedConfigurationFactory.h"
#include "StrovaPageCrafting.h"
#include "StrovaPageReader_p.h"
#include "StrovaSalvage_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlcipher/sqlite3.h>

#include <sys/resource.h>

using namespace tollis::calendarproviders;

namespace {

CalendarProviderEntity account(const QString &id)
{
    return CalendarProviderEntity{id, AccountProviderEnum::eventKit, QStringLiteral("iOS calendar"),
                                  QStringLiteral("work"), QStringLiteral("me@example.org"), true};
}

CalendarProviderDatabase database()
{
    static const CalendarProviderDatabase db = [] {
        const ResultEntity made = CalendarProviderDatabase::make();
        if (!made.result)
            qFatal("store not available: %s", qPrintable(made.failureText()));
        return *made.dataAs<CalendarProviderDatabase>();
    }();
    return db;
}

// The configuration step: the key's keyring look-up (a D-Bus round trip).
void BM_MakeConfiguration(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CalendarProviderDatabase::make());
}
BENCHMARK(BM_MakeConfiguration)->Unit(benchmark::kMicrosecond);

// One record written in a transaction (the commit waits for its WAL sync).
void BM_WriteOneRecord(benchmark::State &state)
{
    const CalendarProviderDatabase db = database();
    const CalendarProviderEntity record = account(QStringLiteral("bench-write"));
    for (auto _ : state) {
        const ResultEntity r = db.save(record);
        if (!r.result)
            state.SkipWithError(qPrintable(r.failureText()));
    }
}
BENCHMARK(BM_WriteOneRecord)->Unit(benchmark::kMicrosecond);

// One record read by key.
void BM_ReadOneRecord(benchmark::State &state)
{
    const CalendarProviderDatabase db = database();
    (void)db.save(account(QStringLiteral("bench-read")));
    for (auto _ : state) {
        const ResultEntity r = db.getOne(QStringLiteral("bench-read"));
        if (!r.result)
            state.SkipWithError(qPrintable(r.failureText()));
    }
}
BENCHMARK(BM_ReadOneRecord)->Unit(benchmark::kMicrosecond);

// The same read on a handle held open, to show what taking the store's
// connection in turn costs.
void BM_ReadOneRecordOnOpenHandle(benchmark::State &state)
{
    const auto configuration = StrovaEncryptedConfigurationFactory::make(
                                   QStringLiteral("CalendarProviders.RegistryProvider"), 1, {},
                                   {CalendarProviderDatabase::createTableStatement})
                                   .dataAs<StrovaConfiguration>();
    StrovaDatabase handle = *StrovaDatabaseOpener::open(*configuration).dataAs<StrovaDatabase>();
    for (auto _ : state) {
        StrovaStatement s = handle.prepare(QStringLiteral(
            "SELECT capId, capProvider, capDisplayName, capDescription, capEmail, capIsEnabled, capRegisteredAt "
            "FROM CalendarProviderStrovaModel WHERE capId = ?1"));
        s.bindText(1, QStringLiteral("bench-read"));
        benchmark::DoNotOptimize(s.step());
        benchmark::DoNotOptimize(s.columnText(4));
    }
}
BENCHMARK(BM_ReadOneRecordOnOpenHandle)->Unit(benchmark::kMicrosecond);

// The salvage of a damaged store whose leaves no tree reaches and whose
// every cell pointer names one long cell on a shared overflow chain (see
// makeSharedCellStore), for stores of more and more such leaves: time and
// pages read grow with the file, not with pointers times chain. The
// process's peak memory after each size shows what it kept.
void BM_SalvageSharedCellLeaves(benchmark::State &state)
{
    using namespace tollis::calendarproviders::test;
    static QTemporaryDir folder;
    StrovaConfiguration c;
    c.filePath = QDir(folder.path()).filePath(QStringLiteral("SharedCell-%1.strova").arg(state.range(0)));
    c.encryptionKey = QByteArray(64, 's');
    c.schemaVersion = 1;
    c.objectSchema = {projectTable};
    if (!QFileInfo::exists(c.filePath) && !makeSharedCellStore(c, int(state.range(0)))) {
        state.SkipWithError("the damaged store could not be made");
        return;
    }
    const qint64 bytes = QFileInfo(c.filePath).size();
    quint64 pagesRead = 0;
    quint32 pages = 0;
    for (auto _ : state) {
        const auto reader = detail::StrovaPageReader::open(c.filePath, c.encryptionKey, int(tollis::test::storePageSize));
        sqlite3 *target = nullptr;
        sqlite3_open(":memory:", &target);
        sqlite3_exec(target, projectTable.toUtf8().constData(), nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(detail::salvageRecords(nullptr, reader.get(), target, bytes));
        sqlite3_close(target);
        pagesRead = reader->pagesRead();
        pages = reader->pageCount();
    }
    state.SetComplexityN(bytes);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["file_KiB"] = double(bytes) / 1024;
    state.counters["reads_per_page"] = double(pagesRead) / pages;
    state.counters["peak_RSS_MiB"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_SalvageSharedCellLeaves)
    ->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Arg(1600)->Arg(3200)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

int main(int argc, char **argv)
{
    // A private data folder, so the benchmark never touches real stores.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
