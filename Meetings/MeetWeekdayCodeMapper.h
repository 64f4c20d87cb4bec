#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tollis::meetings {

// The backend's three-letter weekday codes against the weekday numbers of
// meetings (1 Sunday ... 7 Saturday).
class MeetWeekdayCodeMapper
{
public:
    MeetWeekdayCodeMapper() = delete;

    // The order codes are written in: Monday first, Sunday last.
    [[nodiscard]] static const QList<qint64> &weekdayOrder();
    // "sun", "mon", ... "sat" for 1 ... 7; nothing for other numbers.
    [[nodiscard]] static std::optional<QString> code(qint64 weekday);
    // The inverse, compared exactly (case-sensitive, untrimmed).
    [[nodiscard]] static std::optional<qint64> weekday(const QString &code);
};

} // namespace tollis::meetings
