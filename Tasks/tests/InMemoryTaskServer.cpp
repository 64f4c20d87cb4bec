/*
 * Serves the backend's task endpoints from a map of collection name to JSON records, guarded by
 * one mutex shared by the httplib listener thread and the test thread. Every request goes through
 * handle(): it is logged, then checked against one-shot canned answers, then against the bearer
 * token, then routed by its segments /v0/<collection>[/<id>[/<action>]] to list, create, read,
 * replace, delete or the two action routes. Validation faults are thrown as Problem and become a
 * plain-text reply with that status. The constructor binds an ephemeral port and starts listening
 * on its own thread, and the destructor stops that thread and joins it.
 */
#include "InMemoryTaskServer.h"

#include <httplib.h>

#include <QStringList>

#include <algorithm>

namespace tollis::tasks::test {

namespace {

using nlohmann::json;

// Upper-cases through QString; the server uses this for both stored identifiers and comparisons.
std::string upper(const std::string &text)
{
    return QString::fromStdString(text).toUpper().toStdString();
}

std::string newId()
{
    return upper(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
}

// Compares identifiers without regard to case. A non-string value, such as null, a number or a
// missing key read as null, never matches.
bool sameId(const json &value, const std::string &id)
{
    return value.is_string() && upper(value.get<std::string>()) == upper(id);
}

struct Problem
{
    int status;
    std::string body;
};

// Required keys and their JSON types; a wrong or missing one is a 400.
void require(const json &body, std::initializer_list<std::pair<const char *, json::value_t>> keys)
{
    // A body that is absent (null), an array or a scalar fails before any key is checked.
    if (!body.is_object())
        throw Problem{400, "body is not an object"};
    for (const auto &[key, type] : keys) {
        const auto it = body.find(key);
        // A JSON integer literal such as 5 parses as number_unsigned, so an exact type match alone
        // would reject it where number_integer is required; is_number_integer accepts both signed
        // and unsigned.
        const bool typeMatches = it != body.end()
            && (it->type() == type || (type == json::value_t::number_integer && it->is_number_integer()));
        if (!typeMatches)
            throw Problem{400, std::string("missing or wrong ") + key};
    }
}

// A present key must be a string, so an explicit null is a 400. An absent key is erased from the
// target, which is how a PUT without tasDueDate clears a stored due date.
void copyOptional(const json &from, json &to, const char *key)
{
    if (from.contains(key)) {
        if (!from[key].is_string())
            throw Problem{400, std::string("wrong ") + key};
        to[key] = from[key];
    } else {
        to.erase(key);
    }
}

// An absent parameter gives the empty string, which sameId never matches against a stored
// identifier, so a list filtered by it comes back empty.
std::string queryValue(const httplib::Request &request, const char *name)
{
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

} // namespace

InMemoryTaskServer::InMemoryTaskServer(QUuid userId, std::string token)
    : m_userId(userId)
    , m_token(std::move(token))
    , m_server(std::make_unique<httplib::Server>())
{
    // Ordinary routes, so that bodies have been read when the handler runs.
    const auto handler = [this](const httplib::Request &request, httplib::Response &response) { handle(request, response); };
    // ".*" routes every path for each method to handle(), which does its own routing.
    m_server->Get(".*", handler);
    m_server->Post(".*", handler);
    m_server->Put(".*", handler);
    m_server->Patch(".*", handler);
    m_server->Delete(".*", handler);
    // A request without Content-Length or Transfer-Encoding has no body
    // (the toggle PATCH); this httplib would wait for one and answer 400.
    m_server->set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &response) {
        // Requests that declare a body go on to normal routing, where httplib reads the body
        // first; each request reaches handle() exactly once, by one path or the other.
        if (request.has_header("Content-Length") || request.has_header("Transfer-Encoding"))
            return httplib::Server::HandlerResponse::Unhandled;
        handle(request, response);
        return httplib::Server::HandlerResponse::Handled;
    });
    // m_port is set before the listener thread starts, so baseURL() is valid as soon as the
    // constructor returns.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
}

InMemoryTaskServer::~InMemoryTaskServer()
{
    // stop() makes listen_after_bind return, so the join below does not block.
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

QUrl InMemoryTaskServer::baseURL() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

std::vector<InMemoryTaskServer::Seen> InMemoryTaskServer::requests() const
{
    // Returns a copy under the lock, so the test can read it while the listener thread keeps
    // appending.
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void InMemoryTaskServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

void InMemoryTaskServer::respondOnce(const std::string &method, const std::string &path, int status, const std::string &body)
{
    std::lock_guard lock(m_mutex);
    // Canned answers are kept in insertion order; two for the same method and path are used
    // first-in, first-out.
    m_canned.push_back({method, path, status, body});
}

void InMemoryTaskServer::seed(const std::string &collection, json record)
{
    std::lock_guard lock(m_mutex);
    // Stored with no id assigned and no key check; the collection is created on first use.
    m_collections[collection].push_back(std::move(record));
}

std::vector<json> InMemoryTaskServer::records(const std::string &collection) const
{
    std::lock_guard lock(m_mutex);
    // Uses find rather than operator[], so reading an unknown collection does not create it.
    const auto it = m_collections.find(collection);
    return it == m_collections.end() ? std::vector<json>{} : it->second;
}

void InMemoryTaskServer::handle(const httplib::Request &request, httplib::Response &response)
{
    // The lock is held for the whole request, so requests are handled one at a time and the test
    // never sees a half-applied change.
    std::lock_guard lock(m_mutex);
    // target is the raw request line, with percent escapes and query intact. It is split at the
    // first '?', so Seen records the path as sent, and the query only when a '?' was there, even
    // an empty one.
    const std::string target = request.target;
    const auto mark = target.find('?');
    const std::string rawPath = target.substr(0, mark);
    // Logged before the canned and authorization checks, so requests answered 401 or by a canned
    // reply are recorded too.
    m_requests.push_back({request.method, rawPath, mark == std::string::npos ? std::string() : target.substr(mark + 1),
                          mark != std::string::npos, request.body, request.get_header_value("Authorization")});

    // Canned answers bypass the token check and the store: the first matching one is sent, erased,
    // and nothing else happens.
    for (auto it = m_canned.begin(); it != m_canned.end(); ++it) {
        if (it->method == request.method && it->path == rawPath) {
            response.status = it->status;
            response.set_content(it->body, "application/json");
            m_canned.erase(it);
            return;
        }
    }
    // Exact string comparison: a missing header, another scheme or another token all get 401 with
    // no body.
    if (request.get_header_value("Authorization") != "Bearer " + m_token) {
        response.status = 401;
        return;
    }

    const std::string user = upper(m_userId.toString(QUuid::WithoutBraces).toStdString());
    // request.path is the decoded path, unlike the raw path logged above. SkipEmptyParts makes
    // "/v0//tasks/" route the same as "/v0/tasks".
    QStringList parts = QString::fromStdString(request.path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const auto reply = [&](int status, const json &body) {
        response.status = status;
        response.set_content(body.dump(), "application/json");
    };

    try {
        if (parts.size() < 2 || parts[0] != QLatin1String("v0"))
            throw Problem{404, ""};
        const std::string collection = parts[1].toStdString();
        // The key under which each collection stores its records' identifier, used by find below.
        static const std::map<std::string, std::string> idKeys{{"projects", "prjId"},
                                                               {"task-lists", "talId"},
                                                               {"tasks", "tasId"},
                                                               {"daily-tasks", "tasId"},
                                                               {"bitacora-entries", "bteId"}};
        const auto idKey = idKeys.find(collection);
        if (idKey == idKeys.end())
            throw Problem{404, ""};
        // operator[] creates an empty collection on first use, so listing a collection that was
        // never seeded gives an empty array.
        auto &records = m_collections[collection];
        // An empty body becomes null. parse is called with exceptions off, so malformed JSON
        // yields a discarded value instead of throwing.
        const json body = request.body.empty() ? json() : json::parse(request.body, nullptr, false);
        if (body.is_discarded())
            throw Problem{400, "body is not JSON"};

        // Linear search by the collection's id key, case-insensitive through sameId; an unknown id
        // is a 404.
        const auto find = [&](const std::string &id) {
            const auto it = std::find_if(records.begin(), records.end(), [&](const json &r) { return sameId(r[idKey->second], id); });
            if (it == records.end())
                throw Problem{404, ""};
            return it;
        };

        // Two segments: the collection itself, where GET lists and POST creates.
        if (parts.size() == 2) {
            if (request.method == "GET") {
                json list = json::array();
                for (const auto &r : records) {
                    bool keep = true;
                    // The owner comes from the token's user, never from the query. Task lists and
                    // tasks are filtered only by their query parameter.
                    if (collection == "projects")
                        keep = sameId(r["prjUserId"], user);
                    else if (collection == "task-lists")
                        keep = sameId(r["prjId"], queryValue(request, "projectId"));
                    else if (collection == "tasks")
                        keep = sameId(r["talId"], queryValue(request, "taskListId"));
                    else if (collection == "daily-tasks")
                        keep = sameId(r["tasUserId"], user) && r["tasDate"].get<std::string>().substr(0, 10) == queryValue(request, "date");
                    else if (collection == "bitacora-entries")
                        keep = sameId(r["bteUserId"], user) && (!request.has_param("projectId") || sameId(r["prjId"], queryValue(request, "projectId")));
                    if (keep)
                        list.push_back(r);
                }
                return reply(200, list);
            }
            if (request.method != "POST")
                throw Problem{405, ""};
            json created;
            if (collection == "projects") {
                require(body, {{"prjUserId", json::value_t::string}, {"prjName", json::value_t::string},
                               {"prjDescription", json::value_t::string}, {"prjShowEveryDay", json::value_t::boolean}});
                // The whole body is kept and prjId is then overwritten, so a caller can never
                // choose the identifier.
                created = body;
                created["prjId"] = newId();
            } else if (collection == "task-lists") {
                require(body, {{"prjId", json::value_t::string}, {"talName", json::value_t::string},
                               {"talDescription", json::value_t::string}, {"talIsDefault", json::value_t::boolean}});
                created = body;
                created["talId"] = newId();
            } else if (collection == "tasks") {
                require(body, {{"prjId", json::value_t::string}, {"talId", json::value_t::string}, {"tasTitle", json::value_t::string}});
                // Built from the chosen keys alone, with tasIsDone always false whatever the body
                // says. Extra keys in the body are dropped.
                created = {{"tasId", newId()}, {"prjId", body["prjId"]}, {"talId", body["talId"]}, {"tasTitle", body["tasTitle"]}, {"tasIsDone", false}};
                copyOptional(body, created, "tasDueDate");
                copyOptional(body, created, "tasEisenhowerTag");
            } else if (collection == "daily-tasks") {
                require(body, {{"tasUserId", json::value_t::string}, {"tasDate", json::value_t::string}, {"tasTitle", json::value_t::string}});
                created = body;
                created["tasId"] = newId();
                created["tasIsDone"] = false;
            } else {
                require(body, {{"prjId", json::value_t::string}, {"bteDate", json::value_t::string}, {"bteContent", json::value_t::string}});
                created = body;
                created["bteId"] = newId();
                // The owner is always the token's user, overriding any bteUserId in the body.
                created["bteUserId"] = user;
            }
            records.push_back(created);
            return reply(201, created);
        }

        // Remaining paths address the item named by the third segment.
        const std::string id = parts[2].toStdString();
        if (parts.size() == 4) {
            if (collection == "task-lists" && parts[3] == QLatin1String("completed-tasks") && request.method == "DELETE") {
                // The list must exist (404 otherwise) even if it has no tasks.
                find(id);
                // The body must be exactly {"confirm": true}; any extra key or a false value is a
                // 400.
                if (body != json{{"confirm", true}})
                    throw Problem{400, "confirm"};
                auto &tasks = m_collections["tasks"];
                // Removes only tasks of that list whose flag is true; open tasks and other lists'
                // tasks stay.
                std::erase_if(tasks, [&](const json &t) { return sameId(t["talId"], id) && t["tasIsDone"] == true; });
                response.status = 204;
                return;
            }
            // The toggle arrives without a body through the pre-routing handler. It flips the
            // stored flag and answers with the updated record.
            if (collection == "daily-tasks" && parts[3] == QLatin1String("toggle") && request.method == "PATCH") {
                auto it = find(id);
                (*it)["tasIsDone"] = !(*it)["tasIsDone"].get<bool>();
                return reply(200, *it);
            }
            throw Problem{404, ""};
        }

        auto it = find(id);
        if (request.method == "GET")
            return reply(200, *it);
        if (request.method == "DELETE") {
            records.erase(it);
            // Delete answers 200 with a small object, not 204.
            return reply(200, json{{"deleted", true}});
        }
        if (request.method != "PUT")
            throw Problem{405, ""};
        json &r = *it;
        // Each PUT replaces only that collection's editable keys; identifiers, owners and parent
        // ids stay as stored.
        if (collection == "projects") {
            require(body, {{"prjName", json::value_t::string}, {"prjDescription", json::value_t::string}, {"prjShowEveryDay", json::value_t::boolean}});
            for (const char *key : {"prjName", "prjDescription", "prjShowEveryDay"})
                r[key] = body[key];
        } else if (collection == "task-lists") {
            require(body, {{"talName", json::value_t::string}, {"talDescription", json::value_t::string}, {"talIsDefault", json::value_t::boolean}});
            for (const char *key : {"talName", "talDescription", "talIsDefault"})
                r[key] = body[key];
        } else if (collection == "tasks") {
            require(body, {{"tasTitle", json::value_t::string}, {"tasIsDone", json::value_t::boolean}});
            r["tasTitle"] = body["tasTitle"];
            r["tasIsDone"] = body["tasIsDone"];
            // Absent optional keys are erased, so a PUT is a full replacement of the editable
            // state.
            copyOptional(body, r, "tasDueDate");
            copyOptional(body, r, "tasEisenhowerTag");
        } else if (collection == "daily-tasks") {
            require(body, {{"tasTitle", json::value_t::string}});
            r["tasTitle"] = body["tasTitle"];
        } else {
            require(body, {{"bteContent", json::value_t::string}});
            r["bteContent"] = body["bteContent"];
        }
        return reply(200, r);
    } catch (const Problem &problem) {
        // Problem bodies go out as plain text, and a 404 or 405 has an empty one.
        response.status = problem.status;
        response.set_content(problem.body, "text/plain");
    }
}

} // namespace tollis::tasks::test
