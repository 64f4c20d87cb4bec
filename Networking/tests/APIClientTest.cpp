/*
 * Exercises APIClient end to end against a real httplib server on loopback and checks both the
 * results and the request log it writes. TestServer records every request and answers each path
 * with a canned Reply or a custom handler. TestTokenProvider supplies, refuses or withholds the
 * bearer token. run() maps an Op to the matching client call, and logEntries() reads network.log
 * back as four-line entries. Most cases delete the log file first, so each call can be checked for
 * the single entry it leaves.
 */
#include "APIClient.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace tollis::networking;

namespace {

// The record sent and decoded in the tests; the to_json and from_json below are found through
// argument-dependent lookup.
struct Item
{
    QString name;
    int count = 0;
    friend bool operator==(const Item &, const Item &) = default;
};

void to_json(nlohmann::json &j, const Item &item)
{
    // nlohmann's default object keeps keys sorted, so this dumps as {"count":…,"name":…}, which is
    // why sentJson lists "count" first.
    j = nlohmann::json{{"name", item.name}, {"count", item.count}};
}

void from_json(const nlohmann::json &j, Item &item)
{
    // at() throws on a missing key, and get<QString> accepts only a JSON string, so a missing key
    // or null fails the decode.
    item.name = j.at("name").get<QString>();
    item.count = j.at("count").get<int>();
}

// A canned answer for one path; brace lists in the tests fill status, body and location in that
// order.
struct Reply
{
    using Handler = std::function<void(const httplib::Request &, httplib::Response &)>;

    // The defaults give a bare 200 with no body and no Location header, which is also the answer
    // for a path no test has set.
    Reply(int status_ = 200, std::string body_ = {}, std::string location_ = {}, Handler handler_ = {})
        : status(status_)
        , body(std::move(body_))
        , location(std::move(location_))
        , handler(std::move(handler_))
    {
    }

    int status;
    std::string body;
    std::string location;
    // Answers in place of the three fields above.
    Handler handler;
};

struct Received
{
    std::string method;
    std::string target;
    std::string body;
    httplib::Headers headers;
};

// A real HTTP server on 127.0.0.1 that answers each path with a set reply
// and keeps every request it received.
class TestServer
{
public:
    TestServer()
    {
        // Each request is recorded and its reply copied under the lock, and the handler then runs
        // without it. A handler that blocks, as /slow and /silent do, therefore never holds up
        // recording or other requests.
        const auto handle = [this](const httplib::Request &request, httplib::Response &response) {
            Reply reply;
            {
                std::lock_guard lock(m_mutex);
                m_received.push_back({request.method, request.target, request.body, request.headers});
                // Replies are looked up by path without the query, so a request with query items
                // still finds the reply set for its bare path; target keeps the query.
                if (const auto it = m_replies.find(request.path); it != m_replies.end())
                    reply = it->second;
            }
            // A handler answers entirely on its own; status, location and body of the Reply are
            // then ignored.
            if (reply.handler) {
                reply.handler(request, response);
                return;
            }
            response.status = reply.status;
            if (!reply.location.empty())
                response.set_header("Location", reply.location);
            // With an empty body no content is set, so 204 and other bare replies carry no
            // Content-Type or body.
            if (!reply.body.empty())
                response.set_content(reply.body, "application/json");
        };
        // The ".*" pattern routes every path of each of the five methods to the same handler.
        m_server.Get(".*", handle);
        m_server.Post(".*", handle);
        m_server.Put(".*", handle);
        m_server.Patch(".*", handle);
        m_server.Delete(".*", handle);
        // Picks a free port on loopback only, so each TestServer, including a second one in a
        // test, gets its own origin.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // A stop before the server runs would be missed, and the join hang.
        EXPECT_TRUE(tollis::test::waitUntil([this] { return m_server.is_running(); }));
    }

    // listen_after_bind blocks until stop(), so stop has to come before join, or the join would
    // never return.
    ~TestServer()
    {
        m_server.stop();
        m_thread.join();
    }

    void reply(const std::string &path, Reply reply)
    {
        std::lock_guard lock(m_mutex);
        m_replies[path] = std::move(reply);
    }

    // Returns a copy, so tests can inspect it while server threads keep appending.
    [[nodiscard]] std::vector<Received> received() const
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

    [[nodiscard]] QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    [[nodiscard]] int port() const { return m_port; }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<std::string, Reply> m_replies;
    std::vector<Received> m_received;
};

// A token provider whose behaviour each test picks.
class TestTokenProvider final : public AuthTokenProvider
{
public:
    // token hands out m_token; fail returns nothing; waitForStop blocks until the client requests
    // a stop.
    enum class Mode { token, fail, waitForStop };

    explicit TestTokenProvider(Mode mode = Mode::token, QString token = QStringLiteral("secret-token-123"))
        : m_mode(mode)
        , m_token(std::move(token))
    {
    }

