/*
 * Maps a widget family to and from its command-line name and to its fixed window size. fromName
 * and name agree for the three named families.
 */
#include "ScheduleWidgetFamily.h"

namespace tollis::widget::ScheduleWidgetFamilies {

std::optional<ScheduleWidgetFamily> fromName(const QString &name)
{
    if (name == u"small")
        return ScheduleWidgetFamily::systemSmall;
    if (name == u"medium")
        return ScheduleWidgetFamily::systemMedium;
    if (name == u"large")
        return ScheduleWidgetFamily::systemLarge;
    // Matching is exact and case-sensitive, so "Small" gives nullopt, and so does "extra-large".
    return std::nullopt;
}

QString name(ScheduleWidgetFamily family)
{
    switch (family) {
    case ScheduleWidgetFamily::systemSmall:
        return QStringLiteral("small");
    case ScheduleWidgetFamily::systemMedium:
        return QStringLiteral("medium");
    case ScheduleWidgetFamily::systemLarge:
        return QStringLiteral("large");
    case ScheduleWidgetFamily::systemExtraLarge:
        break;
    }
    // Reached by systemExtraLarge and by any value outside the enum.
    return QStringLiteral("extra-large");
}

QSize windowSize(ScheduleWidgetFamily family)
{
    switch (family) {
    case ScheduleWidgetFamily::systemSmall:
        return {170, 170};
    case ScheduleWidgetFamily::systemMedium:
        return {364, 170};
    case ScheduleWidgetFamily::systemLarge:
    case ScheduleWidgetFamily::systemExtraLarge:
        break;
    }
    return {364, 382};
}

} // namespace tollis::widget::ScheduleWidgetFamilies
