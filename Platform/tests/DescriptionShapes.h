#pragma once

// Builders of the long and costly descriptions that the rich-text tests and
// the import benchmark both feed in.

#include <QString>
#include <QStringList>

namespace tollis::test {

// `text` written `count` times.
inline QString times(const char *text, int count)
{
    return QString::fromUtf8(text).repeated(count);
}

// `count` selectors joined by commas, each `pattern` with its number for "%1".
inline QString numbered(const char *pattern, int count)
{
    const QString item = QString::fromUtf8(pattern);
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << (item.contains(QLatin1String("%1")) ? item.arg(i) : item);
    return items.join(u',');
}

// A mail message with its body `count` times over, as a thread of replies
// quotes it.
inline QString quotedThread(const QString &html, int count)
{
    const qsizetype body = html.indexOf(QLatin1String("<body"));
    const qsizetype end = html.indexOf(QLatin1String("</body>"));
    return html.left(body) + html.mid(body, end - body).repeated(count) + html.mid(end);
}

} // namespace tollis::test