    std::optional<QString> currentIDToken(std::stop_token stop) override
    {
        // Counted before the answer, so a refusal or a withheld token also counts as an ask.
        ++calls;
        switch (m_mode) {
        case Mode::token:
            return m_token;
        case Mode::fail:
            return std::nullopt;
        case Mode::waitForStop: {
            std::mutex mutex;
            std::condition_variable_any never;
            std::unique_lock lock(mutex);
            // The predicate is never true, so the only way out is a stop request on `stop`; the
            // provider gives no token until the client gives up waiting for one.
            never.wait(lock, stop, [] { return false; });
            return std::nullopt;
        }
        }
        return std::nullopt;
    }

    std::atomic<int> calls = 0;

private:
    Mode m_mode;
    QString m_token;
};

// The four lines of one entry, in file order, each with its "endpoint: ", "request: " or
// "response: " prefix kept.
struct LogEntry
{
    QString date;
    QString endpoint;
    QString request;
    QString response;
};

// The request log, cut into its four-line entries.
std::vector<LogEntry> logEntries()
{
    // The logger's own static path, so the test reads the file the client writes to.
    QFile file(NetworkLogger::logFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.endsWith(QLatin1Char('\n')));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A file of whole entries ends in '\n', so splitting leaves one empty string at the end;
    // "a\nb\nc\nd\n" gives five parts, four after the last is removed.
    lines.removeLast();
    EXPECT_EQ(lines.size() % 4, 0) << text.toStdString();
    std::vector<LogEntry> entries;
    // The i + 3 bound skips a trailing partial entry instead of reading past the list.
    for (qsizetype i = 0; i + 3 < lines.size(); i += 4)
        entries.push_back({lines[i], lines[i + 1], lines[i + 2], lines[i + 3]});
    return entries;
}

// The date line as the logger writes it: local time to the second inside brackets, with no zone.
const QRegularExpression dateLine(QStringLiteral(R"(^\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\]$)"));

enum class Op { get, post, put, patch, deleteNoBody, deleteWithBody };

const Item sentItem{QStringLiteral("café"), 3};
// The exact compact dump of sentItem, with sorted keys and no spaces; request lines and bodies
// sent with it must match it byte for byte.
const char *const sentJson = R"({"count":3,"name":"café"})";

// Runs one operation; the error, or nothing on success (a decoded value
// must equal `expected`).
std::optional<APIError> run(const APIClient &client, Op op, const QString &path, const Item &expected = {})
{
    // A decoded value is compared only on success; on failure the error itself is the outcome.
    const auto valueOutcome = [&](const APIResult<Item> &result) -> std::optional<APIError> {
        if (!result.ok())
            return result.error();
        EXPECT_EQ(result.value(), expected);
        return std::nullopt;
    };
    const auto voidOutcome = [](const APIResult<void> &result) -> std::optional<APIError> {
        if (!result.ok())
            return result.error();
        return std::nullopt;
    };
    switch (op) {
    case Op::get:
        return valueOutcome(client.get<Item>(path));
    case Op::post:
        return valueOutcome(client.post<Item>(path, sentItem));
    case Op::put:
        return valueOutcome(client.put<Item>(path, sentItem));
    case Op::patch:
        // Patch is sent without a body here, which is why hasBody leaves it out.
        return valueOutcome(client.patch<Item>(path));
    case Op::deleteNoBody:
        return voidOutcome(client.delete_(path));
    case Op::deleteWithBody:
        return voidOutcome(client.delete_(path, sentItem));
    }
    // Reached only for a value outside the enumerators.
    return std::nullopt;
}

const char *methodOf(Op op)
{
    switch (op) {
    case Op::get:
        return "GET";
    case Op::post:
        return "POST";
    case Op::put:
        return "PUT";
    case Op::patch:
        return "PATCH";
    case Op::deleteNoBody:
    case Op::deleteWithBody:
        return "DELETE";
    }
    return "";
}

// Mirrors run(): only post, put and the delete with a body pass sentItem, so only these should
// show a request body.
bool hasBody(Op op)
{
    return op == Op::post || op == Op::put || op == Op::deleteWithBody;
}

class APIClientTest : public testing::Test
{
protected:
    // The default provider answers with "secret-token-123", which the header test expects after
    // "Bearer ".
    APIClient makeClient(std::shared_ptr<AuthTokenProvider> provider = std::make_shared<TestTokenProvider>(),
                         bool logging = true) const
    {
        APIClientLimits limits;
        // Short enough that no test waits the real 15 seconds, long enough
        // for a loaded machine to hand over a ready token.
        limits.tokenTimeLimit = std::chrono::seconds(2);
        return APIClient(QUrl(server.base()), std::move(provider), logging, limits);
    }

