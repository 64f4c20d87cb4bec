/*
 * Tests the repository that talks to the events API over HTTP, against a real local server instead
 * of a mocked client. Each test gets a fresh EventServer and a repository pointed at it with a
 * fixed token. A test sets canned replies by method and path, calls the repository, then reads
 * back what the server received to check methods, targets and bodies. Replies are event JSON built
 * by event(), and the meetings sent come from backendMeet. Errors are compared through
 * failureText.
 */
#include "RemoteEventRepositoryImpl.h"
#include "StableIdentifier.h"

#include "TestEnvironment.h"

#include <QTimeZone>

#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <set>
#include <mutex>
#include <thread>
#include <vector>

using namespace tollis::meetings;
using tollis::networking::APIClient;
using tollis::networking::AuthTokenProvider;
using json = nlohmann::json;

namespace {

// One request as the server saw it; target is the raw request target, so its percent-encoding is
// kept for comparison.
struct Received {
    std::string method;
    std::string target;
    std::string body;
};

// A real HTTP server on 127.0.0.1 answering each path with a set status and
// body, and keeping what it received.
class EventServer
{
public:
    EventServer()
    {
        // Runs on the server's threads, so both containers are touched only under the mutex. Every
        // request is logged before the lookup, including those with no reply set, which get 404.
        const auto handle = [this](const httplib::Request &request, httplib::Response &response) {
            std::lock_guard lock(m_mutex);
            m_received.push_back({request.method, request.target, request.body});
            // Replies are keyed by method and path, for example 'PUT /v0/events/e-17'; the query
            // string is not part of the key.
            const auto it = m_replies.find(request.method + " " + request.path);
            if (it == m_replies.end()) {
                response.status = 404;
                return;
            }
            response.status = it->second.first;
            response.set_content(it->second.second, "application/json");
        };
        // The ".*" pattern sends every path for these four methods to the one handler, so every
        // request is recorded.
        m_server.Get(".*", handle);
        m_server.Post(".*", handle);
        m_server.Put(".*", handle);
        m_server.Delete(".*", handle);
        // Picks a free loopback port before the thread starts, so base() is usable as soon as the
        // constructor returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // stop() before the loop runs would be lost and the join would hang.
        EXPECT_TRUE(tollis::test::waitUntil([this] { return m_server.is_running(); }));
    }
    ~EventServer()
    {
        // stop ends the listen loop, which lets join return.
        m_server.stop();
        m_thread.join();
    }

    // A later call with the same key replaces the reply; tests use this to change an answer
    // between calls.
    void reply(const std::string &methodAndPath, int status, std::string body = {})
    {
        std::lock_guard lock(m_mutex);
        m_replies[methodAndPath] = {status, std::move(body)};
    }
    // Returns a copy taken under the lock, so a caller can keep it while the server goes on
    // logging.
    std::vector<Received> received() const
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }
    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<std::string, std::pair<int, std::string>> m_replies;
    std::vector<Received> m_received;
};

class FixedToken final : public AuthTokenProvider
{
public:
    std::optional<QString> currentIDToken(std::stop_token) override { return QStringLiteral("token"); }
};

// Builds one event in the shape the API sends, with all seven fields; the duration defaults to 30
// minutes.
std::string event(const std::string &id, const std::string &title, int minutes = 30)
{
    return json{{"evtId", id},
                {"evtTitle", title},
                {"evtSchedule", "2026-03-02T09:30:00Z"},
                {"evtDurationMinutes", minutes},
                {"evtDescription", ""},
                {"evtRepeat", "never"},
                {"evtCustomRepeat", ""}}
        .dump();
}

// A weekly meeting on weekday 2 lasting 3600 s; the identifier is the server id that ends up in
// the request path.
MeetEntity backendMeet(const QString &originalIdentifier)
{
    return MeetEntity{
        .metName = QStringLiteral("Planning"),
        .metDate = QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC),
        .metDescription = QStringLiteral("agenda"),
        .metDuration = 3600,
        .metRecurrenceFrequency = MeetRecurrenceFrequency::weekly,
        .metRecurringWeekdays = {2},
        .metOriginalIdentifier = originalIdentifier,
        .metSource = MeetSource::backend,
    };
}

// Exactly the keys a create or update body must carry: evtId is not sent, while evtHasAlarm is.
const std::set<std::string> kBodyKeys = {"evtTitle",       "evtSchedule", "evtDurationMinutes", "evtHasAlarm",
                                         "evtDescription", "evtRepeat",   "evtCustomRepeat"};

std::set<std::string> keysOf(const std::string &body)
{
    std::set<std::string> keys;
    const json parsed = json::parse(body);
    for (const auto &[key, value] : parsed.items())
        keys.insert(key);
    return keys;
}

