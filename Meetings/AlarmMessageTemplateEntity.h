#pragma once

#include <QString>

namespace tollis::meetings {

// The user's wording of the spoken alarm; "{event}" stands for the meeting's
// name. Empty means no wording of the user's own.
struct AlarmMessageTemplateEntity
{
    QString amtText;

    friend bool operator==(const AlarmMessageTemplateEntity &, const AlarmMessageTemplateEntity &) = default;
};

} // namespace tollis::meetings