    // A new fixture per test, so each test has a fresh server, port and record of requests.
    TestServer server;
};

// The status table, the decoding of the reply and the log entry each call
// leaves, line by line.
TEST_F(APIClientTest, StatusesMapToResultsAndEachCallLogsOneEntry)
{
    // Keys are in name, count order; the response line logs the server's bytes as sent, while the
    // request line shows the client's sorted dump.
    const std::string itemJson = R"({"name":"café","count":3})";
    // Bytes that are not valid UTF-8, so the logged body shows "-" and any error text built from
    // them is empty.
    const std::string notUtf8 = "\xff\xfe\xfd";
    struct Case
    {
        const char *name;
        Op op;
        Reply reply;
        std::optional<APIError> error;  // nothing: success
        QString responseLine;
    };
    // Successes decode itemJson into sentItem. A 204 with no body fails decoding for get and post,
    // but a delete never reads the body, so even "not json" passes there. 400 and 403 carry the
    // body as text when it is UTF-8. 401 and 404 carry none, and other statuses, including a 302
    // with no Location, become server errors with their code.
    const Case cases[] = {
        {"get 200", Op::get, {200, itemJson, {}}, std::nullopt, QStringLiteral("response: 200 ") + QString::fromStdString(itemJson)},
        {"post 201", Op::post, {201, itemJson, {}}, std::nullopt, QStringLiteral("response: 201 ") + QString::fromStdString(itemJson)},
        {"put 200", Op::put, {200, itemJson, {}}, std::nullopt, QStringLiteral("response: 200 ") + QString::fromStdString(itemJson)},
        {"patch 200", Op::patch, {200, itemJson, {}}, std::nullopt, QStringLiteral("response: 200 ") + QString::fromStdString(itemJson)},
        // An empty body is no record, but a delete does not read it.
        {"get 204 empty", Op::get, {204, {}, {}}, APIError::decoding({}), QStringLiteral("response: 204 ")},
        {"post 204 empty", Op::post, {204, {}, {}}, APIError::decoding({}), QStringLiteral("response: 204 ")},
        {"delete 204 empty", Op::deleteNoBody, {204, {}, {}}, std::nullopt, QStringLiteral("response: 204 ")},
        {"delete with body 204 empty", Op::deleteWithBody, {204, {}, {}}, std::nullopt, QStringLiteral("response: 204 ")},
        {"delete 200 not json", Op::deleteNoBody, {200, "not json", {}}, std::nullopt, QStringLiteral("response: 200 not json")},
        {"get 200 not json", Op::get, {200, "not json", {}}, APIError::decoding({}), QStringLiteral("response: 200 not json")},
        {"get 200 not utf-8", Op::get, {200, notUtf8, {}}, APIError::decoding({}), QStringLiteral("response: 200 -")},
        {"400 with body", Op::post, {400, "name is required", {}}, APIError::badRequest(QStringLiteral("name is required")),
         QStringLiteral("response: 400 name is required")},
        {"400 empty", Op::get, {400, {}, {}}, APIError::badRequest({}), QStringLiteral("response: 400 ")},
        {"400 not utf-8", Op::get, {400, notUtf8, {}}, APIError::badRequest({}), QStringLiteral("response: 400 -")},
        {"403 with body", Op::get, {403, "no es tuyo", {}}, APIError::forbidden(QStringLiteral("no es tuyo")),
         QStringLiteral("response: 403 no es tuyo")},
        {"403 empty", Op::deleteNoBody, {403, {}, {}}, APIError::forbidden({}), QStringLiteral("response: 403 ")},
        {"403 not utf-8", Op::get, {403, notUtf8, {}}, APIError::forbidden({}), QStringLiteral("response: 403 -")},
        {"401", Op::get, {401, {}, {}}, APIError::unauthorized(), QStringLiteral("response: 401 ")},
        {"404", Op::put, {404, "missing", {}}, APIError::notFound(), QStringLiteral("response: 404 missing")},
        {"302 without location", Op::get, {302, {}, {}}, APIError::server(302), QStringLiteral("response: 302 ")},
        {"409", Op::patch, {409, {}, {}}, APIError::server(409), QStringLiteral("response: 409 ")},
        {"500", Op::deleteWithBody, {500, "boom", {}}, APIError::server(500), QStringLiteral("response: 500 boom")},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the log before each case lets the check below expect exactly the one entry this
        // call left.
        QFile::remove(NetworkLogger::logFilePath());
        // The case's index names its path, for example /v0/items/2 for the third case, so no case
        // answers with another's reply.
        const QString path = QStringLiteral("/v0/items/") + QString::number(&c - cases);
        server.reply(path.toStdString(), c.reply);

        // A new client per case; sentItem is also the value itemJson decodes to.
        const std::optional<APIError> error = run(makeClient(), c.op, path, sentItem);

        // An ASSERT here ensures that c.error is dereferenced below only when both sides hold an
        // error.
        ASSERT_EQ(error.has_value(), c.error.has_value()) << (error ? error->text().toStdString() : "success");
        if (error) {
            EXPECT_EQ(error->kind(), c.error->kind());
            // A decoding error's text is the JSON library's message, so only its presence is
            // checked, not its wording.
            if (error->kind() == APIError::Kind::decoding)
                EXPECT_FALSE(error->text().isEmpty());  // the decoder says what is wrong
            else
                EXPECT_EQ(*error, *c.error);
        }

        const auto entries = logEntries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_TRUE(dateLine.match(entries[0].date).hasMatch()) << entries[0].date.toStdString();
        EXPECT_EQ(entries[0].endpoint,
                  QStringLiteral("endpoint: ") + QLatin1String(methodOf(c.op)) + QLatin1Char(' ') + server.base() + path);
        EXPECT_EQ(entries[0].request, hasBody(c.op) ? QStringLiteral("request: ") + QString::fromUtf8(sentJson)
                                                    : QStringLiteral("request: -"));
        EXPECT_EQ(entries[0].response, c.responseLine);
    }
}

// Every request carries exactly the JSON content type and the bearer token,
// with or without a body, and the body is the compact JSON of the record.
TEST_F(APIClientTest, EveryRequestCarriesTheTwoHeadersAndTheBody)
{
    server.reply("/v0/items", {200, R"({"name":"café","count":3})", {}});
    const Op ops[] = {Op::get, Op::post, Op::put, Op::patch, Op::deleteNoBody, Op::deleteWithBody};
    const auto provider = std::make_shared<TestTokenProvider>();
    const APIClient client = makeClient(provider);
    // One client for all six calls, so the count below shows the provider is asked on every call
    // rather than once.
    for (const Op op : ops)
        EXPECT_FALSE(run(client, op, QStringLiteral("/v0/items"), sentItem).has_value());
    // Asked anew for every call, never kept.
    EXPECT_EQ(provider->calls, int(std::size(ops)));

    const auto received = server.received();
    // Calls run one after another, so received[i] belongs to ops[i].
    ASSERT_EQ(received.size(), std::size(ops));
    for (size_t i = 0; i < received.size(); ++i) {
        SCOPED_TRACE(methodOf(ops[i]));
        EXPECT_EQ(received[i].method, methodOf(ops[i]));
        // Exactly one Content-Type, even on a GET or DELETE without a body.
        EXPECT_EQ(received[i].headers.count("Content-Type"), 1u);
        EXPECT_EQ(httplib::detail::get_header_value(received[i].headers, "Content-Type", 0, ""), std::string("application/json"));
        EXPECT_EQ(received[i].headers.count("Authorization"), 1u);
        EXPECT_EQ(httplib::detail::get_header_value(received[i].headers, "Authorization", 0, ""),
                  std::string("Bearer secret-token-123"));
        // Get, patch and the bodiless delete must send an empty body; the others send sentJson.
        EXPECT_EQ(received[i].body, hasBody(ops[i]) ? std::string(sentJson) : std::string());
    }
}

// Query items keep their order and are encoded so that no value can add an
// item or a path of its own; no items, no "?".
TEST_F(APIClientTest, PathsAndQueryItemsFormTheAddress)
{
    struct Case
    {
        const char *name;
        QString path;
        QList<QueryItem> query;
        std::string target;
    };
    // In query values every reserved character is escaped: "a b&c=d+e/ñ?#" becomes %20, %26, %3D,
    // %2B, %2F, the two UTF-8 bytes of ñ as %C3%B1, %3F and %23. In paths an existing escape such
    // as %2F or %2E%2E is kept, while a bare '?', a blank or a lone '%' is escaped.
    const Case cases[] = {
        {"no items", QStringLiteral("/v0/tasks"), {}, "/v0/tasks"},
        {"one item", QStringLiteral("/v0/tasks"), {{QStringLiteral("projectId"), QStringLiteral("4F2A")}},
         "/v0/tasks?projectId=4F2A"},
        {"order kept", QStringLiteral("/v0/tasks"), {{QStringLiteral("b"), QStringLiteral("2")}, {QStringLiteral("a"), QStringLiteral("1")}},
         "/v0/tasks?b=2&a=1"},
        {"reserved characters", QStringLiteral("/v0/tasks"),
         {{QStringLiteral("q"), QStringLiteral("a b&c=d+e/ñ?#")}}, "/v0/tasks?q=a%20b%26c%3Dd%2Be%2F%C3%B1%3F%23"},
        {"empty value", QStringLiteral("/v0/tasks"), {{QStringLiteral("q"), QString()}}, "/v0/tasks?q="},
        {"encoded segment kept", QStringLiteral("/v0/events/a%2Fb"), {}, "/v0/events/a%2Fb"},
        {"query mark in a path stays in the path", QStringLiteral("/v0/events/x?y"), {}, "/v0/events/x%3Fy"},
        {"encoded dots stay one segment", QStringLiteral("/v0/events/%2E%2E"), {}, "/v0/events/%2E%2E"},
        {"blank and lone percent", QStringLiteral("/v0/events/a b%z"), {}, "/v0/events/a%20b%25z"},
    };
    const APIClient client = makeClient();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The count before the call isolates this case's request from earlier ones.
        const auto before = server.received().size();
        // None of these paths has a reply, so the default empty 200 fails decoding; only the
        // target the server saw matters.
        EXPECT_EQ(client.get<Item>(c.path, c.query).error().kind(), APIError::Kind::decoding);
        const auto received = server.received();
        ASSERT_EQ(received.size(), before + 1);
        EXPECT_EQ(received.back().target, c.target);
    }
    const auto entries = logEntries();
    ASSERT_EQ(entries.size(), std::size(cases));
    // Entry 3 is the reserved-characters case: the log shows the address in its escaped form.
    EXPECT_EQ(entries[3].endpoint, QStringLiteral("endpoint: GET ") + server.base() + QStringLiteral("/v0/tasks?q=a%20b%26c%3Dd%2Be%2F%C3%B1%3F%23"));
}

