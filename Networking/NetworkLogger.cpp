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
#include <sys/stat.h>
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

int openForAppending(const QByteArray &path)
{
    return ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
}

// Appends one entry. The file is opened and closed per entry; a new file is
// readable and writable by its owner only, since entries hold personal data.
// When the entry would take the file past its limit, the file becomes the
// previous one first (unless another process has just done so). Any failure
// loses the entry from the file, silently.
void append(const QString &path, const QByteArray &entry, qint64 fileLimit)
{
    if (path.isEmpty())
        return;
    const QByteArray name = QFile::encodeName(path);
    int fd = openForAppending(name);
    if (fd < 0)
        return;
    struct stat opened{};
    struct stat current{};
    if (::fstat(fd, &opened) == 0 && opened.st_size > 0 && opened.st_size + entry.size() > fileLimit
        && ::stat(name.constData(), &current) == 0 && current.st_ino == opened.st_ino && current.st_dev == opened.st_dev) {
        ::close(fd);
        ::rename(name.constData(), QFile::encodeName(path + QStringLiteral(".1")).constData());
        fd = openForAppending(name);
        if (fd < 0)
            return;
    }
    writeAll(fd, entry);
    ::close(fd);
}

} // namespace

NetworkLogger::NetworkLogger(bool isEnabled, NetworkLogLimits limits)
    : m_isEnabled(isEnabled)
    , m_limits(limits)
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

QString NetworkLogger::previousLogFilePath()
{
    const QString current = logFilePath();
    return current.isEmpty() ? QString() : current + QStringLiteral(".1");
}

QString NetworkLogger::bodyText(const QByteArray &body) const
{
    const qsizetype limit = qMax<qsizetype>(0, m_limits.entryBodyBytes);
    if (body.size() <= limit)
        return utf8Text(body).value_or(QStringLiteral("-"));
    // Cut before the character that the limit would split.
    qsizetype kept = limit;
    while (kept > 0 && (static_cast<unsigned char>(body.at(kept)) & 0xC0) == 0x80)
        --kept;
    const auto text = utf8Text(body.first(kept));
    if (!text)
        return QStringLiteral("-");
    return *text + QStringLiteral(" [cut: %1 of %2 bytes logged]").arg(kept).arg(body.size());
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
    const QString body = requestBody ? bodyText(*requestBody) : QStringLiteral("-");
    const QString text = QLatin1Char('[') + dateFormatter().now() + QStringLiteral("]\n")
        + QStringLiteral("endpoint: ") + endpoint + QLatin1Char('\n')
        + QStringLiteral("request: ") + body + QLatin1Char('\n')
        + QStringLiteral("response: ") + response + QLatin1Char('\n');
    const QByteArray entry = text.toUtf8();
    // The console shows an empty line after each entry.
    const QByteArray printed = entry + '\n';

    std::lock_guard lock(entryMutex());
    std::fwrite(printed.constData(), 1, static_cast<size_t>(printed.size()), stdout);
    std::fflush(stdout);
    append(m_logFilePath, entry, m_limits.fileBytes);
}

} // namespace tollis::networking
