#pragma once

#include <QString>
#include <QUrl>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>

namespace tollis::login {

// The query of the authorization server's redirect, decoded.
using RedirectParameters = std::map<QString, QString>;

// The redirect target of one interactive sign-in: an HTTP listener on
// 127.0.0.1 at a port the system picks, as installed applications use it.
//
// Any program on the machine can reach the port, so only a redirect that
// carries the sign-in's own `state` ends the wait; the browser gets a short
// page saying the sign-in finished. Any other request gets an error page (or
// 404 for another path) and the listener keeps waiting until its time
// limit. The listener serves every connection from one thread without
// blocking, gives each connection a short time to send its request, and
// keeps a bounded number open (closing the oldest), so connections held
// open and idle cannot keep the browser's redirect from being answered.
class LoopbackRedirectListener
{
public:
    explicit LoopbackRedirectListener(QString expectedState);
    ~LoopbackRedirectListener();
    LoopbackRedirectListener(const LoopbackRedirectListener &) = delete;
    LoopbackRedirectListener &operator=(const LoopbackRedirectListener &) = delete;

    // How long a connection may take to send its request.
    static constexpr std::chrono::milliseconds requestTimeLimit{2000};
    // How many connections are served at once.
    static constexpr int maxConnections = 32;
    // The longest request head read.
    static constexpr qsizetype maxRequestBytes = 16 * 1024;

    // Binds and starts listening; false when no port could be had.
    bool start();

    // "http://127.0.0.1:<port>/".
    [[nodiscard]] QUrl redirectURI() const;

    // Whether `url` is this listener's redirect with the expected state; if
    // so and nothing came yet, its query is taken as the redirect.
    bool deliver(const QUrl &url);

    // The redirect's query, or nothing when `timeout` ran out or `stop` was
    // requested first.
    [[nodiscard]] std::optional<RedirectParameters> wait(std::chrono::milliseconds timeout, std::stop_token stop);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace tollis::login
