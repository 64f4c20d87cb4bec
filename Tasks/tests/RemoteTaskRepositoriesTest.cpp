// What the remote repositories put on the wire and how they read answers,
// against the in-memory backend on 127.0.0.1.

#include "DateFormatUtil.h"
#include "EisenhowerTagRemoteMapper.h"
#include "QtPrinting.h"
#include "RemoteTaskBackend.h"
#include "UUIDText.h"

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <set>

namespace tollis::tasks::test {
namespace {

using nlohmann::json;

// Top-level keys of a JSON object body, for checking exact key sets. json::parse throws on an
// empty or malformed body.
std::set<std::string> keysOf(const std::string &body)
{
    std::set<std::string> keys;
    const json parsed = json::parse(body);
    for (const auto &[key, value] : parsed.items())
        keys.insert(key);
    return keys;
}

// The form the client must send: lower case, without braces.
std::string lower(const QUuid &id)
{
    return UUIDText::lowercaseUUIDString(id).toStdString();
}

// The server's own form, used when seeding or answering, to prove the client accepts either case.
std::string upper(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper().toStdString();
}

// A failure must carry only an infrastructure message equal to text, with no data and no other
// message. A present but empty text is distinct from none.
void expectInfrastructureFailure(const ResultEntity &result, const QString &text)
{
    EXPECT_FALSE(result.result);
    EXPECT_FALSE(result.data.has_value());
    EXPECT_EQ(result.infrastructureMessage, std::optional<QString>(text));
    EXPECT_FALSE(result.domainMessage || result.applicationMessage || result.databaseMessage);
    EXPECT_TRUE(result.message.isEmpty());
}

class RemoteRepositories : public testing::Test
{
protected:
    // A new backend, and so a new server on a new port, for each test.
    RemoteTaskBackend backend;
    // Bound after backend, because members are initialized in declaration order.
    InMemoryTaskServer &server = *backend.server;

