#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tollis::login {

// The claims of an OpenID Connect ID token that the sign-in needs. The token
// comes straight from the token endpoint over the TLS connection the client
// opened, so its issuer is taken from that connection and its signature is
// not checked again here; its audience, issuer and nonce are. Its expiry
// only decides when the token is refreshed.
struct IDTokenClaims
{
    QString issuer;
    QStringList audience;
    QString subject;
    QDateTime expiry;
    std::optional<QString> nonce;
    std::optional<QString> givenName;
    std::optional<QString> familyName;
    std::optional<QString> name;
    std::optional<QString> email;

    // The claims of a compact JWT, or nothing when it is not one or lacks
    // "iss", "aud", "sub" or "exp".
    [[nodiscard]] static std::optional<IDTokenClaims> parse(const QString &jwt);

    // Why the token may not be used for `clientID`, or nothing when it may.
    // `expectedNonce` is checked when given; `acceptedIssuers` when not empty.
    [[nodiscard]] std::optional<QString> problemFor(const QString &clientID, const QStringList &acceptedIssuers,
                                                    const std::optional<QString> &expectedNonce) const;
};

} // namespace tollis::login
