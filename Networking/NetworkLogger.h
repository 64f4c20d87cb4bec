#pragma once

#include <QString>

namespace tollis::networking {

// The request log: one four-line entry per request that reached the
// transfer (or was given up for want of a token), printed and appended to
// "Tollis/Logs/network.log" in the user's data folder. Entries of
// concurrent requests never interleave. Headers never reach the log.
class NetworkLogger
{
public:
    // Creates the log folder even when logging is off.
    explicit NetworkLogger(bool isEnabled);

    // `request` is the request body ("-" when it has none).
    void log(const QString &endpoint, const QString &requestBody, const QString &response) const;

    [[nodiscard]] bool isEnabled() const { return m_isEnabled; }

    // "<application support>/Logs/network.log".
    [[nodiscard]] static QString logFilePath();

private:
    bool m_isEnabled = false;
};

} // namespace tollis::networking
