#include "LoopbackRedirectListener.h"

#include <QUrlQuery>

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tollis::login {

namespace {
const char *const finishedPage = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Tollis</title></head>"
                                 "<body><p>Sign-in finished. You can close this window and return to Tollis.</p>"
                                 "</body></html>";
}

struct LoopbackRedirectListener::Impl
{
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> listenEnded{false};
    int port = 0;

    std::mutex mutex;
    std::condition_variable_any arrived;
    std::optional<RedirectParameters> parameters;

    // Takes the first answer of the authorization server; a request that
    // carries none of its parameters (a prefetch, a stray local client) does
    // not end the wait.
    bool take(RedirectParameters received)
    {
        if (!received.contains(QStringLiteral("state")) && !received.contains(QStringLiteral("code"))
            && !received.contains(QStringLiteral("error")))
            return false;
        {
            std::lock_guard lock(mutex);
            if (!parameters)
                parameters = std::move(received);
        }
        arrived.notify_all();
        return true;
    }
};

LoopbackRedirectListener::LoopbackRedirectListener()
    : m_impl(std::make_unique<Impl>())
{
}

LoopbackRedirectListener::~LoopbackRedirectListener()
{
    if (m_impl->thread.joinable()) {
        // stop() only reaches a server that is already running.
        while (!m_impl->server.is_running() && !m_impl->listenEnded)
            std::this_thread::yield();
        m_impl->server.stop();
        m_impl->thread.join();
    }
}

bool LoopbackRedirectListener::start()
{
    Impl *impl = m_impl.get();
    impl->server.Get("/", [impl](const httplib::Request &request, httplib::Response &response) {
        RedirectParameters received;
        for (const auto &[name, value] : request.params)
            received.emplace(QString::fromStdString(name), QString::fromStdString(value));
        if (!impl->take(std::move(received))) {
            response.status = 400;
            return;
        }
        response.set_header("Cache-Control", "no-store");
        response.set_content(finishedPage, "text/html; charset=utf-8");
    });
    impl->port = impl->server.bind_to_any_port("127.0.0.1");
    if (impl->port <= 0)
        return false;
    impl->thread = std::thread([impl] {
        impl->server.listen_after_bind();
        impl->listenEnded = true;
    });
    return true;
}

QUrl LoopbackRedirectListener::redirectURI() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_impl->port);
    url.setPath(QStringLiteral("/"));
    return url;
}

bool LoopbackRedirectListener::deliver(const QUrl &url)
{
    const QUrl own = redirectURI();
    if (url.scheme() != own.scheme() || url.host() != own.host() || url.port() != own.port()
        || (url.path() != own.path() && !url.path().isEmpty()))
        return false;
    RedirectParameters received;
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto &[name, value] : items)
        received.emplace(name, value);
    return m_impl->take(std::move(received));
}

std::optional<RedirectParameters> LoopbackRedirectListener::wait(std::chrono::milliseconds timeout, std::stop_token stop)
{
    std::unique_lock lock(m_impl->mutex);
    m_impl->arrived.wait_for(lock, stop, timeout, [this] { return m_impl->parameters.has_value(); });
    return m_impl->parameters;
}

} // namespace tollis::login
