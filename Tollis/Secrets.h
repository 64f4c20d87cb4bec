#pragma once

#include <QString>

namespace tollis::app {

// The application's build settings. Their values come from the CMake
// settings TOLLIS_GOOGLE_CLIENT_ID, TOLLIS_API_BASE_URL and
// TOLLIS_NETWORK_LOGGING and never change while the process runs.
class Secrets
{
public:
    Secrets() = delete;

    // The Google OAuth client identifier; empty switches every Google
    // feature off (no sign-in client, no restore, opened URLs dropped).
    [[nodiscard]] static QString googleSignInClientId();

    // The backend's base address. Readers parse it themselves and go on
    // without a backend client when it does not parse.
    [[nodiscard]] static QString apiBaseURL();

    // The request-log switch, also the switch of FailureLogger.
    [[nodiscard]] static bool isNetworkLoggingEnabled();
};

} // namespace tollis::app
