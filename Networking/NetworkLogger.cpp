#include "NetworkLogger.h"

#include "Paths/Paths.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QStringDecoder>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace tollis::networking {

namespace {

// One formatter for every logger of the process, made on first use: local
// wall-clock time under the user's locale, no zone mark.
class EntryDateFormatter
{
public:
    [[nodiscard]] QString now() const { return m_locale.toString(QDateTime::currentDateTime(), m_pattern); }

private:
    QLocale m_locale = QLocale::system();
    QString m_pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
};

const EntryDateFormatter &dateFormatter()
{
    static const EntryDateFormatter formatter;
    return formatter;
}

// Orders the printing and appending of entries, so that each reaches the
// console and the file whole whatever other requests log at the same moment.
std::mutex &entryMutex()
{
    static std::mutex mutex;
    return mutex;
}

QString logsDirectory()
{
    // No data home at all: there is no application-support folder.
    if (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).isEmpty())
        return {};
    return platform::Paths::applicationSupportDirectory() + QStringLiteral("/Logs");
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Appends one entry. The file is opened and closed per entry; a new file is
// readable and writable by its owner only, since entries hold personal data.
// Any failure loses the entry from the file, silently.
void append(const QString &path, const QByteArray &entry)
{
    if (path.isEmpty())
        return;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    writeAll(fd, entry);
    ::close(fd);
}

} // namespace

NetworkLogger::NetworkLogger(bool isEnabled)
    : m_isEnabled(isEnabled)
{
    const QString folder = logsDirectory();
    if (folder.isEmpty())
        return;
    // A folder that cannot be made only costs the file; entries still print.
    platform::Paths::ensureDirectory(folder);
    m_logFilePath = folder + QStringLiteral("/network.log");
}

QString NetworkLogger::logFilePath()
{
    const QString folder = logsDirectory();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/network.log");
}

std::optional<QString> NetworkLogger::utf8Text(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

void NetworkLogger::log(const QString &endpoint, const std::optional<QByteArray> &requestBody, const QString &response) const
{
    if (!m_isEnabled)
        return;
    std::optional<QString> body;
    if (requestBody)
        body = utf8Text(*requestBody);

    const QString text = QLatin1Char('[') + dateFormatter().now() + QStringLiteral("]\n")
        + QStringLiteral("endpoint: ") + endpoint + QLatin1Char('\n')
        + QStringLiteral("request: ") + body.value_or(QStringLiteral("-")) + QLatin1Char('\n')
        + QStringLiteral("response: ") + response + QLatin1Char('\n');
    const QByteArray entry = text.toUtf8();
    // The console shows an empty line after each entry.
    const QByteArray printed = entry + '\n';

    std::lock_guard lock(entryMutex());
    std::fwrite(printed.constData(), 1, static_cast<size_t>(printed.size()), stdout);
    std::fflush(stdout);
    append(m_logFilePath, entry);
}

} // namespace tollis::networking