// Returns a marker instead of null when the error is of another type, so failure messages stay
// readable.
QString failureText(const MeetError &error)
{
    const auto *remote = error.as<RemoteEventRepositoryError>();
    return remote ? remote->text : QStringLiteral("<not a remote error>");
}

class RemoteEventRepositoryImplTest : public testing::Test
{
protected:
    EventServer server;
    // Members are built in declaration order, so server exists before the repository asks it for
    // base().
    RemoteEventRepositoryImpl repository{APIClient(server.base(), std::make_shared<FixedToken>(), false)};
};

} // namespace

TEST_F(RemoteEventRepositoryImplTest, ListsEveryEventInOrderWithStableIds)
{
    // The list comes back in the server's order, not sorted by id, and 45 minutes become 2700
    // seconds.
    server.reply("GET /v0/events", 200, "[" + event("b", "Second") + "," + event("a", "First", 45) + "]");
    const auto first = repository.fetchAllMeets();
    const auto second = repository.fetchAllMeets();
    ASSERT_TRUE(first.ok()) << failureText(first.error()).toStdString();
    ASSERT_EQ(first.value().size(), 2);
    EXPECT_EQ(first.value()[0].metName, QStringLiteral("Second"));
    EXPECT_EQ(first.value()[1].metDuration, 2700.0);
    // metId is derived from evtId, so two separate fetches give the same id.
    EXPECT_EQ(first.value()[0].metId, StableIdentifier::uuid(QStringLiteral("b")));
    EXPECT_EQ(first.value()[0].metId, second.value()[0].metId);
    EXPECT_EQ(server.received().front().target, "/v0/events");
    EXPECT_EQ(server.received().front().method, "GET");

    // Replacing the reply shows that an empty array is a successful, empty list.
    server.reply("GET /v0/events", 200, "[]");
    const auto empty = repository.fetchAllMeets();
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.value().isEmpty());
}

TEST_F(RemoteEventRepositoryImplTest, OneUnreadableEventFailsTheWholeList)
{
    // Removing one required key from the second event fails the whole fetch, and the error names
    // that key.
    json broken = json::parse(event("b", "Broken"));
    broken.erase("evtDescription");
    server.reply("GET /v0/events", 200, "[" + event("a", "Fine") + "," + broken.dump() + "]");
    const auto result = repository.fetchAllMeets();
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(failureText(result.error()).contains(QStringLiteral("evtDescription")))
        << failureText(result.error()).toStdString();

    // Minutes whose seconds overflow are a failed reply, not a wrong duration.
    json huge = json::parse(event("c", "Huge"));
    // Half of qint64's maximum in minutes, times 60, overflows qint64 in seconds. The fetch must
    // fail with an error naming the field rather than return a wrapped value.
    huge["evtDurationMinutes"] = std::numeric_limits<qint64>::max() / 2;
    server.reply("GET /v0/events", 200, "[" + huge.dump() + "]");
    const auto overflow = repository.fetchAllMeets();
    ASSERT_FALSE(overflow.ok());
    EXPECT_TRUE(failureText(overflow.error()).contains(QStringLiteral("evtDurationMinutes")));
}

TEST_F(RemoteEventRepositoryImplTest, CreateAndUpdateSendTheSevenKeysAndReturnTheServersEvent)
{
    server.reply("POST /v0/events", 201, event("new-id", "Planning", 60));
    server.reply("PUT /v0/events/e-17", 200, event("e-17", "Planning (moved)", 60));

    const MeetEntity meet = backendMeet(QStringLiteral("e-17"));
    const auto created = repository.create(meet);
    ASSERT_TRUE(created.ok()) << failureText(created.error()).toStdString();
    // The created meeting takes its id and original identifier from the server's reply, not from
    // the meeting that was sent.
    EXPECT_EQ(created.value().metId, StableIdentifier::uuid(QStringLiteral("new-id")));
    EXPECT_NE(created.value().metId, meet.metId);
    EXPECT_EQ(created.value().metOriginalIdentifier, QStringLiteral("new-id"));

    // update addresses the event by metOriginalIdentifier, here e-17.
    const auto updated = repository.update(meet);
    ASSERT_TRUE(updated.ok()) << failureText(updated.error()).toStdString();
    EXPECT_EQ(updated.value().metName, QStringLiteral("Planning (moved)"));

    const auto received = server.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].target, "/v0/events");
    EXPECT_EQ(keysOf(received[0].body), kBodyKeys);
    EXPECT_EQ(received[1].method, "PUT");
    EXPECT_EQ(received[1].target, "/v0/events/e-17");
    EXPECT_EQ(keysOf(received[1].body), kBodyKeys);
    const json sent = json::parse(received[1].body);
    // 3600 s is sent as 60 minutes, and weekly repetition on weekday 2 as 'every_week' with 'mon'.
    // The alarm flag goes out as false.
    EXPECT_EQ(sent.at("evtDurationMinutes"), 60);
    EXPECT_EQ(sent.at("evtRepeat"), "every_week");
    EXPECT_EQ(sent.at("evtCustomRepeat"), "mon");
    EXPECT_EQ(sent.at("evtHasAlarm"), false);
}

