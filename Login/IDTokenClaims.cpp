/*
 * Decodes the payload of a compact JWT into IDTokenClaims and checks those claims against a
 * client's expectations. parse splits the token, base64url-decodes the middle part, parses it as
 * JSON and copies the required and optional claims; problemFor is then called on the result with
 * the client identifier, the accepted issuers and the expected nonce. The header and signature
 * parts are only counted, never read.
 */
#include "IDTokenClaims.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <cmath>

namespace tollis::login {

namespace {

// An absent claim and a claim of another JSON type both come back empty, so a numeric "email"
// counts as missing rather than failing the parse.
std::optional<QString> stringClaim(const nlohmann::json &claims, const char *key)
{
    const auto it = claims.find(key);
    if (it == claims.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

std::optional<IDTokenClaims> IDTokenClaims::parse(const QString &jwt)
{
    const QStringList parts = jwt.split(QLatin1Char('.'));
    // A compact JWT is header.payload.signature; "a.b" or "a.b.c.d" is rejected here.
    if (parts.size() != 3)
        return std::nullopt;
    // The payload is unpadded base64url; any invalid character makes the decoding fail instead of
    // being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(parts.at(1).toLatin1(),
                                                        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals
                                                            | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    nlohmann::json claims;
    // nlohmann::json throws on malformed input; the exception becomes an empty result, so parse
    // itself never throws.
    try {
        claims = nlohmann::json::parse(decoded.decoded.constBegin(), decoded.decoded.constEnd());
    } catch (const nlohmann::json::exception &) {
        return std::nullopt;
    }
    if (!claims.is_object())
        return std::nullopt;

    IDTokenClaims result;
    const auto issuer = stringClaim(claims, "iss");
    const auto subject = stringClaim(claims, "sub");
    const auto exp = claims.find("exp");
    const auto aud = claims.find("aud");
    if (!issuer || !subject || exp == claims.end() || !exp->is_number() || aud == claims.end())
        return std::nullopt;
    result.issuer = *issuer;
    result.subject = *subject;
    // A number beyond any date would not even convert to whole seconds.
    const double expiry = exp->get<double>();
    if (!(std::abs(expiry) < 1e15))
        return std::nullopt;
    // The cast truncates fractional seconds toward zero: an "exp" of 1700000000.9 becomes
    // 1700000000 seconds, in UTC.
    result.expiry = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(expiry), Qt::UTC);
    if (aud->is_string()) {
        result.audience << QString::fromStdString(aud->get<std::string>());
    } else if (aud->is_array()) {
        // One non-string entry rejects the whole token; an empty array yields an empty audience,
        // which problemFor then refuses for every client.
        for (const auto &item : *aud) {
            if (!item.is_string())
                return std::nullopt;
            result.audience << QString::fromStdString(item.get<std::string>());
        }
    } else {
        return std::nullopt;
    }
    result.nonce = stringClaim(claims, "nonce");
    result.givenName = stringClaim(claims, "given_name");
    result.familyName = stringClaim(claims, "family_name");
    result.name = stringClaim(claims, "name");
    result.email = stringClaim(claims, "email");
    return result;
}

std::optional<QString> IDTokenClaims::problemFor(const QString &clientID, const QStringList &acceptedIssuers,
                                                 const std::optional<QString> &expectedNonce) const
{
    // The checks run in this order and only the first failing one is reported.
    if (!audience.contains(clientID))
        return QStringLiteral("The ID token was issued for another application");
    if (!acceptedIssuers.isEmpty() && !acceptedIssuers.contains(issuer))
        return QStringLiteral("The ID token comes from an unexpected issuer");
    // Comparing the optionals means a token without a nonce fails whenever a nonce is expected.
    if (expectedNonce && nonce != expectedNonce)
        return QStringLiteral("The ID token does not belong to this sign-in");
    return std::nullopt;
}

} // namespace tollis::login
