#pragma once

// A loopback stand-in for the backend: answers each request with what the
// test set for it and records what arrived.

#include <APIClient.h>
#include <AuthTokenProvider.h>

#include <QString>
#include <QUrl>

#include <httplib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tollis::login::test {

struct Recorded
{
    std::string method;
    std::string target; // as sent, still percent-encoded
    std::string body;
    std::string authorization;
};

struct Answer
{
    int status = 200;
    std::string body;
};

class TestBackend
{
public:
    TestBackend()
    {
        // Any path matches; the handler runs on server threads, so recording the request and
        // reading the answer both happen under the lock.
        const auto handler = [this](const httplib::Request &request, httplib::Response &response) {
            std::lock_guard lock(m_mutex);
            m_requests.push_back({request.method, request.target, request.body, request.get_header_value("Authorization")});
            response.status = m_answer.status;
            response.set_content(m_answer.body, "application/json");
        };
        m_server.Post(".*", handler);
        m_server.Put(".*", handler);
        // Binding before the thread starts lets baseURL know the port at once.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] {
            m_server.listen_after_bind();
            // Set when listening ends, even if it fails, so the constructor's wait loop cannot
            // spin forever.
            m_ended = true;
        });
        while (!m_server.is_running() && !m_ended)
            std::this_thread::yield();
    }

    ~TestBackend()
    {
        m_server.stop();
        m_thread.join();
    }

    void answer(int status, std::string body)
    {
        std::lock_guard lock(m_mutex);
        m_answer = {status, std::move(body)};
    }

    [[nodiscard]] std::vector<Recorded> requests()
    {
        std::lock_guard lock(m_mutex);
        // Returns a copy, so a test can inspect it while the server keeps recording.
        return m_requests;
    }

    [[nodiscard]] QUrl baseURL() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }

    // A client of this backend whose requests carry "Bearer test-token".
    [[nodiscard]] networking::APIClient client() const
    {
        struct FixedToken final : networking::AuthTokenProvider
        {
            std::optional<QString> currentIDToken(std::stop_token) override { return QStringLiteral("test-token"); }
        };
        return networking::APIClient(baseURL(), std::make_shared<FixedToken>(), false);
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    std::atomic<bool> m_ended{false};
    int m_port = 0;
    std::mutex m_mutex;
    Answer m_answer;
    std::vector<Recorded> m_requests;
};

} // namespace tollis::login::test
