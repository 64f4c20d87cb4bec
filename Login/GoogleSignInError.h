#pragma once

#include <QString>

#include <utility>
#include <variant>

namespace tollis::login {

// What the sign-in wrapper itself reports, beside the client's own errors.
enum class GoogleSignInRepositoryError {
    missingProfile,
    notSignedIn,
};

// A failure of the sign-in client (the OAuth flow, the token endpoint, the
// kept refresh token). `description` is worded for the user and never holds
// a token, an authorization code or a verifier.
struct GoogleSignInClientError
{
    enum class Code {
        notConfigured,
        browserUnavailable,
        timedOut,
        cancelled,
        authorizationDenied,
        stateMismatch,
        missingAuthorizationCode,
        tokenRequestFailed,
        signInExpired,
        missingIDToken,
        invalidIDToken,
    };

    Code code = Code::tokenRequestFailed;
    QString description;

    friend bool operator==(const GoogleSignInClientError &, const GoogleSignInClientError &) = default;
};

using GoogleSignInFailure = std::variant<GoogleSignInRepositoryError, GoogleSignInClientError>;

// The text a failure shows where a description is needed.
[[nodiscard]] QString describe(GoogleSignInRepositoryError error);
[[nodiscard]] QString describe(const GoogleSignInFailure &failure);

// Either a value or the failure of a sign-in operation.
template<typename T>
class GoogleSignInResult
{
public:
    GoogleSignInResult(T value)
        : m_state(std::move(value))
    {
    }
    GoogleSignInResult(GoogleSignInFailure failure)
        : m_state(std::move(failure))
    {
    }
    GoogleSignInResult(GoogleSignInRepositoryError error)
        : m_state(GoogleSignInFailure(error))
    {
    }
    GoogleSignInResult(GoogleSignInClientError error)
        : m_state(GoogleSignInFailure(std::move(error)))
    {
    }

    [[nodiscard]] bool ok() const { return std::holds_alternative<T>(m_state); }
    [[nodiscard]] const T &value() const & { return std::get<T>(m_state); }
    [[nodiscard]] T &&value() && { return std::get<T>(std::move(m_state)); }
    [[nodiscard]] const GoogleSignInFailure &error() const { return std::get<GoogleSignInFailure>(m_state); }

private:
    std::variant<T, GoogleSignInFailure> m_state;
};

} // namespace tollis::login
