/*
 * Gives the shared calendar types what needs libical or parsing. A colour string becomes RGBA
 * components, and repeat rules are built and read through libical's RRULE handling. `make` fills a
 * libical recurrence, renders it as text and reads that text back through `fromText`, so a rule
 * built here and a rule read from a file carry the same fields and compare by the same text.
 */
#include "CalendarStore/CalendarTypes.h"

#include "CalendarStore/IcsEventFile.h"

#include <libical/ical.h>

namespace tollis::platform {

std::vector<double> CalendarInfo::colorComponents() const
{
    // Only the exact form "#RRGGBB" is read. For example, "#FF8000" gives 1.0, 128/255 ≈ 0.502 and
    // 0.0, with alpha always 1.0.
    if (color.size() != 7 || !color.startsWith(QLatin1Char('#')))
        return {};
    bool ok = false;
    const uint rgb = color.mid(1).toUInt(&ok, 16);
    if (!ok)
        return {};
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1.0};
}

namespace {

// libical counts weekdays 1 Sunday … 7 Saturday, as we do.
RecurrenceRule::Frequency frequencyOf(icalrecurrencetype_frequency f)
{
    switch (f) {
    case ICAL_DAILY_RECURRENCE:
        return RecurrenceRule::Daily;
    case ICAL_WEEKLY_RECURRENCE:
        return RecurrenceRule::Weekly;
    case ICAL_MONTHLY_RECURRENCE:
        return RecurrenceRule::Monthly;
    case ICAL_YEARLY_RECURRENCE:
        return RecurrenceRule::Yearly;
    default:
        return RecurrenceRule::Other;
    }
}

} // namespace

RecurrenceRule RecurrenceRule::make(Frequency frequency, int interval,
                                    const std::vector<RecurrenceDayOfWeek> &daysOfTheWeek,
                                    const std::vector<int> &daysOfTheMonth)
{
    ics::initialiseLibical();
    // `icalrecurrencetype_clear` sets every BY array to its end marker, so the later loops only
    // need to place their own terminators.
    icalrecurrencetype recur;
    icalrecurrencetype_clear(&recur);
    switch (frequency) {
    case Daily:
        recur.freq = ICAL_DAILY_RECURRENCE;
        break;
    case Weekly:
        recur.freq = ICAL_WEEKLY_RECURRENCE;
        break;
    case Monthly:
        recur.freq = ICAL_MONTHLY_RECURRENCE;
        break;
    case Yearly:
    // `Other` has no libical frequency of its own here, so it is written as yearly.
    case Other:
        recur.freq = ICAL_YEARLY_RECURRENCE;
        break;
    }
    // Intervals below 1, including zero and negative values, become 1.
    recur.interval = short(std::max(1, interval));
    size_t n = 0;
    for (const RecurrenceDayOfWeek &day : daysOfTheWeek) {
        // Out-of-range weekdays cannot be written as an RRULE; they are left out.
        if (day.dayOfTheWeek < 1 || day.dayOfTheWeek > 7 || n + 1 >= ICAL_BY_DAY_SIZE)
            continue;
        const int position = day.weekNumber;
        // libical packs a position and a weekday as sign × (|position| × 8 + weekday). The second
        // Monday (2, 2) becomes 18, and the last Friday (−1, 6) becomes −14.
        recur.by_day[n++] = short((position < 0 ? -1 : 1) * (std::abs(position) * 8 + day.dayOfTheWeek));
    }
    recur.by_day[n] = ICAL_RECURRENCE_ARRAY_MAX;
    n = 0;
    for (int day : daysOfTheMonth) {
        // Zero and values beyond ±31 are skipped, as is anything that would leave no room for the
        // terminator.
        if (day == 0 || day < -31 || day > 31 || n + 1 >= ICAL_BY_MONTHDAY_SIZE)
            continue;
        recur.by_month_day[n++] = short(day);
    }
    recur.by_month_day[n] = ICAL_RECURRENCE_ARRAY_MAX;
    char *text = icalrecurrencetype_as_string_r(&recur);
    auto rule = fromText(QString::fromUtf8(text ? text : ""));
    free(text);
    // If libical produces no readable text, the result is a default rule with empty text and
    // frequency `Other`.
    return rule.value_or(RecurrenceRule{});
}

std::optional<RecurrenceRule> RecurrenceRule::fromText(const QString &text)
{
    ics::initialiseLibical();
    icalrecurrencetype recur = icalrecurrencetype_from_string(text.toUtf8().constData());
    // The RSCALE string is allocated by libical and is never used here, so it is freed to avoid
    // leaking it.
    if (recur.rscale) {
        free(recur.rscale);
        recur.rscale = nullptr;
    }
    if (recur.freq == ICAL_NO_RECURRENCE)
        return std::nullopt;
    auto data = std::make_shared<Data>();
    // The caller's text is kept unchanged rather than libical's rendering, so equality and
    // write-back follow the file's own spelling.
    data->text = text;
    data->frequency = frequencyOf(recur.freq);
    data->interval = recur.interval;
    // A rule has an end when it has a COUNT or an UNTIL.
    data->hasEnd = recur.count > 0 || !icaltime_is_null_time(recur.until);
    for (int i = 0; i < ICAL_BY_DAY_SIZE && recur.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        data->daysOfTheWeek.push_back({int(icalrecurrencetype_day_day_of_week(recur.by_day[i])),
                                       icalrecurrencetype_day_position(recur.by_day[i])});
    }
    for (int i = 0; i < ICAL_BY_MONTHDAY_SIZE && recur.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        data->daysOfTheMonth.push_back(recur.by_month_day[i]);
    RecurrenceRule rule;
    rule.d = std::move(data);
    return rule;
}

} // namespace tollis::platform
