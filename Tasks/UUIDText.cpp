#include "UUIDText.h"

#include <QUrl>

namespace tollis::tasks {

QString UUIDText::lowercaseUUIDString(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toLower();
}

std::optional<QUuid> UUIDText::parse(const QString &text)
{
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (hyphenPlace ? c != u'-' : !hex)
            return std::nullopt;
    }
    const QUuid id = QUuid::fromString(text);
    if (id.isNull() && text != QLatin1String("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return id;
}

QString UUIDText::itemPath(const QString &collection, const QUuid &id)
{
    // The lower-case text holds only hexadecimal digits and hyphens; it is
    // still encoded as one segment, so a path can only ever name one item.
    return collection + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(lowercaseUUIDString(id)));
}

} // namespace tollis::tasks
