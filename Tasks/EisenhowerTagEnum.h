#pragma once

#include <QString>

#include <array>
#include <optional>

namespace tollis::tasks {

// The four quadrants of the Eisenhower matrix, in the order the matrix views
// show them. `delete` is a keyword here, hence `delete_`.
enum class EisenhowerTagEnum { doIt, planning, delegate, delete_ };

// The quadrants' application form (raw value, also their identity) and
// display colour. The backend names them differently (EisenhowerTagRemoteMapper).
class EisenhowerTag
{
public:
    EisenhowerTag() = delete;

    static constexpr std::array<EisenhowerTagEnum, 4> allCases{EisenhowerTagEnum::doIt, EisenhowerTagEnum::planning,
                                                               EisenhowerTagEnum::delegate, EisenhowerTagEnum::delete_};

    [[nodiscard]] static QString rawValue(EisenhowerTagEnum tag);
    [[nodiscard]] static QString id(EisenhowerTagEnum tag) { return rawValue(tag); }
    // "#" and six upper-case hexadecimal digits.
    [[nodiscard]] static QString colorHex(EisenhowerTagEnum tag);
    // Exactly one of the four raw values, compared whole and case-sensitively.
    [[nodiscard]] static std::optional<EisenhowerTagEnum> fromRawValue(const QString &rawValue);
};

} // namespace tollis::tasks
