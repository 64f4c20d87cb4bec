#pragma once

// The OpenID Connect server of the sign-in tests (the npm package
// oauth2-mock-server, run by node on 127.0.0.1) and a test browser that
// plays the user's part of the interactive sign-in. The including test
// defines TOLLIS_OAUTH_SERVER_DIR, the build folder the server is set up in.

#include <TestEnvironment.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tollis::login::test {

inline const QString serverDir = QStringLiteral(TOLLIS_OAUTH_SERVER_DIR);

// Why the server cannot run here, or nothing when it can.
inline std::optional<QString> nodeMissing()
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        return QStringLiteral("Node.js is not installed; the sign-in tests need node >= 20.19 for oauth2-mock-server 8");
    QProcess version;
    version.start(node, {QStringLiteral("--version")});
    if (!version.waitForFinished(30000))
        return QStringLiteral("node --version did not answer");
    const QString text = QString::fromLatin1(version.readAllStandardOutput()).trimmed();
    const auto match = QRegularExpression(QStringLiteral("^v(\\d+)\\.(\\d+)")).match(text);
    const int major = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int minor = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (major < 20 || (major == 20 && minor < 19))
        return QStringLiteral("Node.js %1 is too old; oauth2-mock-server 8 needs node >= 20.19").arg(text);
    if (QStandardPaths::findExecutable(QStringLiteral("npm")).isEmpty())
        return QStringLiteral("npm is not installed; it is needed to install oauth2-mock-server");
    return std::nullopt;
}

// Installs the server's packages into the build folder once (npm ci from the
// lock file), under a lock so that parallel tests install them once.
inline bool ensureInstalled(QString &problem)
{
    QLockFile lock(serverDir + QStringLiteral("/.install.lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(10 * 60 * 1000)) {
        problem = QStringLiteral("could not lock the server folder");
        return false;
    }
    if (QFile::exists(serverDir + QStringLiteral("/node_modules/oauth2-mock-server/package.json")))
        return true;
    QProcess npm;
    npm.setWorkingDirectory(serverDir);
    npm.setProcessChannelMode(QProcess::MergedChannels);
    npm.start(QStandardPaths::findExecutable(QStringLiteral("npm")),
              {QStringLiteral("ci"), QStringLiteral("--no-audit"), QStringLiteral("--no-fund")});
    if (!npm.waitForFinished(10 * 60 * 1000) || npm.exitStatus() != QProcess::NormalExit || npm.exitCode() != 0) {
        problem = QStringLiteral("npm ci failed: ") + QString::fromUtf8(npm.readAll());
        return false;
    }
    return true;
}

// The OpenID Connect server as a child process on 127.0.0.1.
class OAuthServer
{
public:
    ~OAuthServer()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel(); // the server stops when its input ends
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool start()
    {
        m_process.setWorkingDirectory(serverDir);
        m_process.start(QStandardPaths::findExecutable(QStringLiteral("node")),
                        {QStringLiteral("server.mjs"), QStringLiteral("0")});
        const bool ready = tollis::test::waitUntil([this] { return lineMatching(QStringLiteral("^ready (\\d+)$")).has_value(); }, 30000);
        if (!ready)
            return false;
        m_port = lineMatching(QStringLiteral("^ready (\\d+)$"))->toInt();
        return true;
    }

    [[nodiscard]] QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }

    // Sends a command and waits for its acknowledgement (a new one, when
    // the same command was sent before).
    bool command(const QString &line)
    {
        const QString ack = QStringLiteral("ok ") + line.section(QLatin1Char(' '), 0, 0);
        const qsizetype before = lines().count(ack);
        m_process.write((line + QLatin1Char('\n')).toUtf8());
        return tollis::test::waitUntil([&] { return lines().count(ack) > before; }, 10000);
    }

    // The grants of the token requests so far, with whether a verifier came:
    // "authorization_code verifier=yes", ...
    [[nodiscard]] QStringList tokenRequests()
    {
        EXPECT_TRUE(command(QStringLiteral("sync")));
        QStringList requests;
        for (const QString &line : lines()) {
            if (line.startsWith(QLatin1String("token ")))
                requests << line.mid(6).section(QLatin1Char(' '), 0, 1);
        }
        return requests;
    }

    // The grants of the token requests so far, with whether a client secret
    // came: "authorization_code secret=yes", ...
    [[nodiscard]] QStringList tokenRequestSecrets()
    {
        EXPECT_TRUE(command(QStringLiteral("sync")));
        QStringList requests;
        for (const QString &line : lines()) {
            if (line.startsWith(QLatin1String("token ")))
                requests << line.section(QLatin1Char(' '), 1, 1) + QLatin1Char(' ') + line.section(QLatin1Char(' '), -1);
        }
        return requests;
    }

    // Everything the server printed so far.
    [[nodiscard]] QString output()
    {
        lines();
        return m_output;
    }

    [[nodiscard]] int port() const { return m_port; }

private:
    QStringList lines()
    {
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    std::optional<QString> lineMatching(const QString &pattern)
    {
        const QRegularExpression re(pattern);
        for (const QString &line : lines()) {
            const auto match = re.match(line);
            if (match.hasMatch())
                return match.captured(1);
        }
        return std::nullopt;
    }

    QProcess m_process;
    QString m_output;
    int m_port = 0;
};

// The target of a request: its path and query, as a client sends it.
inline std::string requestTarget(const QUrl &url)
{
    return url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::FullyEncoded).toStdString();
}