// Only https, or http to this machine, may carry the token; anything else
// fails before a token is asked for, and leaves no entry.
TEST_F(APIClientTest, BaseAddressMustBeHttpsOrLoopback)
{
    struct Case
    {
        QString base;
        bool accepted;
    };
    const Case cases[] = {
        {QStringLiteral("http://example.com"), false},
        {QStringLiteral("http://127.0.0.1.example.com"), false},
        {QStringLiteral("ftp://127.0.0.1"), false},
        {QStringLiteral("file:///etc"), false},
        {QStringLiteral("not a url"), false},
        {QString(), false},
        {QStringLiteral("http://127.0.0.2:1"), true},
        {QStringLiteral("http://[::1]:1"), true},
        {QStringLiteral("http://LOCALHOST:1"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.base.toStdString());
        QFile::remove(NetworkLogger::logFilePath());
        const auto provider = std::make_shared<TestTokenProvider>();
        // Built directly with the default limits, because makeClient would tie the client to the
        // fixture's server.
        const APIClient client(QUrl(c.base), provider, true);
        const APIResult<void> result = client.delete_(QStringLiteral("/v0/items"));
        ASSERT_FALSE(result.ok());
        if (c.accepted) {
            // Nothing listens there: the transfer itself fails.
            EXPECT_EQ(result.error().kind(), APIError::Kind::transport);
            EXPECT_EQ(provider->calls, 1);
            EXPECT_EQ(logEntries().size(), 1u);
        } else {
            // A refused address fails with a bad-request error before the provider is asked; the
            // two checks below also show that no log file is created.
            EXPECT_EQ(result.error(), APIError::badRequest(QStringLiteral("URL inválida")));
            EXPECT_EQ(provider->calls, 0);
            EXPECT_FALSE(QFile::exists(NetworkLogger::logFilePath()));
        }
    }
}

// A redirect is followed within the origin only; one to another origin
// (here another port) reaches the caller as its status, and the other origin
// never sees the token.
TEST_F(APIClientTest, RedirectsAreFollowedWithinTheOriginOnly)
{
    // A second server on its own port: the same host, but another origin.
    TestServer elsewhere;
    elsewhere.reply("/v0/items", {200, R"({"name":"café","count":3})", {}});
    server.reply("/v0/items", {200, R"({"name":"café","count":3})", {}});
    // A relative Location resolves against the same origin, so the redirect is followed.
    server.reply("/same", {307, {}, "/v0/items"});
    server.reply("/see-other", {303, {}, server.base().toStdString() + "/v0/items"});
    server.reply("/other-port", {302, {}, elsewhere.base().toStdString() + "/v0/items"});
    server.reply("/other-host", {301, {}, "http://localhost:" + std::to_string(server.port()) + "/v0/items"});
    // A redirect to itself never settles; the test below expects the call to end as a transport
    // error.
    server.reply("/loop", {302, {}, "/loop"});

    const APIClient client = makeClient();
    const auto post = [&](const char *path) { return client.post<Item>(QString::fromLatin1(path), sentItem); };

    const APIResult<Item> same = post("/same");
    ASSERT_TRUE(same.ok()) << same.error().text().toStdString();
    auto received = server.received();
    // Two requests: the POST to /same and the followed one to /v0/items.
    ASSERT_EQ(received.size(), 2u);
    // 307 keeps the method and the body; the token goes along within the origin.
    EXPECT_EQ(received[1].method, "POST");
    EXPECT_EQ(received[1].body, sentJson);
    EXPECT_EQ(httplib::detail::get_header_value(received[1].headers, "Authorization", 0, ""), std::string("Bearer secret-token-123"));

    EXPECT_TRUE(post("/see-other").ok());
    received = server.received();
    // After a 303 the follow-up is a GET without a body.
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[3].method, "GET");
    EXPECT_EQ(received[3].body, "");

    EXPECT_EQ(post("/other-port").error(), APIError::server(302));
    EXPECT_EQ(post("/other-host").error(), APIError::server(301));
    EXPECT_TRUE(elsewhere.received().empty());
    // Six in all: four from the two followed calls plus the two unfollowed 30x requests; elsewhere
    // saw none.
    EXPECT_EQ(server.received().size(), 6u);

    const APIResult<Item> loop = post("/loop");
    EXPECT_EQ(loop.error().kind(), APIError::Kind::transport);

    // One entry per call, for the address asked for.
    const auto entries = logEntries();
    // Five calls leave five entries even though some reached the server twice; each endpoint is
    // the address first asked for.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].endpoint, QStringLiteral("endpoint: POST ") + server.base() + QStringLiteral("/same"));
    EXPECT_EQ(entries[0].response, QStringLiteral(R"(response: 200 {"name":"café","count":3})"));
    // Entry 2 is the /other-port call, logged with the 302 it returned.
    EXPECT_EQ(entries[2].response, QStringLiteral("response: 302 "));
    EXPECT_TRUE(entries[4].response.startsWith(QStringLiteral("response: transport error: ")));
}

