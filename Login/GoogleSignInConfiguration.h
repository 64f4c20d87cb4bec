#pragma once

#include "RefreshTokenStore.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace tollis::login {

// The settings of the Google sign-in client: which OAuth client it is, where
// the authorization server lives and how the browser step is played. The
// endpoints are settings so that the whole flow can run against a loopback
// server.
struct GoogleSignInConfiguration
{
    QString clientID;
    // Installed-app clients of some providers get a "secret" that is not one;
    // it is sent only when set.
    QString clientSecret;
    QUrl authorizationEndpoint{QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth")};
    QUrl tokenEndpoint{QStringLiteral("https://oauth2.googleapis.com/token")};
    // Issuers an ID token may name; empty accepts any.
    QStringList acceptedIssuers{QStringLiteral("https://accounts.google.com"), QStringLiteral("accounts.google.com")};
    QStringList scopes{QStringLiteral("openid"), QStringLiteral("email"), QStringLiteral("profile")};
    // How long the interactive sign-in waits for the browser's redirect.
    std::chrono::milliseconds signInTimeout = std::chrono::minutes(5);
    // Opens the authorization page; returns whether it could. Empty: the
    // desktop's browser.
    std::function<bool(const QUrl &)> openBrowser;
    // "Now", for deciding whether the ID token is near expiry. Empty: the
    // system clock.
    std::function<QDateTime()> clock;
    // Where the refresh token is kept. Null: the user's keychain.
    std::shared_ptr<RefreshTokenStore> tokenStore;

    // Google's endpoints for the given client.
    [[nodiscard]] static GoogleSignInConfiguration google(const QString &clientID)
    {
        GoogleSignInConfiguration configuration;
        configuration.clientID = clientID;
        return configuration;
    }
};

} // namespace tollis::login
