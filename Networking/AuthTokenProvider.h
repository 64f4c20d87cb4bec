#pragma once

#include <QString>

#include <optional>
#include <stop_token>

namespace tollis::networking {

// Where the API client gets the bearer token of each request. The call may
// block (it runs on its own thread, bounded by the client's 15-second
// limit); it should return soon after `stop` is requested.
class AuthTokenProvider
{
public:
    virtual ~AuthTokenProvider() = default;

    // The token text, or nothing when none can be had (nobody signed in,
    // no token returned, any other failure).
    [[nodiscard]] virtual std::optional<QString> currentIDToken(std::stop_token stop) = 0;
};

} // namespace tollis::networking