// A token that fails, or that does not come in time, ends the call before
// anything is sent.
TEST_F(APIClientTest, TokenFailuresSendNothing)
{
    struct Case
    {
        const char *name;
        TestTokenProvider::Mode mode;
        QString token;
        APIError error;
        bool logged;
    };
    // A refused token, and one containing CR LF that could inject a header, both end as
    // unauthorized and leave no entry. A token that never comes ends at the 2-second limit set in
    // makeClient and is logged as "auth timeout".
    const Case cases[] = {
        {"provider fails", TestTokenProvider::Mode::fail, {}, APIError::unauthorized(), false},
        {"token with a line break", TestTokenProvider::Mode::token, QStringLiteral("abc\r\nX-Injected: 1"),
         APIError::unauthorized(), false},
        {"no answer in time", TestTokenProvider::Mode::waitForStop, {},
         APIError::transport(QStringLiteral("tiempo de espera agotado al autenticar")), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(NetworkLogger::logFilePath());
        const auto provider = std::make_shared<TestTokenProvider>(c.mode, c.token);
        const APIResult<Item> result = makeClient(provider).post<Item>(QStringLiteral("/v0/items"), sentItem);
        EXPECT_EQ(result.error(), c.error);
        // The fixture's server is shared by all three cases, so this checks that none of them sent
        // anything.
        EXPECT_TRUE(server.received().empty());
        const auto entries = logEntries();
        ASSERT_EQ(entries.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_EQ(entries[0].endpoint, QStringLiteral("endpoint: POST ") + server.base() + QStringLiteral("/v0/items"));
            // The body is not set when the token is given up.
            EXPECT_EQ(entries[0].request, QStringLiteral("request: -"));
            EXPECT_EQ(entries[0].response, QStringLiteral("response: auth timeout"));
        }
    }
}

// An empty token still sends the header, with nothing after "Bearer ".
TEST_F(APIClientTest, EmptyTokenIsSentAsIs)
{
    server.reply("/v0/items", {204, {}, {}});
    // An empty token still counts as a token, so the delete goes out and the 204 succeeds.
    EXPECT_TRUE(makeClient(std::make_shared<TestTokenProvider>(TestTokenProvider::Mode::token, QString()))
                    .delete_(QStringLiteral("/v0/items"))
                    .ok());
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    ASSERT_EQ(received[0].headers.count("Authorization"), 1u);
    // The server trims the blank after "Bearer"; the header is there, empty.
    EXPECT_EQ(httplib::detail::get_header_value(received[0].headers, "Authorization", 0, ""), std::string("Bearer"));
}

// A transfer that fails, or stays idle past the limit, is a transport error
// with the transfer's description, logged with the request's body.
TEST_F(APIClientTest, TransferFailuresAreTransportErrors)
{
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    // The handler holds the reply until the test releases it, so the client's one-second idle
    // limit runs out first.
    server.reply("/slow", {200, {}, {}, [&](const httplib::Request &, httplib::Response &response) {
                               std::unique_lock lock(mutex);
                               released.wait(lock, [&] { return release; });
                               response.status = 200;
                           }});

    APIClientLimits limits;
    limits.idleTimeout = std::chrono::seconds(1);
    const APIClient idle(QUrl(server.base()), std::make_shared<TestTokenProvider>(), true, limits);
    const APIResult<Item> slow = idle.get<Item>(QStringLiteral("/slow"));
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    ASSERT_EQ(slow.error().kind(), APIError::Kind::transport);
    EXPECT_FALSE(slow.error().text().isEmpty());

    // A port nobody listens on any more.
    int closedPort = 0;
    {
        TestServer gone;
        // The server is destroyed at the end of this block, so its port is left with nothing
        // listening.
        closedPort = gone.port();
    }
    const APIClient refused(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort)), std::make_shared<TestTokenProvider>(), true);
    const APIResult<Item> result = refused.post<Item>(QStringLiteral("/v0/items"), sentItem);
    ASSERT_EQ(result.error().kind(), APIError::Kind::transport);

    // Both clients write to the same log file, one entry each, in call order.
    const auto entries = logEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].response, QStringLiteral("response: transport error: ") + slow.error().text());
    // A failed transfer still logs the body that was to be sent.
    EXPECT_EQ(entries[1].request, QStringLiteral("request: ") + QString::fromUtf8(sentJson));
    EXPECT_EQ(entries[1].response, QStringLiteral("response: transport error: ") + result.error().text());
}

