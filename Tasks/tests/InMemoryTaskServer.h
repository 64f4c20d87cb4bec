#pragma once

// The backend's task endpoints, in memory, on 127.0.0.1: enough of the
// server for the remote repositories to run the use-case contract, and a
// record of every request for checking paths, queries and bodies.
//
// It gives new records upper-case identifiers (clients must accept either
// case) and compares identifiers without regard to case. The user is the
// one the bearer token stands for; another token gets 401.

#include <QString>
#include <QUrl>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace tollis::tasks::test {

class InMemoryTaskServer
{
public:
    struct Seen
    {
        std::string method;
        std::string path;   // as sent, before decoding
        std::string query;  // the raw query string, empty when none
        bool hadQuery = false;
        std::string body;
        std::string authorization;
    };

    explicit InMemoryTaskServer(QUuid userId, std::string token = "test-token");
    ~InMemoryTaskServer();
    InMemoryTaskServer(const InMemoryTaskServer &) = delete;
    InMemoryTaskServer &operator=(const InMemoryTaskServer &) = delete;

    [[nodiscard]] QUrl baseURL() const;
    [[nodiscard]] const std::string &token() const { return m_token; }

    [[nodiscard]] std::vector<Seen> requests() const;
    void clearRequests();

    // The next request with this method and path (as sent) gets this answer
    // and changes nothing.
    void respondOnce(const std::string &method, const std::string &path, int status, const std::string &body);
    // Puts a record into a collection ("projects", "task-lists", "tasks",
    // "daily-tasks", "bitacora-entries") as it stands.
    void seed(const std::string &collection, nlohmann::json record);
    [[nodiscard]] std::vector<nlohmann::json> records(const std::string &collection) const;

private:
    void handle(const httplib::Request &request, httplib::Response &response);

    QUuid m_userId;
    std::string m_token;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;

    mutable std::mutex m_mutex;
    std::vector<Seen> m_requests;
    struct Canned
    {
        std::string method;
        std::string path;
        int status;
        std::string body;
    };
    std::vector<Canned> m_canned;
    std::map<std::string, std::vector<nlohmann::json>> m_collections;
};

} // namespace tollis::tasks::test
