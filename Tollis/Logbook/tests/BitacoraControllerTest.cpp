/*
 * Tests BitacoraController in three ways. First, its day key must be the wall-calendar date in the
 * given zone, expressed as midnight UTC. Second, getEntries must return just the entries inside
 * that UTC day. Third, save must choose between doing nothing, creating, updating, moving or
 * deleting, depending on whether an entry id is given and whether the text is blank. The local
 * tests run over test::LocalLogbook, whose repository counts its calls and can be made to fail
 * writes. The last test runs against a remote backend to check that the saved entry carries the id
 * the server recorded.
 */
#include "BitacoraController.h"

#include "LogbookFixtures.h"

#include <InMemoryTaskServer.h>
#include <RemoteTaskBackend.h>

#include <gtest/gtest.h>

using namespace tollis::app;
using tollis::tasks::BitacoraEntryEntity;

namespace {

// Midnight UTC of a calendar day; every expected day key in these tests has this form.
QDateTime utcDay(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::utc());
}

// The controller over the real local stores, its logbook calls countable.
struct LocalController
{
    test::LocalLogbook logbook;
    QUuid userId = QUuid::createUuid();
    // Declared after logbook and userId because members are initialised in declaration order and
    // the controller is built from both.
    BitacoraController controller{logbook.applications.projects, logbook.applications.bitacora, userId};

    QList<BitacoraEntryEntity> stored() const
    {
        // Reads the user's entries straight from the application, not through the controller; a
        // failed read yields an empty list.
        return logbook.applications.bitacora.getAllEntries(userId, std::nullopt).dataAs<QList<BitacoraEntryEntity>>().value_or(QList<BitacoraEntryEntity>{});
    }
};

} // namespace

TEST(BitacoraControllerTest, theDayKeyIsTheWallCalendarsDayAtMidnightUtc)
{
    const QTimeZone bogota("America/Bogota");    // UTC−5
    const QTimeZone tokyo("Asia/Tokyo");         // UTC+9
    const QTimeZone newYork("America/New_York"); // changes on 8 March 2026
    // Only the wall date in the row's own zone decides the key. For example, 23:30 at UTC−5 is
    // already 04:30 UTC of the next day, yet its key is still the evening's date at midnight UTC.
    struct Row { const char *name; QDateTime moment; QTimeZone zone; QDateTime key; } const rows[] = {
        {"evening west of UTC", QDateTime(QDate(2026, 3, 14), QTime(23, 30), bogota), bogota, utcDay(2026, 3, 14)},
        {"after midnight east of UTC", QDateTime(QDate(2026, 3, 15), QTime(0, 30), tokyo), tokyo, utcDay(2026, 3, 15)},
        {"first second", QDateTime(QDate(2026, 3, 8), QTime(0, 0), newYork), newYork, utcDay(2026, 3, 8)},
        {"last second of a 23-hour day", QDateTime(QDate(2026, 3, 8), QTime(23, 59, 59), newYork), newYork, utcDay(2026, 3, 8)},
        {"next day", QDateTime(QDate(2026, 3, 9), QTime(0, 0), newYork), newYork, utcDay(2026, 3, 9)},
    };
    // The row name is streamed into the failure message, so a failing case says which one broke.
    for (const Row &row : rows)
        EXPECT_EQ(BitacoraController::utcMidnight(row.moment, row.zone), row.key) << row.name;
}

