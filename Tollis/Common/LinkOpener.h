#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace tollis::app {

// The one way the application opens a link for the user: meeting links,
// links in descriptions, help and mail. Only web pages (http, https) and
// mail (mailto) are handed to the desktop; any other address (a local file,
// a script, a share) is refused and opens nothing. A mail link keeps only
// the fields to, cc, bcc, subject and body. Main thread.
class LinkOpener : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using Opener = std::function<bool(const QUrl &)>;

    explicit LinkOpener(QObject *parent = nullptr);

    [[nodiscard]] static bool isAllowed(const QUrl &url);

    // Opens an allowed `url` with the desktop's handler; false when it is
    // refused or the desktop could not open it.
    static bool open(const QUrl &url);

    Q_INVOKABLE bool openLink(const QUrl &url) const { return open(url); }

    // Replaces the desktop's handler for as long as the guard lives (only
    // allowed addresses reach it); guards nest. Tests only.
    class Override
    {
    public:
        explicit Override(Opener opener);
        ~Override();
        Override(const Override &) = delete;
        Override &operator=(const Override &) = delete;

    private:
        Opener m_previous;
    };
};

} // namespace tollis::app