// A server that drips its reply, or answers nothing at all, holds a call no
// longer than its deadline; the call ends as a transfer failure.
TEST_F(APIClientTest, DeadlineEndsRepliesThatNeverFinish)
{
    // Shared with the server's threads, which may outlive this test's locals.
    struct Peer
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool stopped = false;
        bool waitUntilStopped(std::chrono::milliseconds at_most)
        {
            std::unique_lock lock(mutex);
            return changed.wait_for(lock, at_most, [this] { return stopped; });
        }
    };
    // Held through a shared_ptr, because handlers on the server's threads may still be running
    // after this test's locals are gone.
    auto peer = std::make_shared<Peer>();
    // At the end of the test this marks the peer as stopped, so both handlers return and the
    // server can shut down.
    const auto stopPeer = qScopeGuard([peer] {
        {
            std::lock_guard lock(peer->mutex);
            peer->stopped = true;
        }
        peer->changed.notify_all();
    });
    server.reply("/drip", {200, {}, {}, [peer](const httplib::Request &, httplib::Response &response) {
                               // One byte every 100 ms, without end: never idle, never done.
                               response.set_chunked_content_provider("application/json", [peer](size_t, httplib::DataSink &sink) {
                                   // Each call waits up to 100 ms and then writes one blank; once
                                   // stopped it returns false, which ends the chunked stream.
                                   return !peer->waitUntilStopped(std::chrono::milliseconds(100)) && sink.write(" ", 1);
                               });
                           }});
    server.reply("/silent", {200, {}, {}, [peer](const httplib::Request &, httplib::Response &response) {
                                 // Holds the reply for two minutes, or until the test ends, far
                                 // past the deadline.
                                 peer->waitUntilStopped(std::chrono::minutes(2));
                                 response.status = 204;
                             }});

    APIClientLimits limits;
    // 800 ms: shorter than both replies, and the dripping one never stays idle long enough to trip
    // an idle limit.
    limits.deadline = std::chrono::milliseconds(800);
    const APIClient client(QUrl(server.base()), std::make_shared<TestTokenProvider>(), true, limits);
    for (const char *path : {"/drip", "/silent"}) {
        SCOPED_TRACE(path);
        const APIResult<Item> result = client.get<Item>(QString::fromLatin1(path));
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind(), APIError::Kind::transport);
        // The deadline's failure text names a timeout; the log line must carry the same text.
        EXPECT_TRUE(result.error().text().contains(QStringLiteral("timed out"))) << result.error().text().toStdString();
        ASSERT_FALSE(logEntries().empty());
        EXPECT_EQ(logEntries().back().response, QStringLiteral("response: transport error: ") + result.error().text());
    }
}

