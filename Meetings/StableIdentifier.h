#pragma once

#include <QString>
#include <QUuid>

namespace tollis::meetings {

// Identifiers that stay the same on every load of the same source record, so
// a meeting keeps its list and alarm identity across refreshes.
class StableIdentifier
{
public:
    StableIdentifier() = delete;

    // The MD5 digest of the text's UTF-8 bytes taken as the UUID's sixteen
    // bytes, unchanged: no version or variant bits are set.
    [[nodiscard]] static QUuid uuid(const QString &from);

    // The 36-character upper-case text of a UUID (alarm identifiers, the
    // armed-alarm set).
    [[nodiscard]] static QString upperCaseText(const QUuid &uuid);
};

} // namespace tollis::meetings
