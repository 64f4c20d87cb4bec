/*
 * Serves the backend's event endpoints on a loopback port for tests. The constructor sends GET,
 * POST, PUT and DELETE on any path to one handler, which runs on the server's thread. The test
 * thread seeds events and sets the switches through setters that take the lock. The handler
 * records each request, then checks the bearer token, can park a GET on a condition variable until
 * release(), can answer with a forced status, and otherwise serves from the map keyed by event id.
 * One mutex guards every piece of state the two threads share.
 */
#pragma once

// The backend's event endpoints on 127.0.0.1 for the schedule's tests: the
// user's events in memory, the bearer token checked (another token gets
// 401), every request kept, an answer that can be held back until released
// and a status that can be forced.
#include <TestEnvironment.h>

#include <QDateTime>
#include <QUrl>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tollis::test {

class EventBackendForTests
{
public:
    // One request as the handler recorded it before any check, so requests that were refused are
    // listed too.
    struct Seen
    {
        std::string method;
        std::string path;
        std::string body;
    };

    // The server binds before its thread starts, so baseURL() has the port as soon as construction
    // ends. The test fails if the server never reports that it is running.
    explicit EventBackendForTests(std::string token = "event-token")
        : m_token(std::move(token))
    {
        const auto handle = [this](const httplib::Request &request, httplib::Response &response) {
            this->handle(request, response);
        };
        m_server.Get(".*", handle);
        m_server.Post(".*", handle);
        m_server.Put(".*", handle);
        m_server.Delete(".*", handle);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        EXPECT_TRUE(waitUntil([this] { return m_server.is_running(); }));
    }
    // Releasing first wakes a handler parked on a held GET, so the server can stop and the thread
    // can be joined.
    ~EventBackendForTests()
    {
        release();
        m_server.stop();
        m_thread.join();
    }
    EventBackendForTests(const EventBackendForTests &) = delete;
    EventBackendForTests &operator=(const EventBackendForTests &) = delete;

    [[nodiscard]] QString baseURL() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    [[nodiscard]] const std::string &token() const { return m_token; }

    // An event as the backend keeps it.
    void add(const std::string &id, const std::string &title, const QDateTime &start, int minutes = 30)
    {
        std::lock_guard lock(m_mutex);
        // The start is stored in UTC ISO form, next to the fixed fields the backend returns.
        // Adding the same id again replaces the earlier event.
        m_events[id] = nlohmann::json{{"evtId", id},
                                      {"evtTitle", title},
                                      {"evtSchedule", start.toUTC().toString(Qt::ISODate).toStdString()},
                                      {"evtDurationMinutes", minutes},
                                      {"evtDescription", ""},
                                      {"evtRepeat", "never"},
                                      {"evtCustomRepeat", ""}};
    }

    // Every request answers `status` (0: answer normally).
    void forceStatus(int status)
    {
        std::lock_guard lock(m_mutex);
        // The status applies to every later authorised request, including a held GET once it is
        // released, until it is set back to 0. A wrong token still gets 401 first.
        m_forcedStatus = status;
    }

    // The next GET waits until release().
    void holdNextList()
    {
        std::lock_guard lock(m_mutex);
        // Clearing the release flag is what makes the next GET block. The hold is spent when that
        // GET starts waiting, so only one GET is held.
        m_holdNext = true;
        m_released = false;
    }
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            // The flag is set under the lock before notifying, so a waiter cannot miss it. A
            // release that comes before the held GET arrives lets that GET through without
            // waiting.
            m_released = true;
        }
        m_changed.notify_all();
    }
    // Whether a held GET is waiting.
    [[nodiscard]] bool isHolding() const
    {
        std::lock_guard lock(m_mutex);
        return m_holding;
    }

    [[nodiscard]] std::vector<Seen> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    void handle(const httplib::Request &request, httplib::Response &response)
    {
        // One lock covers the whole handling. The wait below gives the lock up while it is parked,
        // so release(), isHolding() and other requests can run meanwhile.
        std::unique_lock lock(m_mutex);
        m_requests.push_back({request.method, request.path, request.body});
        // Any other value, or no header at all, gets 401 with no body; a GET refused here does not
        // use up the hold.
        if (request.get_header_value("Authorization") != "Bearer " + m_token) {
            response.status = 401;
            return;
        }
        // Only a GET is held. PUT and DELETE are never held.
        if (request.method == "GET" && m_holdNext) {
            m_holdNext = false;
            m_holding = true;
            m_changed.wait(lock, [this] { return m_released; });
            m_holding = false;
        }
        if (m_forcedStatus) {
            response.status = m_forcedStatus;
            response.set_content(R"({"message":"forced"})", "application/json");
            return;
        }
        const std::string prefix = "/v0/events";
        // The id is whatever follows "/v0/events/": "/v0/events/42" gives "42". A path of 11
        // characters or fewer gives an empty id.
        const std::string id = request.path.size() > prefix.size() + 1 ? request.path.substr(prefix.size() + 1) : "";
        // Any GET lists every event, whatever its path, in the map's id order.
        if (request.method == "GET") {
            nlohmann::json list = nlohmann::json::array();
            for (const auto &[key, event] : m_events)
                list.push_back(event);
            response.set_content(list.dump(), "application/json");
            return;
        }
        // An unknown or empty id gets 404 for PUT, POST and DELETE alike, so a POST cannot add an
        // event.
        if (!m_events.contains(id)) {
            response.status = 404;
            return;
        }
        if (request.method == "DELETE") {
            m_events.erase(id);
            response.status = 204;
            return;
        }
        // Parses without exceptions: malformed JSON yields a discarded value, which is answered
        // with 400.
        nlohmann::json event = nlohmann::json::parse(request.body, nullptr, false);
        if (event.is_discarded()) {
            response.status = 400;
            return;
        }
        // The stored event drops evtHasAlarm and takes its id from the path rather than the body.
        // It is echoed back as the answer.
        event.erase("evtHasAlarm");
        event["evtId"] = id;
        m_events[id] = event;
        response.set_content(event.dump(), "application/json");
    }

    std::string m_token;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    // Mutable so that the const accessors can lock it.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, nlohmann::json> m_events;
    std::vector<Seen> m_requests;
    int m_forcedStatus = 0;
    bool m_holdNext = false;
    // Starts true so that no GET is held before holdNextList() is called.
    bool m_released = true;
    bool m_holding = false;
};

} // namespace tollis::test
