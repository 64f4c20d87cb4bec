#include "APIClient.h"

#include "WithTimeout.h"

#include <QUrlQuery>

#include <cctype>

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <mutex>

namespace tollis::networking {

namespace {

// Redirects followed within the origin before the transfer counts as failed.
constexpr int maxRedirects = 10;

void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QByteArray text = host.toLatin1();
    in_addr v4{};
    if (inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.constData(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

// Plain http would carry the bearer token in the clear: only a loopback host
// may use it.
bool isAcceptedBase(const QUrl &base)
{
    if (!base.isValid() || base.host().isEmpty())
        return false;
    const QString scheme = base.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(base.host()));
}

struct Origin
{
    QString scheme;
    QString host;
    int port = -1;

    friend bool operator==(const Origin &, const Origin &) = default;
};

Origin originOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    return {scheme, url.host().toLower(), url.port(defaultPort)};
}

// Percent-encodes what may not stand in a path as it is ("?", "#",
// blanks, non-ASCII), keeping "/" and the escapes a caller already made.
QByteArray encodePathText(const QString &path)
{
    static const QByteArray kept = "/!$&'()*+,;=:@-._~";
    const QByteArray raw = path.toUtf8();
    QByteArray out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const auto c = static_cast<unsigned char>(raw.at(i));
        const bool escapeMade = c == '%' && i + 2 < raw.size() && std::isxdigit(static_cast<unsigned char>(raw.at(i + 1)))
            && std::isxdigit(static_cast<unsigned char>(raw.at(i + 2)));
        if (std::isalnum(c) && c < 0x80)
            out += char(c);
        else if (escapeMade || kept.contains(char(c)))
            out += char(c);
        else
            out += '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
    }
    return out;
}

// The absolute request address: the base address, one "/", the path, then
// the query items in their order (each name and value percent-encoded, so
// that no value can add an item of its own). Empty when it cannot be formed.
QByteArray requestAddress(const QUrl &base, const QString &path, const QList<QueryItem> &query)
{
    if (!isAcceptedBase(base))
        return {};
    QString basePath = base.path(QUrl::FullyEncoded);
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    const QString tail = path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;

    // Joined as text rather than through QUrl, which would decode "%2E" in
    // a caller's segment back into a dot segment.
    QUrl root = base;
    root.setPath(basePath, QUrl::TolerantMode);
    root.setQuery(QString());
    root.setFragment(QString());
    if (!root.isValid())
        return {};
    QByteArray address = root.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (address.isEmpty())
        return {};
    address += '/' + encodePathText(tail);
    if (!query.isEmpty()) {
        QByteArray items;
        for (const QueryItem &item : query) {
            if (!items.isEmpty())
                items += '&';
            items += QUrl::toPercentEncoding(item.name) + '=' + QUrl::toPercentEncoding(item.value);
        }
        address += '?' + items;
    }
    return address;
}

// A token is sent as a header value: a line break in it would add headers of
// its own, so such a token counts as no token.
bool isSendableToken(const QString &token)
{
    for (const QChar c : token) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            return false;
    }
    return true;
}

struct Exchange
{
    bool transferred = false;
    QString failure;  // the transfer's failure, when not transferred
    long status = 0;  // 0: the response was not HTTP
    QByteArray body;
    qsizetype maxBodyBytes = 0;
    bool tooLarge = false;  // the body passed maxBodyBytes; `body` holds its start
    QByteArray redirect;  // where a 3xx points, absolute
};

size_t collectBody(char *data, size_t size, size_t count, void *target)
{
    auto *exchange = static_cast<Exchange *>(target);
    const auto length = static_cast<qsizetype>(size * count);
    if (length > exchange->maxBodyBytes - exchange->body.size()) {
        exchange->body.append(data, exchange->maxBodyBytes - exchange->body.size());
        exchange->tooLarge = true;
        return 0; // ends the transfer
    }
    exchange->body.append(data, length);
    return size * count;
}

