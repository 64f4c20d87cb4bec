/*
 * Builds and opens the help mail. url() checks the address against a plain pattern, appends the
 * greeting, the message and a line break as a percent-encoded body, and parses the whole URL in
 * strict mode. open() logs and returns false for a rejected address, and openMailto() passes only
 * valid mailto URLs to LinkOpener.
 */
#include "SupportMail.h"

#include "AppLog.h"
#include "LinkOpener.h"

#include <QRegularExpression>

namespace tollis::app {

QByteArray SupportMail::encodedBody(const QString &message)
{
    // Unreserved characters are never encoded; these are the query's other
    // allowed characters, less "&" and "+", which a mail program would read
    // as a field separator and a space.
    static const QByteArray alsoAllowed = QByteArrayLiteral("!$'()*,;=:@/?");
    // For the message "a b&c" the body ends in "a%20b%26c%0A": the space, the ampersand and the
    // trailing line break are all encoded.
    return (greeting + message + QLatin1Char('\n')).toUtf8().toPercentEncoding(alsoAllowed);
}

bool SupportMail::isPlainAddress(const QString &address)
{
    static const QRegularExpression plain(
        QStringLiteral("^[A-Za-z0-9._+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*$"));
    return plain.match(address).hasMatch();
}

std::optional<QUrl> SupportMail::url(const QString &address, const QString &message)
{
    if (!isPlainAddress(address))
        return std::nullopt;
    // toLatin1 loses nothing here, since the pattern admits only ASCII characters.
    const QByteArray encoded = QByteArrayLiteral("mailto:") + address.toLatin1() + QByteArrayLiteral("?body=") + encodedBody(message);
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

bool SupportMail::openMailto(const QUrl &url)
{
    if (!url.isValid() || url.scheme() != QLatin1String("mailto"))
        return false;
    return LinkOpener::open(url);
}

bool SupportMail::open(const QString &address, const QString &message)
{
    const std::optional<QUrl> mail = url(address, message);
    if (!mail) {
        qCWarning(lcApp) << "the support address is not a plain e-mail address; no help mail is opened";
        return false;
    }
    return openMailto(*mail);
}

} // namespace tollis::app
