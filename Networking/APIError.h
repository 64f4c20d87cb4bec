#pragma once

#include <QString>

namespace tollis::networking {

// The closed set of ways a backend call can fail. Every failed call of the
// API client yields exactly one of these.
class APIError
{
public:
    enum class Kind { forbidden, badRequest, server, transport, decoding, unauthorized, notFound };

    [[nodiscard]] static APIError forbidden(const QString &body) { return {Kind::forbidden, body, 0}; }
    [[nodiscard]] static APIError badRequest(const QString &body) { return {Kind::badRequest, body, 0}; }
    [[nodiscard]] static APIError server(int status) { return {Kind::server, {}, status}; }
    [[nodiscard]] static APIError transport(const QString &description) { return {Kind::transport, description, 0}; }
    [[nodiscard]] static APIError decoding(const QString &description) { return {Kind::decoding, description, 0}; }
    [[nodiscard]] static APIError unauthorized() { return {Kind::unauthorized, {}, 0}; }
    [[nodiscard]] static APIError notFound() { return {Kind::notFound, {}, 0}; }

    [[nodiscard]] Kind kind() const { return m_kind; }
    // The payload text of forbidden, badRequest, transport and decoding.
    [[nodiscard]] const QString &text() const { return m_text; }
    // The status code of server.
    [[nodiscard]] int status() const { return m_status; }

    friend bool operator==(const APIError &, const APIError &) = default;

private:
    APIError(Kind kind, QString text, int status)
        : m_kind(kind)
        , m_text(std::move(text))
        , m_status(status)
    {
    }

    Kind m_kind = Kind::transport;
    QString m_text;
    int m_status = 0;
};

// Spanish texts the client itself produces.
namespace APIErrorText {
inline const QString invalidURL = QStringLiteral("URL inválida");
inline const QString encodingFailed = QStringLiteral("no se pudo codificar la solicitud");
inline const QString authTimeout = QStringLiteral("tiempo de espera agotado al autenticar");
inline const QString invalidResponse = QStringLiteral("respuesta inválida");
inline const QString responseTooLarge = QStringLiteral("respuesta demasiado grande");
} // namespace APIErrorText

// Turns an APIError into the text the user reads; the caller names what was
// not found, since only it knows.
class APIErrorMessageEnum
{
public:
    APIErrorMessageEnum() = delete;
    [[nodiscard]] static QString describe(const APIError &error, const QString &notFoundMessage);
};

} // namespace tollis::networking
