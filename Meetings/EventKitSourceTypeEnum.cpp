/*
 * Maps an account kind code to a fixed name: codes 0 to 5 each have one, and any other code,
 * negative ones included, gets "Desconocido"; the texts are not translated.
 */
#include "EventKitSourceTypeEnum.h"

namespace tollis::meetings {

QString EventKitSourceTypeEnum::description(int sourceType)
{
    switch (sourceType) {
    case 0:
        return QStringLiteral("Local");
    case 1:
        return QStringLiteral("Exchange");
    case 2:
        return QStringLiteral("CalDAV");
    case 3:
        return QStringLiteral("iCloud");
    case 4:
        return QStringLiteral("Suscrito");
    case 5:
        return QStringLiteral("Cumpleaños");
    default:
        return QStringLiteral("Desconocido");
    }
}

} // namespace tollis::meetings
