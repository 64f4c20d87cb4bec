/*
 * Runs a small HTTP server on a loopback port that waits for one authorization redirect and hands
 * its query to a waiting thread. start binds the socket and launches serve on its own thread;
 * serve polls all connections, answer parses each request head, and take stores the first redirect
 * whose state matches and wakes wait. deliver feeds a redirect URL through the same take, so both
 * paths share the mutex-guarded parameters. The destructor writes to a wake pipe to end the poll
 * loop and joins the thread before Impl closes the descriptors.
 */
#include "LoopbackRedirectListener.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tollis::login {

namespace {

using Clock = std::chrono::steady_clock;

// Connections accepted in one round, before the open ones are read again.
constexpr int acceptsPerRound = 8;

// The text is inserted without escaping; every caller passes a fixed literal.
QByteArray page(const char *text)
{
    return QByteArray("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Tollis</title></head><body><p>") + text
        + "</p></body></html>";
}

QByteArray httpResponse(int status, const char *reason, const QByteArray &body)
{
    // Content-Length is the body's byte count, and "Connection: close" tells the browser the
    // socket ends after this answer.
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
        + "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close\r\n"
          "Content-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// An application/x-www-form-urlencoded query, as authorization servers send
// it: "+" is a blank, and of a repeated name the first counts.
RedirectParameters parseQuery(const QByteArray &query)
{
    RedirectParameters parameters;
    // Example: "state=a+b&state=c&code=%2F" gives state "a b" and code "/", because emplace keeps
    // the first value of a repeated name.
    for (const QByteArray &item : query.split('&')) {
        if (item.isEmpty())
            continue;
        const qsizetype equals = item.indexOf('=');
        QByteArray name = equals < 0 ? item : item.left(equals);
        QByteArray value = equals < 0 ? QByteArray() : item.mid(equals + 1);
        // Pluses are replaced before percent-decoding, so "%2B" still decodes to a literal "+".
        name.replace('+', ' ');
        value.replace('+', ' ');
        parameters.emplace(QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                           QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return parameters;
}

// One accepted socket; it is read while unsent is empty and written once an answer is queued.
struct Connection
{
    int fd = -1;
    // Accept time plus requestTimeLimit; serve closes the connection at this point whether or not
    // it has finished.
    Clock::time_point deadline;
    QByteArray received;
    QByteArray unsent; // the answer, once the request head is in
};

} // namespace

struct LoopbackRedirectListener::Impl
{
    explicit Impl(QString state)
        : expectedState(std::move(state))
    {
    }

    ~Impl()
    {
        // A descriptor still at -1 was never opened, for example when start failed or was never
        // called.
        for (const int fd : {listenFd, wakeRead, wakeWrite}) {
            if (fd >= 0)
                ::close(fd);
        }
    }

    // The state a redirect must carry; when empty, take refuses every redirect.
    const QString expectedState;
    int listenFd = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    // The port the system chose at bind; 0 until start gets that far.
    int port = 0;
    std::thread thread;

    std::mutex mutex;
    std::condition_variable_any arrived;
    // Set by the first matching redirect and never replaced; guarded by mutex and announced
    // through arrived.
    std::optional<RedirectParameters> parameters;

    // Takes the redirect when it carries this sign-in's state; anything else
    // (a stray or forged request, a prefetch) leaves the wait as it is.
    bool take(RedirectParameters received)
    {
        const auto state = received.find(QStringLiteral("state"));
        if (expectedState.isEmpty() || state == received.end() || state->second != expectedState)
            return false;
        {
            std::lock_guard lock(mutex);
            // A later matching redirect still gets the success page, but the first one's
            // parameters are kept.
            if (!parameters)
                parameters = std::move(received);
        }
        arrived.notify_all();
        return true;
    }

    // The answer to one request head.
    QByteArray answer(const QByteArray &head)
    {
        // The request line is split on blanks: "GET /?code=x&state=s HTTP/1.1" gives exactly three
        // parts; anything else gets a 400.
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
            return httpResponse(400, "Bad Request", page("This request could not be read."));
        const QByteArray &target = requestLine[1];
        const qsizetype question = target.indexOf('?');
        // Only GET on the root path is served; another method or path gets a 404 even when its
        // query would match.
        if (requestLine[0] != "GET" || (question < 0 ? target : target.left(question)) != "/")
            return httpResponse(404, "Not Found", page("Not found."));
        if (take(parseQuery(question < 0 ? QByteArray() : target.mid(question + 1))))
            return httpResponse(200, "OK", page("Sign-in finished. You can close this window and return to Tollis."));
        return httpResponse(400, "Bad Request",
                            page("This answer does not belong to the sign-in in progress and was ignored. If you are "
                                 "signing in to Tollis, finish the sign-in in the browser window that Tollis opened."));
    }

    // Reads what has come; false when the connection is over (the peer left
    // before its request was complete).
    bool readFrom(Connection &connection)
    {
        char buffer[4096];
        for (;;) {
            // The socket is non-blocking, so recv drains what has arrived and stops with EAGAIN
            // instead of waiting.
            const ssize_t n = ::recv(connection.fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                connection.received.append(buffer, n);
                // Once the blank line ending the head is in, the answer is queued and any later
                // bytes, such as a body, are not read.
                const qsizetype end = connection.received.indexOf("\r\n\r\n");
                if (end >= 0) {
                    connection.unsent = answer(connection.received.left(end));
                    return true;
                }
                // Past 16 KiB without the blank line, the request gets a 431 instead of being read
                // further.
                if (connection.received.size() > maxRequestBytes) {
                    connection.unsent = httpResponse(431, "Request Header Fields Too Large", page("The request is too long."));
                    return true;
                }
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            // Zero bytes means the peer closed before sending a full head and EAGAIN means more
            // may come; any other error ends the connection too.
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }

    // Sends what the socket takes; false once all is sent, or on failure.
    static bool writeTo(Connection &connection)
    {
        while (!connection.unsent.isEmpty()) {
            // MSG_NOSIGNAL keeps a peer that has closed from raising SIGPIPE; the failure comes
            // back as an error instead.
            const ssize_t n = ::send(connection.fd, connection.unsent.constData(), size_t(connection.unsent.size()), MSG_NOSIGNAL);
            if (n > 0) {
                connection.unsent.remove(0, n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
        ::shutdown(connection.fd, SHUT_WR);
        return false;
    }

    // The listener's thread: one poll loop over every connection, so that no
    // connection waits for another.
    void serve()
    {
        std::deque<Connection> connections; // oldest first
        std::vector<pollfd> polled;
        const auto closeWhere = [&connections](auto &&done) {
            for (auto it = connections.begin(); it != connections.end();) {
                if (done(*it)) {
                    ::close(it->fd);
                    it = connections.erase(it);
                } else {
                    ++it;
                }
            }
        };
        for (;;) {
            const auto now = Clock::now();
            // Expired connections are dropped before the timeout is computed, so every remaining
            // deadline is still ahead.
            closeWhere([now](const Connection &c) { return c.deadline <= now; });

            polled.clear();
            // The wake pipe and the listening socket always take the first two slots, so
            // connection i sits at polled[i + 2].
            polled.push_back({wakeRead, POLLIN, 0});
            polled.push_back({listenFd, POLLIN, 0});
            int timeoutMs = -1;
            for (const Connection &c : connections) {
                // A connection waits for input until its answer is queued, then for room to write
                // it.
                polled.push_back({c.fd, short(c.unsent.isEmpty() ? POLLIN : POLLOUT), 0});
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(c.deadline - now).count();
                // The poll timeout is the nearest deadline, rounded up: deadlines 1.2 ms and 900
                // ms ahead give 2 ms. With no connections it stays -1, and poll waits for the pipe
                // or a new connection.
                timeoutMs = timeoutMs < 0 ? int(left) : std::min(timeoutMs, int(left));
            }
            if (::poll(polled.data(), polled.size(), timeoutMs) < 0) {
                if (errno == EINTR)
                    continue;
                // Any other poll failure ends the loop; the open connections are then closed
                // below.
                break;
            }
            // Only the destructor writes to the pipe, so any event on it ends serving.
            if (polled[0].revents != 0)
                break; // asked to stop

            std::vector<bool> done(connections.size(), false);
            for (size_t i = 0; i < connections.size(); ++i) {
                if (polled[i + 2].revents == 0)
                    continue;
                Connection &c = connections[i];
                // A connection that has just read a full head is written in the same round,
                // without waiting for another poll.
                if (c.unsent.isEmpty())
                    done[i] = !readFrom(c);
                if (!done[i] && !c.unsent.isEmpty())
                    done[i] = !writeTo(c);
            }
            size_t index = 0;
            // closeWhere visits the connections in order and calls the predicate once for each, so
            // index walks done in step; no connection has been added or removed since poll.
            closeWhere([&](const Connection &) { return done[index++]; });

            if (polled[1].revents & POLLIN) {
                // At most acceptsPerRound new sockets are taken per round, so the existing
                // connections are served between bursts; accept4 fails with EAGAIN once the queue
                // is empty.
                for (int i = 0; i < acceptsPerRound; ++i) {
                    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                    if (fd < 0)
                        break;
                    // With 32 open, the front of the deque, which is the oldest, is closed before
                    // the new one is added.
                    if (connections.size() >= size_t(maxConnections)) {
                        ::close(connections.front().fd);
                        connections.pop_front();
                    }
                    connections.push_back({fd, Clock::now() + requestTimeLimit, {}, {}});
                }
            }
        }
        for (const Connection &c : connections)
            ::close(c.fd);
    }
};

LoopbackRedirectListener::LoopbackRedirectListener(QString expectedState)
    : m_impl(std::make_unique<Impl>(std::move(expectedState)))
{
}

LoopbackRedirectListener::~LoopbackRedirectListener()
{
    // Only a started listener has a thread to stop; otherwise Impl just closes whatever
    // descriptors exist.
    if (m_impl->thread.joinable()) {
        const char wake = 0;
        // The byte's value does not matter, since any readable data on the pipe ends serve; the
        // loop retries a write interrupted by a signal.
        while (::write(m_impl->wakeWrite, &wake, 1) < 0 && errno == EINTR) {
        }
        m_impl->thread.join();
    }
}

bool LoopbackRedirectListener::start()
{
    Impl *impl = m_impl.get();
    // Calling start again on a running listener fails.
    if (impl->thread.joinable())
        return false;
    impl->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (impl->listenFd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reads back into address. On
    // failure the socket stays in listenFd, and Impl's destructor closes it.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(impl->listenFd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::listen(impl->listenFd, SOMAXCONN) != 0
        || ::getsockname(impl->listenFd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return false;
    // The port arrives in network byte order.
    impl->port = ntohs(address.sin_port);
    int wake[2];
    // The pipe is non-blocking, so the destructor's write cannot block.
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    impl->wakeRead = wake[0];
    impl->wakeWrite = wake[1];
    // The thread holds the raw Impl pointer; the destructor joins it before m_impl is released.
    impl->thread = std::thread([impl] { impl->serve(); });
    return true;
}

QUrl LoopbackRedirectListener::redirectURI() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    // Before start succeeds this is port 0.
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
    // The fully encoded query is passed so that parseQuery does the decoding, the same way as for
    // a socket request.
    return m_impl->take(parseQuery(url.query(QUrl::FullyEncoded).toUtf8()));
}

std::optional<RedirectParameters> LoopbackRedirectListener::wait(std::chrono::milliseconds timeout, std::stop_token stop)
{
    std::unique_lock lock(m_impl->mutex);
    // The predicate is checked under the mutex, so a redirect taken before wait is called returns
    // at once.
    m_impl->arrived.wait_for(lock, stop, timeout, [this] { return m_impl->parameters.has_value(); });
    // This is returned however the wait ended, so a redirect already taken is reported even when
    // stop was requested.
    return m_impl->parameters;
}

} // namespace tollis::login
