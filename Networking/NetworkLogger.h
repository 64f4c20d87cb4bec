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

// How much the request log keeps, so that neither one reply nor a long
// run makes it grow without bound.
struct NetworkLogLimits
{
    // Of each body an entry keeps this many bytes at most; a longer one is
    // cut there and marked as cut.
    qsizetype entryBodyBytes = 64 * 1024;
    // An entry that would take "network.log" past this size first renames it
    // to "network.log.1" (replacing the one before), and a new file begins.
    qint64 fileBytes = 4 * 1024 * 1024;
};

// The request log: one four-line entry per request that reached the
// transfer (or was given up for want of a token), printed to standard output
// and appended to "Logs/network.log" in the application-support folder.
// Entries of concurrent requests never interleave. Headers never reach the
// log, so neither does the token. The file is readable by its owner only.
class NetworkLogger
{
public:
    // Creates the log folder even when logging is off.
    explicit NetworkLogger(bool isEnabled, NetworkLogLimits limits = {});

    // `requestBody` is the request's body, absent when it has none; a body
    // that is not UTF-8 is logged as "-", like a missing one. `response` is
    // the response text the client composed (a body in it through bodyText). Never fails; does nothing when
    // logging is off.
    void log(const QString &endpoint, const std::optional<QByteArray> &requestBody, const QString &response) const;

    [[nodiscard]] bool isEnabled() const { return m_isEnabled; }

    // A body as an entry shows it: its UTF-8 text, or "-" when it is not
    // UTF-8; past the entry's limit it is cut at a character boundary and
    // ends in a mark that gives its whole size.
    [[nodiscard]] QString bodyText(const QByteArray &body) const;

    // "<application support>/Logs/network.log".
    [[nodiscard]] static QString logFilePath();
    // The one earlier file kept after a rotation: "network.log.1".
    [[nodiscard]] static QString previousLogFilePath();

    // The bytes as UTF-8 text, or nothing when they are not valid UTF-8.
    [[nodiscard]] static std::optional<QString> utf8Text(const QByteArray &bytes);

private:
    bool m_isEnabled = false;
    NetworkLogLimits m_limits;
    // Empty when there is no application-support folder.
    QString m_logFilePath;
};

} // namespace tollis::networking
