#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

namespace tollis::login {

// Whether tokens may travel to this address: https, or http to a loopback
// host (the test servers).
[[nodiscard]] bool isAllowedEndpoint(const QUrl &url);

// One form POST to an OAuth token endpoint, blocking the calling thread
// (60-second limit, no redirects followed: tokens never leave the endpoint).
struct TokenEndpointExchange
{
    // The exchange failed before an HTTP answer came; `transportError` says why.
    bool answered = false;
    long status = 0;
    QByteArray body;
    QString transportError;

    [[nodiscard]] static TokenEndpointExchange post(const QUrl &endpoint, const QList<QPair<QString, QString>> &form);
};

// The members of a token endpoint's JSON answer the client reads.
struct TokenReply
{
    std::optional<QString> idToken;
    std::optional<QString> accessToken;
    std::optional<QString> refreshToken;
    // The OAuth error code and description of an error answer.
    std::optional<QString> error;
    std::optional<QString> errorDescription;

    // Nothing when the body is not a JSON object.
    [[nodiscard]] static std::optional<TokenReply> parse(const QByteArray &body);
};

} // namespace tollis::login