    // Expects exactly one request since the last clearRequests. It returns an empty Seen instead
    // of crashing when there is none, so the test goes on to report further mismatches.
    InMemoryTaskServer::Seen only()
    {
        const auto seen = server.requests();
        EXPECT_EQ(seen.size(), 1u);
        return seen.empty() ? InMemoryTaskServer::Seen{} : seen.back();
    }
};

TEST(UUIDText, ParsesOnlyTheHyphenatedFormInEitherCase)
{
    const QUuid id = QUuid::fromString(QStringLiteral("6f1c2a4e-0b7d-4c1e-9a55-0123456789ab"));
    EXPECT_EQ(UUIDText::parse(QStringLiteral("6F1C2A4E-0B7D-4C1E-9A55-0123456789AB")), id);
    EXPECT_EQ(UUIDText::parse(QStringLiteral("6f1c2a4e-0b7d-4c1e-9a55-0123456789ab")), id);
    // Braces, no hyphens, a 36-character text starting with a space, a non-hex digit, an
    // underscore where a hyphen belongs, empty and another length all fail.
    for (const char *bad : {"{6f1c2a4e-0b7d-4c1e-9a55-0123456789ab}", "6f1c2a4e0b7d4c1e9a550123456789ab", " 6f1c2a4e-0b7d-4c1e-9a55-0123456789a",
                            "6f1c2a4e-0b7d-4c1e-9a55-0123456789ag", "6f1c2a4e_0b7d-4c1e-9a55-0123456789ab", "", "not-a-uuid"})
        EXPECT_FALSE(UUIDText::parse(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(UUIDText::lowercaseUUIDString(id), QStringLiteral("6f1c2a4e-0b7d-4c1e-9a55-0123456789ab"));
    // Lower-case hex digits and hyphens are unreserved, so percent-encoding leaves the segment
    // unchanged.
    EXPECT_EQ(UUIDText::itemPath(QStringLiteral("/v0/tasks"), id), QStringLiteral("/v0/tasks/6f1c2a4e-0b7d-4c1e-9a55-0123456789ab"));
}

TEST(EisenhowerTagRemoteMapper, WireNamesBothWays)
{
    // Each tag and its wire name, checked in both directions.
    const std::pair<EisenhowerTagEnum, const char *> rows[] = {{EisenhowerTagEnum::doIt, "urgent_important"},
                                                               {EisenhowerTagEnum::planning, "not_urgent_important"},
                                                               {EisenhowerTagEnum::delegate, "urgent_not_important"},
                                                               {EisenhowerTagEnum::delete_, "not_urgent_not_important"}};
    for (const auto &[tag, name] : rows) {
        EXPECT_EQ(EisenhowerTagRemoteMapper::toRemote(tag), QString::fromLatin1(name));
        EXPECT_EQ(EisenhowerTagRemoteMapper::toLocal(QString::fromLatin1(name)), tag);
    }
    EXPECT_FALSE(EisenhowerTagRemoteMapper::toRemote(std::nullopt));
    // Matching is exact: another case, a short name, leading space and the empty string all give
    // nothing.
    for (const char *other : {"URGENT_IMPORTANT", "do", " urgent_important", ""})
        EXPECT_FALSE(EisenhowerTagRemoteMapper::toLocal(QString::fromLatin1(other))) << other;
    EXPECT_FALSE(EisenhowerTagRemoteMapper::toLocal(std::nullopt));
}

TEST(DateFormatUtil, TheQueryNamesTheUtcGregorianDateInAsciiDigits)
{
    const QDate may10(2026, 5, 10);
    // Local midnight of 10 May: at UTC+2 that instant falls on 9 May in UTC.
    EXPECT_EQ(DateFormatUtil::yyyyMMdd(QDateTime(may10, QTime(0, 0), QTimeZone(2 * 3600))), QStringLiteral("2026-05-09"));
    // At UTC and UTC-5 (05:00 UTC) the instant stays on 10 May.
    EXPECT_EQ(DateFormatUtil::yyyyMMdd(QDateTime(may10, QTime(0, 0), Qt::UTC)), QStringLiteral("2026-05-10"));
    EXPECT_EQ(DateFormatUtil::yyyyMMdd(QDateTime(may10, QTime(0, 0), QTimeZone(-5 * 3600))), QStringLiteral("2026-05-10"));

    // A locale with its own digits and calendar must not reach the wire.
    const QLocale before;
    // A default locale with its own digits and calendar must still give ASCII Gregorian digits.
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
    EXPECT_EQ(DateFormatUtil::yyyyMMdd(QDateTime(may10, QTime(12, 0), Qt::UTC)), QStringLiteral("2026-05-10"));
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(DateFormatUtil::yyyyMMdd(QDateTime(may10, QTime(12, 0), Qt::UTC)), QStringLiteral("2026-05-10"));
    // EXPECT rather than ASSERT above, so this restore always runs and later tests keep the
    // original locale.
    QLocale::setDefault(before);
}

TEST_F(RemoteRepositories, ProjectsCarryTheRecordKeysAndTheServersIdentifier)
{
    const QUuid owner = QUuid::createUuid();
    // Leading and trailing spaces must reach the server untouched.
    const ProjectEntity sent{.prjUserId = owner, .prjName = QStringLiteral("  Home "), .prjDescription = QStringLiteral("d")};
    const auto created = backend.projectRepository->new_(sent);
    ASSERT_TRUE(created.result) << created.failureText().toStdString();
    auto seen = only();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/v0/projects");
    EXPECT_EQ(keysOf(seen.body), (std::set<std::string>{"prjUserId", "prjName", "prjDescription", "prjShowEveryDay"}));
    // Identifiers in the body go out in lower case.
    EXPECT_EQ(json::parse(seen.body)["prjUserId"], lower(owner));
    EXPECT_EQ(json::parse(seen.body)["prjName"], "  Home ");
    const auto project = *created.dataAs<ProjectEntity>();
    EXPECT_NE(project.prjId, sent.prjId) << "the server chose the identifier";

    server.clearRequests();
    auto changed = project;
    // A changed owner must not be sent: the PUT carries only the editable keys.
    changed.prjUserId = QUuid::createUuid();
    changed.prjShowEveryDay = true;
    ASSERT_TRUE(backend.projectRepository->update(changed).result);
    seen = only();
    EXPECT_EQ(seen.method, "PUT");
    EXPECT_EQ(seen.path, "/v0/projects/" + lower(project.prjId));
    EXPECT_EQ(keysOf(seen.body), (std::set<std::string>{"prjName", "prjDescription", "prjShowEveryDay"}));

    server.clearRequests();
    // A random user id, to show the user never reaches the request.
    EXPECT_TRUE(backend.projectRepository->getAll(QUuid::createUuid()).result);
    seen = only();
    EXPECT_EQ(seen.path, "/v0/projects");
    EXPECT_FALSE(seen.hadQuery) << "the user is never sent";
}

TEST_F(RemoteRepositories, ListsDropRecordsWithBadIdentifiersWhileSingleAnswersFail)
{
    const std::string me = upper(backend.userId);
    // Three projects, with ids in upper case, an invalid id and lower case, all owned by the
    // token's user so the server lists them.
    server.seed("projects", {{"prjId", upper(QUuid::createUuid())}, {"prjUserId", me}, {"prjName", "first"}, {"prjDescription", ""}, {"prjShowEveryDay", false}});
    server.seed("projects", {{"prjId", "not-a-uuid"}, {"prjUserId", me}, {"prjName", "broken"}, {"prjDescription", ""}, {"prjShowEveryDay", false}});
    server.seed("projects", {{"prjId", lower(QUuid::createUuid())}, {"prjUserId", me}, {"prjName", "third"}, {"prjDescription", ""}, {"prjShowEveryDay", true}});
    const auto listed = backend.projectRepository->getAll(backend.userId);
    ASSERT_TRUE(listed.result);
    const auto projects = *listed.dataAs<QList<ProjectEntity>>();
    // The record with the invalid id is dropped and the others keep their order.
    ASSERT_EQ(projects.size(), 2);
    EXPECT_EQ(projects[0].prjName, QStringLiteral("first"));
    EXPECT_EQ(projects[1].prjName, QStringLiteral("third"));
    // Dropping a record is silent: the list still succeeds with no message.
    EXPECT_FALSE(listed.infrastructureMessage);

    const QUuid id = QUuid::createUuid();
    // The id is valid but prjUserId is not, and a single answer with any bad identifier fails as a
    // whole.
    server.respondOnce("GET", "/v0/projects/" + lower(id), 200,
                       json{{"prjId", lower(id)}, {"prjUserId", "x"}, {"prjName", "n"}, {"prjDescription", ""}, {"prjShowEveryDay", false}}.dump());
    expectInfrastructureFailure(backend.projectRepository->getOne(id), QStringLiteral("el servidor devolvió un proyecto con un id inválido"));

    server.respondOnce("GET", "/v0/bitacora-entries/" + lower(id), 200,
                       json{{"bteId", lower(id)}, {"bteUserId", "nope"}, {"prjId", lower(id)}, {"bteDate", "2026-05-10T00:00:00Z"}, {"bteContent", ""}}.dump());
    expectInfrastructureFailure(backend.bitacoraRepository->getOne(id),
                                QStringLiteral("el servidor devolvió una entrada de bitácora con un id inválido"));
    server.respondOnce("GET", "/v0/daily-tasks/" + lower(id), 200,
                       json{{"tasId", "x"}, {"tasUserId", lower(id)}, {"tasDate", "2026-05-10T00:00:00Z"}, {"tasTitle", "t"}, {"tasIsDone", false}}.dump());
    expectInfrastructureFailure(backend.dailyTaskRepository->getOne(id),
                                QStringLiteral("el servidor devolvió una tarea diaria con un id inválido"));
}

TEST_F(RemoteRepositories, FailedExchangesReadAsTheirSpanishTexts)
{
    const QUuid id = QUuid::createUuid();
    const std::string item = lower(id);
    struct Row
    {
        const char *name;
        int status;
        const char *body;
        QString expected;
    };
    // Status codes mapped to texts: 401 and 5xx have fixed texts, 4xx pass the body on, and an
    // empty 400 body gives an empty, present message.
    const Row rows[] = {
        {"401", 401, "", QStringLiteral("no autorizado")},
        {"500", 500, "boom", QStringLiteral("error del servidor (500)")},
        {"400 with text", 400, "nombre requerido", QStringLiteral("nombre requerido")},
        {"400 empty", 400, "", QString()},
        {"403", 403, "prohibido", QStringLiteral("prohibido")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Each canned answer is used by exactly one getOne.
        server.respondOnce("GET", "/v0/tasks/" + item, row.status, row.body);
        expectInfrastructureFailure(backend.taskRepository->getOne(id), row.expected);
    }

    // 404: each endpoint's own text, on single items, lists and deletes alike.
    expectInfrastructureFailure(backend.projectRepository->getOne(id), QStringLiteral("proyecto no encontrado"));
    // The real list answers 200, so a 404 has to be canned.
    server.respondOnce("GET", "/v0/projects", 404, "");
    expectInfrastructureFailure(backend.projectRepository->getAll(id), QStringLiteral("proyecto no encontrado"));
    // Nothing is seeded, so the server itself answers these with 404.
    expectInfrastructureFailure(backend.taskListRepository->update({.talId = id, .talName = QStringLiteral("x")}),
                                QStringLiteral("listado no encontrado"));
    expectInfrastructureFailure(backend.taskRepository->delete_(id), QStringLiteral("tarea no encontrada"));
    // The server checks that the list exists before deleting, so an unknown list is a 404.
    expectInfrastructureFailure(backend.taskRepository->deleteCompleted(id), QStringLiteral("tarea no encontrada"));
    expectInfrastructureFailure(backend.dailyTaskRepository->delete_(id), QStringLiteral("tarea diaria no encontrada"));
    server.respondOnce("GET", "/v0/bitacora-entries", 404, "");
    expectInfrastructureFailure(backend.bitacoraRepository->getAll(id, std::nullopt),
                                QStringLiteral("entrada de bitácora no encontrada"));

    // A list with one record that lacks a required key fails as a whole.
    server.respondOnce("GET", "/v0/tasks", 200,
                       json::array({{{"tasId", item}, {"prjId", item}, {"talId", item}, {"tasIsDone", false}}}).dump());
    // The record lacks tasTitle. Rather than being dropped like a bad identifier, it fails the
    // whole list.
    const auto undecodable = backend.taskRepository->getAll(id);
    EXPECT_FALSE(undecodable.result);
    EXPECT_FALSE(undecodable.data.has_value());
    ASSERT_TRUE(undecodable.infrastructureMessage);
    EXPECT_FALSE(undecodable.infrastructureMessage->isEmpty());
    // A null in a required key, and a wrong type, fail the same way.
    server.respondOnce("GET", "/v0/task-lists/" + item, 200,
                       json{{"talId", item}, {"prjId", item}, {"talName", nullptr}, {"talDescription", ""}, {"talIsDefault", false}}.dump());
    EXPECT_FALSE(backend.taskListRepository->getOne(id).result);
    server.respondOnce("GET", "/v0/task-lists/" + item, 200,
                       json{{"talId", item}, {"prjId", item}, {"talName", "n"}, {"talDescription", ""}, {"talIsDefault", "yes"}}.dump());
    // A string where a boolean belongs.
    EXPECT_FALSE(backend.taskListRepository->getOne(id).result);
}

TEST_F(RemoteRepositories, TaskListsAskByProjectAndSendTheirRecords)
{
    const QUuid project = QUuid::createUuid();
    // talDescription is left at its default but is still sent.
    const auto created = backend.taskListRepository->new_({.prjId = project, .talName = QStringLiteral("L"), .talIsDefault = true});
    ASSERT_TRUE(created.result);
    auto seen = only();
    EXPECT_EQ(keysOf(seen.body), (std::set<std::string>{"prjId", "talName", "talDescription", "talIsDefault"}));
    EXPECT_EQ(json::parse(seen.body)["prjId"], lower(project));

    server.clearRequests();
    auto list = *created.dataAs<TaskListEntity>();
    ASSERT_TRUE(backend.taskListRepository->update(list).result);
    seen = only();
    EXPECT_EQ(seen.path, "/v0/task-lists/" + lower(list.talId));
    EXPECT_EQ(keysOf(seen.body), (std::set<std::string>{"talName", "talDescription", "talIsDefault"}));

    server.clearRequests();
    const auto listed = backend.taskListRepository->getAll(project);
    ASSERT_TRUE(listed.result);
    EXPECT_EQ(listed.dataAs<QList<TaskListEntity>>()->size(), 1);
    seen = only();
    EXPECT_EQ(seen.path, "/v0/task-lists");
    // The parent project goes in the query, in lower case.
    EXPECT_EQ(seen.query, "projectId=" + lower(project));
}

TEST_F(RemoteRepositories, TasksSendWireNamesAndLeaveAbsentOptionalsOut)
{
    const QUuid project = QUuid::createUuid();
    const QUuid list = QUuid::createUuid();
    const QDateTime due(QDate(2026, 5, 10), QTime(9, 30), Qt::UTC);
    const TaskEntity sent{.prjId = project, .talId = list, .tasTitle = QStringLiteral(" T "), .tasIsDone = true,
                          .tasDueDate = due, .tasEisenhowerTag = EisenhowerTagEnum::planning};
    const auto created = backend.taskRepository->new_(sent);
    ASSERT_TRUE(created.result) << created.failureText().toStdString();
    auto seen = only();
    const auto body = json::parse(seen.body);
    // tasIsDone is never sent on creation, even when the caller set it.
    EXPECT_EQ(keysOf(seen.body), (std::set<std::string>{"prjId", "talId", "tasTitle", "tasDueDate", "tasEisenhowerTag"}));
    EXPECT_EQ(body["talId"], lower(list));
    EXPECT_EQ(body["tasEisenhowerTag"], "not_urgent_important");
    // The due date goes out as UTC with a Z suffix.
    EXPECT_EQ(body["tasDueDate"], "2026-05-10T09:30:00Z");
    const auto task = *created.dataAs<TaskEntity>();
    EXPECT_NE(task.tasId, sent.tasId);
    // The server's new record says false, and the client reports that.
    EXPECT_FALSE(task.tasIsDone) << "the server's flag, not the caller's";
    EXPECT_EQ(task.tasEisenhowerTag, EisenhowerTagEnum::planning);
    EXPECT_EQ(task.tasDueDate, due);

    server.clearRequests();
    ASSERT_TRUE(backend.taskRepository->new_({.prjId = project, .talId = list, .tasTitle = QStringLiteral("plain")}).result);
    // Absent optionals leave their keys out rather than sending null.
    EXPECT_EQ(keysOf(only().body), (std::set<std::string>{"prjId", "talId", "tasTitle"})) << "absent, never null";

    // close: GET then PUT of the whole editable state with the flag set.
    server.clearRequests();
    ASSERT_TRUE(backend.taskRepository->close(task.tasId).result);
    // close reads the task first, then writes back its whole editable state, so title, due date
    // and quadrant survive.
    auto all = server.requests();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].method, "GET");
    EXPECT_EQ(all[1].method, "PUT");
    EXPECT_EQ(all[1].path, "/v0/tasks/" + lower(task.tasId));
    EXPECT_EQ(json::parse(all[1].body),
              (json{{"tasTitle", " T "}, {"tasIsDone", true}, {"tasDueDate", "2026-05-10T09:30:00Z"}, {"tasEisenhowerTag", "not_urgent_important"}}));

    // Clearing the due date: the PUT leaves the key out and keeps flag and quadrant.
    server.clearRequests();
    ASSERT_TRUE(backend.taskRepository->setDueDate(task.tasId, std::nullopt).result);
    all = server.requests();
    ASSERT_EQ(all.size(), 2u);
    // The server erases the due date because the key is missing, while flag and quadrant stay.
    EXPECT_EQ(json::parse(all[1].body), (json{{"tasTitle", " T "}, {"tasIsDone", true}, {"tasEisenhowerTag", "not_urgent_important"}}));

    // An unknown task: one GET, no PUT.
    server.clearRequests();
    expectInfrastructureFailure(backend.taskRepository->open(QUuid::createUuid()), QStringLiteral("tarea no encontrada"));
    // A failed read stops before any write.
    EXPECT_EQ(server.requests().size(), 1u);

    // The server checks that the list exists. It is seeded in upper case to show the path's
    // lower-case id still matches.
    server.seed("task-lists", {{"talId", upper(list)}, {"prjId", upper(project)}, {"talName", "L"}, {"talDescription", ""}, {"talIsDefault", false}});
    server.clearRequests();
    ASSERT_TRUE(backend.taskRepository->deleteCompleted(list).result);
    seen = only();
    EXPECT_EQ(seen.method, "DELETE");
    EXPECT_EQ(seen.path, "/v0/task-lists/" + lower(list) + "/completed-tasks");
    EXPECT_EQ(json::parse(seen.body), (json{{"confirm", true}}));

    server.clearRequests();
    ASSERT_TRUE(backend.taskRepository->getAll(list).result);
    seen = only();
    // Tasks are asked for by list, in the query.
    EXPECT_EQ(seen.query, "taskListId=" + lower(list));
}

TEST_F(RemoteRepositories, TaskAnswersWithUnknownQuadrantsOrNullDatesStillRead)
{
    const QUuid id = QUuid::createUuid();
    // A null due date, a value that is not a wire name and an unknown key.
    server.respondOnce("GET", "/v0/tasks/" + lower(id), 200,
                       json{{"tasId", upper(id)}, {"prjId", upper(id)}, {"talId", upper(id)}, {"tasTitle", "t"}, {"tasIsDone", true},
                            {"tasDueDate", nullptr}, {"tasEisenhowerTag", "do"}, {"extra", 1}}
                           .dump());
    const auto read = backend.taskRepository->getOne(id);
    ASSERT_TRUE(read.result) << read.failureText().toStdString();
    const auto task = *read.dataAs<TaskEntity>();
    EXPECT_EQ(task.tasId, id) << "upper-case identifiers are accepted";
    EXPECT_FALSE(task.tasDueDate);
    // An unknown quadrant reads as none rather than failing the task.
    EXPECT_FALSE(task.tasEisenhowerTag) << "the application's raw value is no wire name";
}

TEST_F(RemoteRepositories, DailyTasksQueryTheDayAndToggleOnlyWhenNeeded)
{
    // Local midnight at UTC+2, which is 22:00 UTC the day before.
    const QDateTime localMidnight(QDate(2026, 5, 10), QTime(0, 0), QTimeZone(2 * 3600));
    const DailyTaskEntity sent{.dtaUserId = backend.userId, .dtaDate = localMidnight, .dtaTitle = QStringLiteral("Walk"), .dtaIsDone = true};
    const auto created = backend.dailyTaskRepository->new_(sent);
    ASSERT_TRUE(created.result) << created.failureText().toStdString();
    auto seen = only();
    EXPECT_EQ(keysOf(seen.body), (std::set<std::string>{"tasUserId", "tasDate", "tasTitle"}));
    EXPECT_EQ(json::parse(seen.body)["tasUserId"], lower(backend.userId));
    // The date goes out as the UTC instant.
    EXPECT_EQ(json::parse(seen.body)["tasDate"], "2026-05-09T22:00:00Z");
    const auto item = *created.dataAs<DailyTaskEntity>();
    EXPECT_NE(item.dtaId, sent.dtaId);
    EXPECT_FALSE(item.dtaIsDone);

    server.clearRequests();
    ASSERT_TRUE(backend.dailyTaskRepository->getAll(backend.userId, localMidnight).result);
    ASSERT_TRUE(backend.dailyTaskRepository->getAll(QUuid::createUuid(), localMidnight).result);
    auto all = server.requests();
    ASSERT_EQ(all.size(), 2u);
    // The query names the UTC date, so 10 May at UTC+2 asks for 9 May.
    EXPECT_EQ(all[0].query, "date=2026-05-09");
    EXPECT_EQ(all[1].query, all[0].query) << "the user is never sent";

    // Already open: only the read.
    server.clearRequests();
    // The server created the task open, so no toggle is needed.
    const auto opened = backend.dailyTaskRepository->open(item.dtaId);
    ASSERT_TRUE(opened.result);
    EXPECT_EQ(server.requests().size(), 1u);

    server.clearRequests();
    const auto closed = backend.dailyTaskRepository->close(item.dtaId);
    ASSERT_TRUE(closed.result) << closed.failureText().toStdString();
    EXPECT_TRUE(closed.dataAs<DailyTaskEntity>()->dtaIsDone);
    all = server.requests();
    ASSERT_EQ(all.size(), 2u);
    // The toggle PATCH has no body and goes through the server's pre-routing handler.
    EXPECT_EQ(all[1].method, "PATCH");
    EXPECT_EQ(all[1].path, "/v0/daily-tasks/" + lower(item.dtaId) + "/toggle");
    EXPECT_TRUE(all[1].body.empty());

    // The server answers the toggle with the old state: not a success.
    const std::string path = "/v0/daily-tasks/" + lower(item.dtaId);
    // The read before it comes from the real server and shows the task done. The canned toggle
    // then answers still done, so opening did not take effect.
    server.respondOnce("PATCH", path + "/toggle", 200,
                       json{{"tasId", lower(item.dtaId)}, {"tasUserId", lower(backend.userId)}, {"tasDate", "2026-05-09T22:00:00Z"},
                            {"tasTitle", "Walk"}, {"tasIsDone", true}}
                           .dump());
    expectInfrastructureFailure(backend.dailyTaskRepository->open(item.dtaId),
                                QStringLiteral("el servidor no aplicó el cambio de estado de la tarea diaria"));

    // The real read succeeds, and only the toggle is answered 404.
    server.respondOnce("PATCH", path + "/toggle", 404, "");
    expectInfrastructureFailure(backend.dailyTaskRepository->open(item.dtaId), QStringLiteral("tarea diaria no encontrada"));

    server.clearRequests();
    auto moved = item;
    moved.dtaDate = localMidnight.addDays(3);
    moved.dtaIsDone = false;
    ASSERT_TRUE(backend.dailyTaskRepository->update(moved).result);
    // Changes to the date and the flag are not sent, only the title.
    EXPECT_EQ(keysOf(only().body), (std::set<std::string>{"tasTitle"}));
}

TEST_F(RemoteRepositories, LogbookSendsContentAloneOnUpdateAndAProjectOnlyWhenGiven)
{
    const QUuid project = QUuid::createUuid();
    const BitacoraEntryEntity sent{.bteUserId = QUuid::createUuid(), .prjId = project,
                                   .bteDate = QDateTime(QDate(2026, 5, 10), QTime(0, 0), Qt::UTC), .bteContent = QStringLiteral(" note ")};
    const auto created = backend.bitacoraRepository->new_(sent);
    ASSERT_TRUE(created.result);
    // The owner is never sent on creation.
    EXPECT_EQ(keysOf(only().body), (std::set<std::string>{"prjId", "bteDate", "bteContent"}));
    const auto entry = *created.dataAs<BitacoraEntryEntity>();
    EXPECT_NE(entry.bteId, sent.bteId);
    // The server stores the token's user as the owner, whatever bteUserId the caller gave.
    EXPECT_EQ(entry.bteUserId, backend.userId) << "the owner is the server's";

    server.clearRequests();
    auto moved = entry;
    moved.prjId = QUuid::createUuid();
    ASSERT_TRUE(backend.bitacoraRepository->update(moved).result);
    // A changed project is not sent either.
    EXPECT_EQ(keysOf(only().body), (std::set<std::string>{"bteContent"}));

    server.clearRequests();
    ASSERT_TRUE(backend.bitacoraRepository->getAll(backend.userId, std::nullopt).result);
    ASSERT_TRUE(backend.bitacoraRepository->getAll(QUuid::createUuid(), project).result);
    const auto all = server.requests();
    ASSERT_EQ(all.size(), 2u);
    // Without a project there is no query at all, not an empty one.
    EXPECT_FALSE(all[0].hadQuery);
    EXPECT_EQ(all[1].query, "projectId=" + lower(project));

    server.clearRequests();
    // A 204 with an empty body must read as success with no data.
    server.respondOnce("DELETE", "/v0/bitacora-entries/" + lower(entry.bteId), 204, "");
    const auto deleted = backend.bitacoraRepository->delete_(entry.bteId);
    EXPECT_TRUE(deleted.result);
    EXPECT_FALSE(deleted.data.has_value());
}

TEST_F(RemoteRepositories, EveryRequestCarriesTheBearerTokenAndLowerCaseIdentifiers)
{
    // The results are thrown away; only the requests they send are checked, whether the server
    // answers 200 or 404.
    const QUuid id = QUuid::createUuid();
    (void)backend.projectRepository->getOne(id);
    (void)backend.taskListRepository->delete_(id);
    (void)backend.taskRepository->getAll(id);
    (void)backend.dailyTaskRepository->getOne(id);
    (void)backend.bitacoraRepository->getAll(id, id);
    for (const auto &seen : server.requests()) {
        EXPECT_EQ(seen.authorization, "Bearer " + server.token());
        // Keeps the path plus the query value after '='. With no '=', find gives npos and npos + 1
        // wraps to 0, so the whole query is kept, and it is empty when there is none.
        const std::string identifiers = seen.path + seen.query.substr(seen.query.find('=') + 1);
        EXPECT_EQ(QString::fromStdString(identifiers).toLower().toStdString(), identifiers);
    }
}

} // namespace
} // namespace tollis::tasks::test
