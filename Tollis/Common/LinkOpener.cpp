/*
 * Opens a link only after LinkDetector accepts it, cuts a mail link's query down to its message
 * fields, then hands it to a replaceable opener or, when none is set, to QDesktopServices. The
 * opener sits in a mutex-guarded global. Override swaps its own opener in when built and puts the
 * previous one back when destroyed, so nested guards restore in reverse order.
 */
#include "LinkOpener.h"

#include "RichText/LinkDetector.h"

#include <QDesktopServices>
#include <QLoggingCategory>

#include <mutex>

namespace tollis::app {

namespace {

Q_LOGGING_CATEGORY(lcLinks, "tollis.links")

std::mutex openerMutex;
LinkOpener::Opener currentOpener;

// Swaps under the lock and returns the opener that was in place, which an Override keeps so it can
// put it back.
LinkOpener::Opener exchangeOpener(LinkOpener::Opener opener)
{
    std::lock_guard lock(openerMutex);
    std::swap(currentOpener, opener);
    return opener;
}

// A mail link keeps only the fields that fill in a message the user still
// reads before sending: other header fields ("attach", "from", …) can make
// a mail program attach a local file or send as someone else.
QUrl withMessageFieldsOnly(const QUrl &url)
{
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0 || !url.hasQuery())
        return url;
    static const QStringList allowed = {QStringLiteral("to"), QStringLiteral("cc"), QStringLiteral("bcc"),
                                        QStringLiteral("subject"), QStringLiteral("body")};
    QStringList kept;
    const QString query = url.query(QUrl::FullyEncoded);
    for (const QString &field : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // The name is percent-decoded before the comparison, so an encoded name matches its plain
        // form, while the kept field stays exactly as it was encoded.
        const QString name = QUrl::fromPercentEncoding(field.section(QLatin1Char('='), 0, 0).toLatin1());
        if (allowed.contains(name, Qt::CaseInsensitive))
            kept.append(field);
        else
            qCInfo(lcLinks) << "leaving out a mail link's field" << name.left(40);
    }
    QUrl filtered = url;
    // When no field is left the query is cleared, not left as an empty one.
    if (kept.isEmpty())
        filtered.setQuery(QString());
    else
        filtered.setQuery(kept.join(QLatin1Char('&')), QUrl::StrictMode);
    return filtered;
}

} // namespace

LinkOpener::LinkOpener(QObject *parent)
    : QObject(parent)
{
}

bool LinkOpener::isAllowed(const QUrl &url)
{
    return platform::LinkDetector::isOpenable(url);
}

bool LinkOpener::open(const QUrl &url)
{
    if (!isAllowed(url)) {
        qCInfo(lcLinks) << "not opening a link of scheme" << url.scheme();
        return false;
    }
    const QUrl target = withMessageFieldsOnly(url);
    Opener opener;
    {
        std::lock_guard lock(openerMutex);
        // A copy is taken under the lock and called after the lock is released, so the opener runs
        // without holding it.
        opener = currentOpener;
    }
    return opener ? opener(target) : QDesktopServices::openUrl(target);
}

LinkOpener::Override::Override(Opener opener)
    : m_previous(exchangeOpener(std::move(opener)))
{
}

LinkOpener::Override::~Override()
{
    exchangeOpener(std::move(m_previous));
}

} // namespace tollis::app
