/*
 * Posts form data to an OAuth token endpoint with libcurl and reads the JSON answer. post builds
 * the form body and runs one blocking request. It records either the HTTP status and body or a
 * transport error. TokenReply::parse then picks out the string members the client reads.
 * isAllowedEndpoint decides which addresses may be used.
 */
#include "TokenEndpoint.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <mutex>

namespace tollis::login {

namespace {

size_t appendBody(char *data, size_t size, size_t count, void *userData)
{
    // Returning the full size tells curl every byte was taken; any other count makes curl abort
    // the transfer.
    static_cast<QByteArray *>(userData)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

std::optional<QString> stringMember(const nlohmann::json &object, const char *key)
{
    const auto it = object.find(key);
    // A member of another type, such as a number, counts as absent.
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

QByteArray formBody(const QList<QPair<QString, QString>> &form)
{
    QByteArray body;
    for (const auto &[name, value] : form) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

} // namespace

bool isAllowedEndpoint(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    static const QRegularExpression loopbackV4(QStringLiteral("^127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    const QString host = url.host();
    return host == QLatin1String("localhost") || host == QLatin1String("::1") || loopbackV4.match(host).hasMatch();
}

TokenEndpointExchange TokenEndpointExchange::post(const QUrl &endpoint, const QList<QPair<QString, QString>> &form)
{
    static std::once_flag curlReady;
    // curl_global_init runs once per process, and call_once keeps concurrent first calls from both
    // running it.
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    TokenEndpointExchange exchange;
    CURL *curl = curl_easy_init();
    if (!curl) {
        exchange.transportError = QStringLiteral("could not start the request");
        return exchange;
    }
    const QByteArray url = endpoint.toEncoded();
    const QByteArray body = formBody(form);
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist *headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
    headers = curl_slist_append(headers, "Accept: application/json");

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // curl reads the body from this buffer during perform rather than copying it, so body must
    // live until then; the explicit size means no terminating zero is needed.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange.body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);
    // Any HTTP status, 4xx and 5xx included, counts as answered; callers tell success from the
    // status and body.
    if (code == CURLE_OK) {
        exchange.answered = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &exchange.status);
    } else {
        // The error buffer's detailed text is used when curl filled it, and otherwise the code's
        // generic text; any partial body bytes are dropped.
        exchange.transportError = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
        exchange.body.clear();
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return exchange;
}

std::optional<TokenReply> TokenReply::parse(const QByteArray &body)
{
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(body.constBegin(), body.constEnd());
    } catch (const nlohmann::json::exception &) {
        return std::nullopt;
    }
    // JSON that is not an object, such as [] or null, gives nothing, while {} gives a reply with
    // every member empty.
    if (!json.is_object())
        return std::nullopt;
    TokenReply reply;
    reply.idToken = stringMember(json, "id_token");
    reply.accessToken = stringMember(json, "access_token");
    reply.refreshToken = stringMember(json, "refresh_token");
    reply.error = stringMember(json, "error");
    reply.errorDescription = stringMember(json, "error_description");
    return reply;
}

} // namespace tollis::login