struct CurlHandle
{
    CURL *handle = curl_easy_init();
    curl_slist *headers = nullptr;
    ~CurlHandle()
    {
        curl_slist_free_all(headers);
        curl_easy_cleanup(handle);
    }
};

Exchange perform(const QByteArray &address, const QByteArray &method, const std::optional<QByteArray> &body,
                 const QByteArray &authorization, const APIClientLimits &limits, std::chrono::milliseconds timeLeft)
{
    Exchange exchange;
    exchange.maxBodyBytes = qMax<qsizetype>(0, limits.maxResponseBytes);
    CurlHandle curl;
    if (!curl.handle) {
        exchange.failure = QStringLiteral("could not start the transfer");
        return exchange;
    }
    CURL *h = curl.handle;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    // Dot segments inside an identifier stay what the caller encoded.
    curl_easy_setopt(h, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Redirects are judged here, origin by origin (see send).
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);

    if (method == "GET" && !body) {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.constData());
        if (body) {
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
            curl_easy_setopt(h, CURLOPT_POSTFIELDS, body->constData());
        } else if (method != "DELETE" && method != "HEAD") {
            // A bodiless PATCH (or POST, PUT) says so with "Content-Length: 0":
            // some servers otherwise wait for a body until the connection ends.
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(0));
            curl_easy_setopt(h, CURLOPT_POSTFIELDS, "");
        }
    }

    curl.headers = curl_slist_append(curl.headers, "Content-Type: application/json");
    curl.headers = curl_slist_append(curl.headers, authorization.constData());
    // No "Expect: 100-continue" pause before larger bodies.
    curl.headers = curl_slist_append(curl.headers, "Expect:");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, curl.headers);

    // The idle time-out: fail when nothing moves (under one byte a second)
    // for that long, connecting included.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.idleTimeout.count()));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.idleTimeout.count()));
    // What is left of the call's deadline, so a reply that keeps dripping ends too.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(qMax<qint64>(1, timeLeft.count())));

    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &exchange);

    const CURLcode code = curl_easy_perform(h);
    if (exchange.tooLarge) {
        // Refused by collectBody: the reply came, but is not read whole.
        exchange.transferred = true;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &exchange.status);
        return exchange;
    }
    if (code != CURLE_OK) {
        exchange.failure = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
        return exchange;
    }
    exchange.transferred = true;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &exchange.status);
    char *redirect = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect)
        exchange.redirect = redirect;
    return exchange;
}

bool isFollowedRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

APIError mapErrorStatus(long status, const QByteArray &body)
{
    const QString text = NetworkLogger::utf8Text(body).value_or(QString());
    switch (status) {
    case 401:
        return APIError::unauthorized();
    case 403:
        return APIError::forbidden(text);
    case 404:
        return APIError::notFound();
    case 400:
        return APIError::badRequest(text);
    default:
        return APIError::server(static_cast<int>(status));
    }
}

} // namespace

APIClient::APIClient(QUrl baseURL, std::shared_ptr<AuthTokenProvider> tokenProvider, bool enableLogging, Limits limits)
    : m_baseURL(std::move(baseURL))
    , m_tokenProvider(std::move(tokenProvider))
    , m_logger(enableLogging, limits.log)
    , m_limits(limits)
{
    initialiseCurl();
}

APIResult<void> APIClient::delete_(const QString &path) const
{
    return discard(send(QStringLiteral("DELETE"), path, {}, {}));
}

