#pragma once

#include <QString>

namespace tollis::meetings {

// The fixed texts that name a calendar account's kind.
class EventKitSourceTypeEnum
{
public:
    EventKitSourceTypeEnum() = delete;

    // 0 "Local", 1 "Exchange", 2 "CalDAV", 3 "iCloud", 4 "Suscrito",
    // 5 "Cumpleaños", any other "Desconocido".
    [[nodiscard]] static QString description(int sourceType);
};

} // namespace tollis::meetings