TEST_F(RemoteEventRepositoryImplTest, DeleteSendsNoBodyAndAcceptsAnySuccess)
{
    // A 200 whose body is not JSON still counts as success, so the delete reply is never parsed;
    // 204 with no body is accepted too.
    server.reply("DELETE /v0/events/e-17", 200, "not even JSON");
    EXPECT_TRUE(repository.delete_(backendMeet(QStringLiteral("e-17"))).ok());
    server.reply("DELETE /v0/events/e-18", 204);
    EXPECT_TRUE(repository.delete_(backendMeet(QStringLiteral("e-18"))).ok());
    const auto received = server.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].method, "DELETE");
    EXPECT_EQ(received[0].target, "/v0/events/e-17");
    // Delete sends no request body.
    EXPECT_TRUE(received[0].body.empty());
}

TEST_F(RemoteEventRepositoryImplTest, IdentifiersStayOneEncodedPathSegment)
{
    struct Case {
        const char *id;
        const char *target;
    };
    // Each identifier becomes a single percent-encoded segment. '/', '?', '=', '#', '%' and space
    // are escaped, and é is sent as its UTF-8 bytes.
    const Case cases[] = {
        {"a/b", "/v0/events/a%2Fb"},
        {"../users/1", "/v0/events/..%2Fusers%2F1"},
        {"x?admin=1#y", "/v0/events/x%3Fadmin%3D1%23y"},
        {"50% off", "/v0/events/50%25%20off"},
        {"\xC3\xA9t\xC3\xA9", "/v0/events/%C3%A9t%C3%A9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const std::size_t before = server.received().size();
        (void)repository.delete_(backendMeet(QString::fromUtf8(c.id)));
        const auto received = server.received();
        ASSERT_EQ(received.size(), before + 1);
        EXPECT_EQ(received.back().target, c.target);
    }
}

TEST_F(RemoteEventRepositoryImplTest, IdentifiersThatNameNoSegmentAreNotSent)
{
    // "/v0/events/.." would reach "/v0/" once the address is normalised, and
    // "/v0/events/" is the whole collection.
    for (const char *id : {"..", ".", ""}) {
        SCOPED_TRACE(id);
        // Both operations are refused before any request and report the not-found text.
        const auto updated = repository.update(backendMeet(QString::fromUtf8(id)));
        const auto deleted = repository.delete_(backendMeet(QString::fromUtf8(id)));
        ASSERT_FALSE(updated.ok());
        ASSERT_FALSE(deleted.ok());
        EXPECT_EQ(failureText(updated.error()), QStringLiteral("evento no encontrado"));
        EXPECT_EQ(failureText(deleted.error()), QStringLiteral("evento no encontrado"));
    }
    // Across all three identifiers and both operations, no request reached the server.
    EXPECT_TRUE(server.received().empty());
}

TEST_F(RemoteEventRepositoryImplTest, FailuresCarryTheUsersText)
{
    struct Case {
        const char *name;
        int status;
        const char *text;
    };
    const Case cases[] = {
        {"not found", 404, "evento no encontrado"},
        {"server error", 500, "error del servidor (500)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every route answers with the status under test and an empty body.
        server.reply("PUT /v0/events/e-17", c.status);
        server.reply("DELETE /v0/events/e-17", c.status);
        server.reply("GET /v0/events", c.status);
        const auto updated = repository.update(backendMeet(QStringLiteral("e-17")));
        const auto deleted = repository.delete_(backendMeet(QStringLiteral("e-17")));
        const auto listed = repository.fetchAllMeets();
        ASSERT_FALSE(updated.ok());
        ASSERT_FALSE(deleted.ok());
        ASSERT_FALSE(listed.ok());
        // update, delete and list all map a status to the same text: 404 gives the not-found text,
        // and 500 gives a server-error text carrying the code.
        for (const MeetError &error : {updated.error(), deleted.error(), listed.error()})
            EXPECT_EQ(failureText(error), QString::fromUtf8(c.text));
    }

    // A meeting whose length cannot be sent fails before any request.
    const std::size_t before = server.received().size();
    MeetEntity endless = backendMeet(QStringLiteral("e-17"));
    endless.metDuration = std::numeric_limits<double>::infinity();
    // An infinite length cannot be turned into minutes, so the update fails locally with some text
    // and the server's request count does not change.
    const auto refused = repository.update(endless);
    ASSERT_FALSE(refused.ok());
    EXPECT_FALSE(failureText(refused.error()).isEmpty());
    EXPECT_EQ(server.received().size(), before);
}
