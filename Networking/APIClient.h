#pragma once

#include "APIResult.h"
#include "AuthTokenProvider.h"
#include "JsonCoding.h"
#include "NetworkLogger.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tollis::networking {

struct QueryItem
{
    QString name;
    QString value;
};

// What one call may take: how long it waits for the token, with no data
// moving (connecting included), and in all for its transfer; how large a
// reply it reads; and how much the request log keeps.
struct APIClientLimits
{
    std::chrono::milliseconds tokenTimeLimit = std::chrono::seconds(15);
    std::chrono::seconds idleTimeout = std::chrono::seconds(60);
    // The whole transfer, every redirect included: a server that keeps
    // sending a byte now and then cannot hold a call for longer. Passing it
    // fails the call as a transfer failure.
    std::chrono::milliseconds deadline = std::chrono::seconds(60);
    // A reply body past this size is not read further, and the call fails
    // as a decoding failure.
    qsizetype maxResponseBytes = 16 * 1024 * 1024;
    NetworkLogLimits log;
};

// The backend's HTTP client: one JSON request per call under the base
// address, with a bearer token from the token provider (bounded by 15
// seconds), a transfer bounded in time and size (APIClientLimits), one
// request-log entry, the status mapped to an APIError and the body decoded
// strictly. A value type: copies share the token provider.
// Calls block the calling (worker) thread; none throws, none retries.
//
// Records are nlohmann::json-convertible: `to_json` for bodies, a strict
// `from_json` (presence, null and type checked, see JsonCoding.h) for replies.
class APIClient
{
public:
    using Limits = APIClientLimits;

    // The base address must be https, or http for a loopback host; any
    // other address makes every call fail with "URL inválida". Redirects are
    // followed only within the base address's origin.
    APIClient(QUrl baseURL, std::shared_ptr<AuthTokenProvider> tokenProvider, bool enableLogging, Limits limits = {});

    template<typename T>
    [[nodiscard]] APIResult<T> get(const QString &path, const QList<QueryItem> &query = {}) const
    {
        return decode<T>(send(QStringLiteral("GET"), path, query, {}));
    }

    template<typename T, typename Body>
    [[nodiscard]] APIResult<T> post(const QString &path, const Body &body) const
    {
        return decode<T>(send(QStringLiteral("POST"), path, {}, encoder(body)));
    }

    template<typename T, typename Body>
    [[nodiscard]] APIResult<T> put(const QString &path, const Body &body) const
    {
        return decode<T>(send(QStringLiteral("PUT"), path, {}, encoder(body)));
    }

    template<typename T>
    [[nodiscard]] APIResult<T> patch(const QString &path) const
    {
        return decode<T>(send(QStringLiteral("PATCH"), path, {}, {}));
    }

    // "delete" is taken by the language.
    [[nodiscard]] APIResult<void> delete_(const QString &path) const;

    template<typename Body>
    [[nodiscard]] APIResult<void> delete_(const QString &path, const Body &body) const
    {
        return discard(send(QStringLiteral("DELETE"), path, {}, encoder(body)));
    }

    [[nodiscard]] const QUrl &baseURL() const { return m_baseURL; }

    // Encodes a body when the request is about to be sent (after the token
    // arrived); nothing when it cannot be encoded.
    using BodyEncoder = std::function<std::optional<std::string>()>;

    // The raw exchange all calls share: the response body bytes of a 2xx
    // reply, or the APIError.
    [[nodiscard]] APIResult<QByteArray> send(const QString &method, const QString &path, const QList<QueryItem> &query,
                                             const BodyEncoder &body) const;

private:
    template<typename Body>
    static BodyEncoder encoder(const Body &body)
    {
        return [body]() -> std::optional<std::string> { return encodeJson(body); };
    }

    template<typename T>
    static APIResult<T> decode(const APIResult<QByteArray> &sent)
    {
        if (!sent.ok())
            return sent.error();
        return decodeJson<T>(sent.value());
    }

    static APIResult<void> discard(const APIResult<QByteArray> &sent)
    {
        if (!sent.ok())
            return sent.error();
        return {};
    }

    QUrl m_baseURL;
    std::shared_ptr<AuthTokenProvider> m_tokenProvider;
    NetworkLogger m_logger;
    Limits m_limits;
};

} // namespace tollis::networking
