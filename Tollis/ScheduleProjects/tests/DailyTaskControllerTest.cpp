// The daily-task controller over the real local store: the local start of
// day it files and asks for, in zones either side of UTC and on a day that
// skips midnight; the records its changes build; the hook once per change.
#include "DailyTaskController.h"

#include <LocalTaskBackend.h>
#include <QtPrinting.h>

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace tollis::app;
using tollis::tasks::DailyTaskEntity;
using tollis::tasks::DailyTasksApplication;

namespace {

// The process's zone for one case.
class ZoneOverride
{
public:
    // Saves the current TZ value so the destructor can put it back; tzset makes the C library's
    // local-time functions pick up the new zone, so local time in the process follows the row's
    // zone for the whole case.
    explicit ZoneOverride(const char *zone)
        : m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    // Restores the saved TZ and re-reads it, so a row's zone does not carry into the next row or
    // into later tests.
    ~ZoneOverride()
    {
        qputenv("TZ", m_previous);
        tzset();
    }
    // Not copyable: a copy would restore the zone a second time from its own destructor.
    ZoneOverride(const ZoneOverride &) = delete;
    ZoneOverride &operator=(const ZoneOverride &) = delete;

private:
    QByteArray m_previous;
};

class DailyTaskControllerTest : public testing::Test
{
protected:
    // A fresh controller on each call over the shared application; its hook only counts into
    // `saves`, which the tests compare against the number of changes made.
    DailyTaskController controller()
    {
        return DailyTaskController(application, [this]() -> QCoro::Task<> {
            ++saves;
            co_return;
        });
    }
    // Reads straight from the application, not through the controller, so checking the store never
    // runs the hook; a failed read comes back as an empty list.
    QList<DailyTaskEntity> stored(const QDateTime &day) const
    {
        return application.getAllDailyTasks(userId, day).dataAs<QList<DailyTaskEntity>>().value_or(QList<DailyTaskEntity>{});
    }

    // Declared first because `userId` and `application` are initialised from it, in declaration
    // order.
    tollis::tasks::test::LocalTaskBackend backend;
    QUuid userId = backend.userId;
    DailyTasksApplication application{backend.dailyTaskRepository};
    int saves = 0;
};

} // namespace

TEST_F(DailyTaskControllerTest, filesATaskUnderItsLocalStartOfDayAndListsTheDayFromAnyMoment)
{
    // Tokyo's local midnight is 15:00 UTC the day before, and New York's 23:59 is already 04:59
    // UTC the next day, so a start of day taken in UTC would be wrong in both zones.
    struct Row { const char *zone; QDate day; QTime addedAt; QTime midnight; } const rows[] = {
        {"Asia/Tokyo", {2026, 12, 14}, {23, 59}, {0, 0}},
        {"America/New_York", {2026, 12, 14}, {23, 59}, {0, 0}},
        // Clocks went from 00:00 to 01:00 that day: the day starts at 01:00.
        {"America/Sao_Paulo", {2018, 11, 4}, {15, 0}, {1, 0}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.zone);
        const ZoneOverride zone(row.zone);
        const QTimeZone local(row.zone);
        saves = 0;
        const QString title = QString::fromUtf8(row.zone);
        QCoro::waitFor(controller().add(userId, QDateTime(row.day, row.addedAt, local), title));
        EXPECT_EQ(saves, 1);

        // The expected start of day: local midnight, or 01:00 in the São Paulo row.
        const QDateTime start(row.day, row.midnight, local);
        // Looked up at exactly that instant; a task filed under any other moment gives an empty
        // list, and the message prints the start that was asked for.
        const QList<DailyTaskEntity> filed = stored(start);
        ASSERT_EQ(filed.size(), 1) << "filed under " << start.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(filed[0].dtaTitle, title);
        EXPECT_FALSE(filed[0].dtaIsDone);
        EXPECT_EQ(filed[0].dtaUserId, userId);

        // Listing from the start itself and from mid-afternoon must both find the task, so the
        // controller maps any moment of the day to the same start.
        for (const QTime at : {QTime(row.midnight), QTime(15, 30)}) {
            const QList<DailyTaskEntity> listed = QCoro::waitFor(controller().getAllDailyTasks(userId, QDateTime(row.day, at, local)));
            ASSERT_EQ(listed.size(), 1) << at.toString().toStdString();
            EXPECT_EQ(listed[0].dtaId, filed[0].dtaId);
        }
        EXPECT_EQ(saves, 1) << "a read runs no hook";
    }
}

TEST_F(DailyTaskControllerTest, changesBuildTheirRecordAndRunTheHookOnceEvenWhenRefused)
{
    const QDateTime day(QDate(2026, 12, 14), QTime(10, 0), QTimeZone::utc());
    // Added at 10:00 UTC; the lookups go through startOfDay, the same start the controller files
    // under.
    QCoro::waitFor(controller().add(userId, day, "  Stretch  "));
    ASSERT_EQ(stored(DailyTaskController::startOfDay(day)).size(), 1);
    DailyTaskEntity task = stored(DailyTaskController::startOfDay(day)).at(0);
    EXPECT_EQ(task.dtaTitle, "  Stretch  ") << "the title as given";

    // Both calls pass the same copy, taken before either ran; each still counts as a change.
    QCoro::waitFor(controller().setDone(task, true));
    QCoro::waitFor(controller().setDone(task, true));
    // Read back, since `task` still holds the state from before the two calls.
    task = stored(task.dtaDate).at(0);
    EXPECT_TRUE(task.dtaIsDone);
    QCoro::waitFor(controller().update(task, "Stretch well"));
    const DailyTaskEntity renamed = stored(task.dtaDate).at(0);
    EXPECT_EQ(renamed.dtaTitle, "Stretch well");
    EXPECT_EQ(renamed.dtaId, task.dtaId);
    EXPECT_EQ(renamed.dtaDate, task.dtaDate);
    EXPECT_TRUE(renamed.dtaIsDone) << "a rename keeps the done flag";

    // A blank add and a blank rename: neither reaches the store, yet each runs the hook.
    QCoro::waitFor(controller().add(userId, day, " \n\t"));
    QCoro::waitFor(controller().update(renamed, "   "));
    EXPECT_EQ(stored(task.dtaDate).size(), 1);
    EXPECT_EQ(stored(task.dtaDate).at(0).dtaTitle, "Stretch well") << "blank titles are refused";

    QCoro::waitFor(controller().delete_(renamed));
    // The second delete targets a task that is already gone.
    QCoro::waitFor(controller().delete_(renamed));
    EXPECT_TRUE(stored(task.dtaDate).isEmpty());
    // One add, two setDone calls, one rename, the blank add, the blank rename and two deletes make
    // 8.
    EXPECT_EQ(saves, 8) << "one hook per change, refused or failed ones included";
}