// A reply past the size cap is not read further and fails as a decoding
// failure, whether it floods without end or says its size up front; the log
// keeps only the start of it.
TEST_F(APIClientTest, RepliesPastTheSizeCapFailAsDecoding)
{
    const std::string chunk(64 * 1024, 'a');
    // Writes 64 KiB chunks without end, so the size is never known in advance.
    server.reply("/flood", {200, {}, {}, [chunk](const httplib::Request &, httplib::Response &response) {
                                response.set_chunked_content_provider("application/json", [chunk](size_t, httplib::DataSink &sink) {
                                    return sink.write(chunk.data(), chunk.size());
                                });
                            }});
    // 3 MiB in one piece, so its size is declared before any body arrives.
    server.reply("/declared", {200, std::string(3 * 1024 * 1024, 'a')});

    APIClientLimits limits;
    // 1 MiB, which is 1048576 bytes, the figure both marks in the logged line show.
    limits.maxResponseBytes = 1024 * 1024;
    limits.log.entryBodyBytes = 1000;
    const APIClient client(QUrl(server.base()), std::make_shared<TestTokenProvider>(), true, limits);
    for (const char *path : {"/flood", "/declared"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(client.get<Item>(QString::fromLatin1(path)).error(), APIError::decoding(QStringLiteral("respuesta demasiado grande")));
        EXPECT_EQ(client.delete_(QString::fromLatin1(path)).error(), APIError::decoding(QStringLiteral("respuesta demasiado grande")));
        // The log's cut mark counts 1048576 bytes because only that much was read; the client adds
        // its own note that the reply was larger and not read further.
        EXPECT_EQ(logEntries().back().response, QStringLiteral("response: 200 ") + QString(1000, QLatin1Char('a'))
                                                      + QStringLiteral(" [cut: 1000 of 1048576 bytes logged] [reply larger "
                                                                       "than 1048576 bytes: not read further]"));
    }
}

// One entry keeps the start of a long body (cut at a character, marked), and
// the log file is rotated: two files at most, each within its limit, each
// made of whole entries.
TEST_F(APIClientTest, LogEntriesAreCutAndTheFileIsRotated)
{
    // 300 copies of "ñ" make a 600-byte name.
    const QString name = QString(300, QChar(0x00F1)); // "ñ": two bytes each
    const Item big{name, 7};
    server.reply("/v0/big", {200, {}, {}, [](const httplib::Request &request, httplib::Response &response) {
                                 response.set_content(request.body, "application/json");
                             }});
    APIClientLimits limits;
    // 101 bytes: the 19-byte prefix plus 82 bytes, which hold exactly 41 whole "ñ". Byte 101
    // begins the 42nd "ñ" and is not a continuation byte, so nothing is trimmed; the whole body is
    // 19 + 600 + 2 = 621 bytes.
    limits.log.entryBodyBytes = 101;
    // Each entry here, with two cut bodies, is under 400 bytes, so 31 entries roll the 4000-byte
    // file over several times.
    limits.log.fileBytes = 4000;
    const APIClient client(QUrl(server.base()), std::make_shared<TestTokenProvider>(), true, limits);

    // Capturing standard output keeps the thirty console copies of the entries out of the test
    // output; they are discarded.
    testing::internal::CaptureStdout();
    for (int i = 0; i < 30; ++i) {
        const APIResult<Item> echoed = client.post<Item>(QStringLiteral("/v0/big"), Item{name, i});
        ASSERT_TRUE(echoed.ok());
        EXPECT_EQ(echoed.value(), (Item{name, i})); // the reply itself is whole
    }
    (void)testing::internal::GetCapturedStdout();
    ASSERT_TRUE(client.post<Item>(QStringLiteral("/v0/big"), big).ok());

    // {"count":7,"name":" is 19 bytes; 82 more hold 41 whole "ñ".
    const QString cut = QStringLiteral(R"({"count":7,"name":")") + QString(41, QChar(0x00F1))
        + QStringLiteral(" [cut: 101 of %1 bytes logged]").arg(19 + 600 + 2);
    const auto entries = logEntries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().request, QStringLiteral("request: ") + cut);
    EXPECT_EQ(entries.back().response, QStringLiteral("response: 200 ") + cut);

    const QFileInfo current(NetworkLogger::logFilePath());
    const QFileInfo previous(NetworkLogger::previousLogFilePath());
    ASSERT_TRUE(previous.exists());
    EXPECT_LE(current.size(), 4000);
    EXPECT_LE(previous.size(), 4000);
    // A file is set aside only when the next entry would not fit, and entries here are under 400
    // bytes, so the previous file is within one entry of the limit.
    EXPECT_GT(previous.size(), 4000 - 400); // filled before it was set aside
    QFile previousFile(previous.filePath());
    ASSERT_TRUE(previousFile.open(QIODevice::ReadOnly));
    const QStringList previousLines = QString::fromUtf8(previousFile.readAll()).split(QLatin1Char('\n'));
    // Whole entries split into 4n + 1 parts, the extra one being the empty string after the final
    // newline.
    EXPECT_EQ(previousLines.size() % 4, 1) << "whole four-line entries";
    EXPECT_TRUE(previousLines.first().startsWith(QLatin1Char('[')));
    // Only network.log and network.log.1 exist; rotation keeps no further generations.
    EXPECT_EQ(QDir(current.absolutePath()).entryList(QDir::Files).size(), 2);
}