TEST(BitacoraControllerTest, aDaysNotesAreThoseOfItsUtcDayAndSavesFollowTheRules)
{
    LocalController local;
    auto &controller = local.controller;
    // The zone decides which wall date the controller keys by, so the evening below must land on
    // that evening's date and not on the next UTC day.
    controller.setTimeZone(QTimeZone("America/Bogota"));
    const QUuid project = QUuid::createUuid();
    const QDateTime evening(QDate(2026, 3, 14), QTime(23, 30), QTimeZone("America/Bogota"));

    // Blank without an entry: nothing is called.
    const auto blank = controller.save(std::nullopt, project, evening, QStringLiteral(" \t\n\u2028 "));
    EXPECT_FALSE(blank.entry);
    EXPECT_FALSE(blank.errorMessage);
    // Adding creations and deletions shows that neither path reached the repository, even though
    // the text holds a Unicode line separator as well as ASCII whitespace.
    EXPECT_EQ(local.logbook.repository->news + local.logbook.repository->deletes, 0);

    // Stored untrimmed under the day key; a success without data gives the
    // entry sent, with its new id.
    const auto saved = controller.save(std::nullopt, project, evening, QStringLiteral("\n\nx\n\n"));
    ASSERT_TRUE(saved.entry);
    EXPECT_EQ(saved.entry->bteContent, QStringLiteral("\n\nx\n\n"));
    EXPECT_EQ(saved.entry->bteDate, utcDay(2026, 3, 14));
    EXPECT_FALSE(saved.entry->bteId.isNull());

    // Entries at the edges of the key's UTC day.
    auto &bitacora = local.logbook.applications.bitacora;
    // 86399 seconds after the key is 23:59:59, the last moment of that UTC day. The next entry
    // sits exactly on the following midnight and must be left out, so the day is the range
    // [midnight, next midnight).
    ASSERT_TRUE(bitacora.newEntry({.bteUserId = local.userId, .prjId = project, .bteDate = utcDay(2026, 3, 14).addSecs(86399), .bteContent = "late"}).result);
    ASSERT_TRUE(bitacora.newEntry({.bteUserId = local.userId, .prjId = project, .bteDate = utcDay(2026, 3, 15), .bteContent = "next"}).result);
    QStringList contents;
    for (const BitacoraEntryEntity &entry : controller.getEntries(evening))
        contents << entry.bteContent;
    // The saved note and "late" are found, while "next" is not.
    EXPECT_EQ(contents, (QStringList{"\n\nx\n\n", "late"}));

    // An update on another day moves the note there.
    const QDateTime past(QDate(2026, 1, 2), QTime(9, 0), QTimeZone("America/Bogota"));
    // The same entry id with a moment on another day rewrites bteDate to that day's key, so the
    // note is found there as the only entry.
    const auto moved = controller.save(saved.entry->bteId, project, past, QStringLiteral("moved"));
    ASSERT_TRUE(moved.entry);
    EXPECT_EQ(controller.getEntries(past).size(), 1);
    EXPECT_EQ(controller.getEntries(past).first().bteDate, utcDay(2026, 1, 2));

    // Blank with an entry deletes it; again, the delete's own text.
    const auto emptied = controller.save(saved.entry->bteId, project, past, QStringLiteral("   "));
    EXPECT_FALSE(emptied.entry);
    EXPECT_FALSE(emptied.errorMessage);
    EXPECT_TRUE(controller.getEntries(past).isEmpty());
    // A blank save with the now-deleted id still goes to the delete, and the store's error text
    // comes back unchanged.
    const auto again = controller.save(saved.entry->bteId, project, past, QStringLiteral(""));
    EXPECT_EQ(again.errorMessage, QStringLiteral("The bitacora entry does not exist"));

    // A failed write: no entry, the store's text.
    local.logbook.repository->failWrites = true;
    const auto failed = controller.save(std::nullopt, project, evening, QStringLiteral("y"));
    EXPECT_FALSE(failed.entry);
    EXPECT_EQ(failed.errorMessage, QStringLiteral("disk full"));
}

TEST(BitacoraControllerTest, aBackendSaveGivesTheServersEntry)
{
    tollis::tasks::test::RemoteTaskBackend backend;
    const tollis::tasks::ProjectsApplication projects(backend.projectRepository, backend.taskListRepository);
    const tollis::tasks::BitacoraApplication bitacora(backend.bitacoraRepository);
    BitacoraController controller(projects, bitacora, backend.userId);
    const auto saved = controller.save(std::nullopt, QUuid::createUuid(), QDateTime::currentDateTime(), QStringLiteral("note"));
    // On failure, the controller's error text is printed to show why no entry came back.
    ASSERT_TRUE(saved.entry) << qPrintable(saved.errorMessage.value_or(""));
    const auto records = backend.server->records("bitacora-entries");
    ASSERT_EQ(records.size(), 1u);
    // The server record's bteId is a string, so it is parsed into a QUuid before comparing.
    EXPECT_EQ(saved.entry->bteId, QUuid::fromString(QString::fromStdString(records[0]["bteId"].get<std::string>())));
}
