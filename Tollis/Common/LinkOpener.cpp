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

LinkOpener::Opener exchangeOpener(LinkOpener::Opener opener)
{
    std::lock_guard lock(openerMutex);
    std::swap(currentOpener, opener);
    return opener;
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
    Opener opener;
    {
        std::lock_guard lock(openerMutex);
        opener = currentOpener;
    }
    return opener ? opener(url) : QDesktopServices::openUrl(url);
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
