#pragma once

#include <QString>

namespace tollis::meetings {

// One calendar of an account.
struct EventKitCalendarInfoEntity
{
    QString eciId;       // the calendar's identifier
    QString eciTitle;    // its title
    QString eciColorHex; // "#RRGGBB", as CGColorHexUtil writes it

    [[nodiscard]] const QString &id() const { return eciId; }
};

} // namespace tollis::meetings