// The genuine redirect with its query changed.
inline std::function<QUrl(const QUrl &)> withQuery(std::function<void(QUrlQuery &)> change)
{
    return [change = std::move(change)](const QUrl &genuine) {
        QUrl url = genuine;
        QUrlQuery query(url);
        change(query);
        url.setQuery(query);
        return url;
    };
}

// The browser: fetches the authorization page, follows its redirect to the
// loopback listener (after `tamper`, when set) or hands it to `handOver`.
// Other programs on the machine may reach the listener first.
struct Browser
{
    std::function<void(QUrlQuery &)> tamper;
    std::function<bool(const QUrl &)> handOver;
    // Requests sent to the listener before the redirect, each made from the
    // genuine redirect; the status and page each got.
    std::vector<std::function<QUrl(const QUrl &)>> strays;
    std::vector<std::pair<int, std::string>> strayAnswers;
    // Connections opened to the listener and held idle during the redirect.
    int idleConnections = 0;
    int idleConnected = 0;
    // Whether the browser follows the redirect at all.
    bool followsRedirect = true;

    std::mutex mutex;
    QUrl authorization;
    QUrl redirect;
    std::string page;

    bool open(const QUrl &url)
    {
        httplib::Client server(url.host().toStdString(), url.port());
        const auto answer = server.Get(requestTarget(url));
        if (!answer || answer->status != 302)
            return false;
        QUrl target(QString::fromStdString(answer->get_header_value("Location")));
        if (tamper) {
            QUrlQuery query(target);
            tamper(query);
            target.setQuery(query);
        }
        {
            std::lock_guard lock(mutex);
            authorization = url;
            redirect = target;
        }
        httplib::Client listener(target.host().toStdString(), target.port());
        for (const auto &stray : strays) {
            const auto strayAnswer = listener.Get(requestTarget(stray(target)));
            std::lock_guard lock(mutex);
            strayAnswers.emplace_back(strayAnswer ? strayAnswer->status : -1, strayAnswer ? strayAnswer->body : std::string());
        }
        std::vector<int> idle;
        const auto closeIdle = qScopeGuard([&idle] {
            for (const int fd : idle)
                ::close(fd);
        });
        for (int i = 0; i < idleConnections; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(quint16(target.port()));
            if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
                ++idleConnected;
            if (fd >= 0)
                idle.push_back(fd);
        }
        if (!followsRedirect)
            return true;
        if (handOver)
            return handOver(target);
        const auto landed = listener.Get(requestTarget(target));
        if (!landed)
            return false;
        std::lock_guard lock(mutex);
        page = landed->body;
        return true;
    }
};

} // namespace tollis::login::test
