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
// It takes the first request to its path, answers the browser with a short
// page and hands the query to the waiting sign-in. Requests to other paths
// get 404 and are ignored.
class LoopbackRedirectListener
{
public:
    LoopbackRedirectListener();
    ~LoopbackRedirectListener();
    LoopbackRedirectListener(const LoopbackRedirectListener &) = delete;
    LoopbackRedirectListener &operator=(const LoopbackRedirectListener &) = delete;

    // Binds and starts listening; false when no port could be had.
    bool start();

    // "http://127.0.0.1:<port>/".
    [[nodiscard]] QUrl redirectURI() const;

    // Whether `url` is this listener's redirect; if so and nothing came yet,
    // its query is taken as the redirect.
    bool deliver(const QUrl &url);

    // The redirect's query, or nothing when `timeout` ran out or `stop` was
    // requested first.
    [[nodiscard]] std::optional<RedirectParameters> wait(std::chrono::milliseconds timeout, std::stop_token stop);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace tollis::login
