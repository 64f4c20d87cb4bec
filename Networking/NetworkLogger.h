#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tollis::networking {

// The build's request-log switch (CMake option TOLLIS_NETWORK_LOGGING, on by
// default); what the screens pass as `enableLogging` when they build a client.
#ifdef TOLLIS_NETWORK_LOGGING_ENABLED
inline constexpr bool isNetworkLoggingEnabled = TOLLIS_NETWORK_LOGGING_ENABLED;
#else
inline constexpr bool isNetworkLoggingEnabled = true;
#endif

// The request log: one four-line entry per request that reached the
// transfer (or was given up for want of a token), printed to standard output
// and appended to "Logs/network.log" in the application-support folder.
// Entries of concurrent requests never interleave. Headers never reach the
// log, so neither does the token. The file is readable by its owner only.
class NetworkLogger
{
public:
    // Creates the log folder even when logging is off.
    explicit NetworkLogger(bool isEnabled);

    // `requestBody` is the request's body, absent when it has none; a body
    // that is not UTF-8 is logged as "-", like a missing one. `response` is
    // the response text the client composed. Never fails; does nothing when
    // logging is off.
    void log(const QString &endpoint, const std::optional<QByteArray> &requestBody, const QString &response) const;

    [[nodiscard]] bool isEnabled() const { return m_isEnabled; }

    // "<application support>/Logs/network.log".
    [[nodiscard]] static QString logFilePath();

    // The bytes as UTF-8 text, or nothing when they are not valid UTF-8.
    [[nodiscard]] static std::optional<QString> utf8Text(const QByteArray &bytes);

private:
    bool m_isEnabled = false;
    // Empty when there is no application-support folder.
    QString m_logFilePath;
};

} // namespace tollis::networking
