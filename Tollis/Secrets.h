#pragma once

#include <GoogleSignInConfiguration.h>

#include <QString>

namespace tollis::app {

// The application's build settings. Their values come from the CMake
// settings TOLLIS_GOOGLE_CLIENT_ID, TOLLIS_GOOGLE_CLIENT_SECRET,
// TOLLIS_API_BASE_URL, TOLLIS_SUPPORT_EMAIL and TOLLIS_NETWORK_LOGGING and
// never change while the process runs.
class Secrets
{
public:
    Secrets() = delete;

    // The Google OAuth client identifier; empty switches every Google
    // feature off (no sign-in client, no restore, opened URLs dropped).
    [[nodiscard]] static QString googleSignInClientId();

    // The client's secret, for OAuth clients that are given one; empty
    // otherwise. It goes to the token endpoint and nowhere else.
    [[nodiscard]] static QString googleSignInClientSecret();

    // The one sign-in configuration of the process: Google's endpoints with
    // the client identifier and secret above. Start-up, opened URLs and the
    // profile chip all configure the sign-in client with it.
    [[nodiscard]] static login::GoogleSignInConfiguration googleSignInConfiguration();

    // The backend's base address. Readers parse it themselves and go on
    // without a backend client when it does not parse.
    [[nodiscard]] static QString apiBaseURL();

    // Where the help mail goes when the help message cannot be sent. Readers
    // accept only a plain address.
    [[nodiscard]] static QString supportEmail();

    // The request-log switch, also the switch of FailureLogger.
    [[nodiscard]] static bool isNetworkLoggingEnabled();
};

} // namespace tollis::app