// Fifty simultaneous calls leave fifty whole entries, each with its own
// address, body and reply.
TEST_F(APIClientTest, ConcurrentCallsLeaveWholeEntries)
{
    constexpr int count = 50;
    for (int i = 0; i < count; ++i) {
        // Each path echoes its request body, so each reply is tied to its own request.
        server.reply("/v0/items/" + std::to_string(i), {200, {}, {}, [](const httplib::Request &request, httplib::Response &response) {
                                                            response.set_content(request.body, "application/json");
                                                        }});
    }
    const APIClient client = makeClient();
    std::vector<std::thread> threads;
    std::atomic<int> succeeded = 0;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            // The padding makes each entry long enough that interleaved writes would show as
            // broken entries.
            const Item item{QStringLiteral("item %1 ").arg(i) + QString(200, QLatin1Char('x')), i};
            const auto result = client.post<Item>(QStringLiteral("/v0/items/%1").arg(i), item);
            // Counts only calls whose echoed record came back equal to what was sent.
            if (result.ok() && result.value() == item)
                ++succeeded;
        });
    }
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(succeeded, count);

    const auto entries = logEntries();
    ASSERT_EQ(entries.size(), size_t(count));
    std::set<int> seen;
    for (const LogEntry &entry : entries) {
        // Recovers which call an entry belongs to from its address, since entries may appear in
        // any order.
        const auto match = QRegularExpression(QStringLiteral(R"(^endpoint: POST .*/v0/items/(\d+)$)")).match(entry.endpoint);
        ASSERT_TRUE(match.hasMatch()) << entry.endpoint.toStdString();
        const int i = match.captured(1).toInt();
        seen.insert(i);
        // The first arg fills both %1 placeholders with i and the second fills %2 with the
        // padding; keys appear sorted, as the client dumps them.
        const QString body = QStringLiteral(R"({"count":%1,"name":"item %1 %2"})").arg(i).arg(QString(200, QLatin1Char('x')));
        EXPECT_TRUE(dateLine.match(entry.date).hasMatch());
        EXPECT_EQ(entry.request, QStringLiteral("request: ") + body);
        EXPECT_EQ(entry.response, QStringLiteral("response: 200 ") + body);
    }
    // Fifty distinct indices: no entry was lost or duplicated.
    EXPECT_EQ(seen.size(), size_t(count));
}

// Switched off, the log stays empty, but the client still makes its folder.
TEST_F(APIClientTest, LoggingOffWritesNothingButMakesTheFolder)
{
    const QString folder = QFileInfo(NetworkLogger::logFilePath()).absolutePath();
    // The folder must be absent beforehand, so that its existence afterwards can only come from
    // the client.
    ASSERT_FALSE(QDir(folder).exists());
    server.reply("/v0/items", {204, {}, {}});
    // The logger makes its folder even with logging switched off.
    const APIClient client = makeClient(std::make_shared<TestTokenProvider>(), false);
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_TRUE(client.delete_(QStringLiteral("/v0/items")).ok());
    EXPECT_FALSE(QFile::exists(NetworkLogger::logFilePath()));
}

} // namespace
