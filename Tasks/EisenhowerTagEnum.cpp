/*
 * Maps each Eisenhower quadrant to its wire string and display colour through one table, which is
 * searched linearly in both directions.
 */
#include "EisenhowerTagEnum.h"

namespace tollis::tasks {

namespace {

struct QuadrantData
{
    EisenhowerTagEnum tag;
    const char *rawValue;
    const char *colorHex;
};

// The wire string differs from the enumerator name for doIt ("do") and delete_ ("delete").
constexpr std::array<QuadrantData, 4> quadrants{{
    {EisenhowerTagEnum::doIt, "do", "#E5484D"},
    {EisenhowerTagEnum::planning, "planning", "#3E8BFF"},
    {EisenhowerTagEnum::delegate, "delegate", "#F5A623"},
    {EisenhowerTagEnum::delete_, "delete", "#8E8E93"},
}};

const QuadrantData &dataOf(EisenhowerTagEnum tag)
{
    for (const auto &quadrant : quadrants) {
        if (quadrant.tag == tag)
            return quadrant;
    }
    // A value outside the four enumerators falls back to the first row, doIt.
    return quadrants.front(); // unreachable for a valid enumerator
}

} // namespace

QString EisenhowerTag::rawValue(EisenhowerTagEnum tag)
{
    return QString::fromLatin1(dataOf(tag).rawValue);
}

QString EisenhowerTag::colorHex(EisenhowerTagEnum tag)
{
    return QString::fromLatin1(dataOf(tag).colorHex);
}

std::optional<EisenhowerTagEnum> EisenhowerTag::fromRawValue(const QString &rawValue)
{
    for (const auto &quadrant : quadrants) {
        // Matching is exact and case-sensitive: "delete" gives delete_, while "Delete" or "do "
        // gives nullopt.
        if (rawValue == QLatin1String(quadrant.rawValue))
            return quadrant.tag;
    }
    return std::nullopt;
}

} // namespace tollis::tasks