APIResult<QByteArray> APIClient::send(const QString &method, const QString &path, const QList<QueryItem> &query,
                                      const BodyEncoder &body) const
{
    // Address.
    const QByteArray address = requestAddress(m_baseURL, path, query);
    if (address.isEmpty())
        return APIError::badRequest(APIErrorText::invalidURL);
    const QString label = method + QLatin1Char(' ') + QString::fromUtf8(address);

    // Token, fetched anew for every call and bounded in time.
    std::optional<QString> token;
    bool timedOut = false;
    if (m_tokenProvider) {
        const auto provider = m_tokenProvider;
        const double seconds = std::chrono::duration<double>(m_limits.tokenTimeLimit).count();
        try {
            auto outcome = withTimeout(seconds, [provider](std::stop_token stop) { return provider->currentIDToken(stop); });
            if (std::holds_alternative<TimeoutError>(outcome))
                timedOut = true;
            else if (auto *value = std::get_if<std::optional<QString>>(&outcome))
                token = std::move(*value);
        } catch (...) {
            // A provider that throws has failed like any other.
            token.reset();
        }
    }
    if (timedOut) {
        // The body is not set yet, so the entry shows none.
        m_logger.log(label, std::nullopt, QStringLiteral("auth timeout"));
        return APIError::transport(APIErrorText::authTimeout);
    }
    if (!token || !isSendableToken(*token))
        return APIError::unauthorized();
    const QByteArray authorization = "Authorization: Bearer " + token->toUtf8();

    // Body, encoded only once the token is there.
    std::optional<QByteArray> requestBody;
    if (body) {
        std::optional<std::string> encoded;
        try {
            encoded = body();
        } catch (...) {
            encoded.reset();
        }
        if (!encoded)
            return APIError::badRequest(APIErrorText::encodingFailed);
        requestBody = QByteArray::fromStdString(*encoded);
    }

    // Transfer, following redirects only within the base address's origin so
    // that the token never goes elsewhere.
    const QByteArray methodBytes = method.toLatin1();
    QByteArray hopAddress = address;
    QByteArray hopMethod = methodBytes;
    std::optional<QByteArray> hopBody = requestBody;
    const Origin origin = originOf(QUrl::fromEncoded(address));
    const auto deadline = std::chrono::steady_clock::now() + m_limits.deadline;
    Exchange exchange;
    for (int hop = 0;; ++hop) {
        const auto timeLeft = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        exchange = perform(hopAddress, hopMethod, hopBody, authorization, m_limits, timeLeft);
        if (!exchange.transferred || exchange.tooLarge || !isFollowedRedirect(exchange.status) || exchange.redirect.isEmpty())
            break;
        const QUrl target = QUrl::fromEncoded(exchange.redirect);
        if (!target.isValid() || !(originOf(target) == origin))
            break;
        if (hop == maxRedirects) {
            exchange.transferred = false;
            exchange.failure = QString::fromUtf8(curl_easy_strerror(CURLE_TOO_MANY_REDIRECTS));
            break;
        }
        // As browsers do: 303 turns into a GET, and so do 301 and 302 after a POST.
        if (exchange.status == 303 || ((exchange.status == 301 || exchange.status == 302) && hopMethod == "POST")) {
            if (hopMethod != "HEAD")
                hopMethod = "GET";
            hopBody.reset();
        }
        hopAddress = exchange.redirect;
    }

    if (!exchange.transferred) {
        m_logger.log(label, requestBody, QStringLiteral("transport error: ") + exchange.failure);
        return APIError::transport(exchange.failure);
    }
    if (exchange.status == 0) {
        m_logger.log(label, requestBody, QStringLiteral("invalid response"));
        return APIError::transport(APIErrorText::invalidResponse);
    }

    // Logged before the status is judged, so failures show like successes.
    const QString status = QString::number(exchange.status) + QLatin1Char(' ');
    if (exchange.tooLarge) {
        m_logger.log(label, requestBody,
                     status + m_logger.bodyText(exchange.body)
                         + QStringLiteral(" [reply larger than %1 bytes: not read further]").arg(exchange.maxBodyBytes));
        return APIError::decoding(APIErrorText::responseTooLarge);
    }
    m_logger.log(label, requestBody, status + m_logger.bodyText(exchange.body));

    if (exchange.status >= 200 && exchange.status <= 299)
        return exchange.body;
    return mapErrorStatus(exchange.status, exchange.body);
}

} // namespace tollis::networking
