/*
 * Converts meetings to and from the JSON of the event service. Going out, EventRequestFields::from
 * turns a MeetEntity into the shared request fields, and CreateEventRequestDTO and
 * UpdateEventRequestDTO wrap those fields and write them through write(). Coming in, from_json
 * checks and reads an EventResponseDTO, and toMeetEntity turns it into a backend meeting on the
 * native calendar. Durations are seconds in the meeting and whole minutes in the JSON, and both
 * directions check the range.
 */
#include "CreateEventRequestDTO.h"
#include "EventResponseDTO.h"
#include "UpdateEventRequestDTO.h"

#include "JsonCoding.h"
#include "MeetConfigEnum.h"
#include "MeetRecurrenceRemoteMapper.h"
#include "MeetSystemDesignEnum.h"
#include "StableIdentifier.h"

#include <cmath>
#include <limits>

namespace tollis::meetings {

namespace {

using json = nlohmann::json;

// 2^63 as a double: the first value past the 64-bit integers.
constexpr double kTwoTo63 = 9223372036854775808.0;

// For 5430 seconds: 90.5 minutes, truncated to 90. Infinite, NaN or out-of-range values give
// nothing instead of an undefined cast.
std::optional<qint64> wholeMinutes(double seconds)
{
    const double minutes = seconds / 60.0;
    if (!std::isfinite(minutes) || minutes >= kTwoTo63 || minutes < -kTwoTo63)
        return std::nullopt;
    return static_cast<qint64>(minutes); // truncates toward zero
}

std::optional<qint64> minutesToSeconds(qint64 minutes)
{
    qint64 seconds = 0;
    // Checked multiplication: more than about 1.5e17 minutes would overflow qint64 seconds.
    if (__builtin_mul_overflow(minutes, qint64(60), &seconds))
        return std::nullopt;
    return seconds;
}

QString requiredText(const json &j, const char *key)
{
    // at() throws when the key is missing, so a response without the key fails to decode instead
    // of getting a default.
    return j.at(key).get<QString>();
}

} // namespace

std::optional<EventRequestFields> EventRequestFields::from(const MeetEntity &meet)
{
    const auto minutes = wholeMinutes(meet.metDuration);
    if (!minutes)
        return std::nullopt;
    // The alarm flag is always sent as false, and colour, location, URL and all-day are not part
    // of the request.
    return EventRequestFields{
        .evtTitle = meet.metName,
        .evtSchedule = meet.metDate,
        .evtDurationMinutes = *minutes,
        .evtHasAlarm = false,
        .evtDescription = meet.metDescription,
        .evtRepeat = MeetRecurrenceRemoteMapper::toRemoteRepeat(meet.metRecurrenceFrequency),
        .evtCustomRepeat = MeetRecurrenceRemoteMapper::toRemoteCustomRepeat(meet.metRecurringWeekdays),
    };
}

void EventRequestFields::write(json &j) const
{
    // Starting from a fresh object drops anything j held before.
    j = json::object();
    j["evtTitle"] = evtTitle;
    j["evtSchedule"] = evtSchedule;
    j["evtDurationMinutes"] = evtDurationMinutes;
    j["evtHasAlarm"] = evtHasAlarm;
    j["evtDescription"] = evtDescription;
    j["evtRepeat"] = evtRepeat;
    j["evtCustomRepeat"] = evtCustomRepeat;
}

std::optional<CreateEventRequestDTO> CreateEventRequestDTO::from(const MeetEntity &meet)
{
    auto fields = EventRequestFields::from(meet);
    if (!fields)
        return std::nullopt;
    return CreateEventRequestDTO{*fields};
}

void to_json(json &j, const CreateEventRequestDTO &body)
{
    body.write(j);
}

std::optional<UpdateEventRequestDTO> UpdateEventRequestDTO::from(const MeetEntity &meet)
{
    auto fields = EventRequestFields::from(meet);
    if (!fields)
        return std::nullopt;
    return UpdateEventRequestDTO{*fields};
}

void to_json(json &j, const UpdateEventRequestDTO &body)
{
    body.write(j);
}

void from_json(const json &j, EventResponseDTO &event)
{
    // The error is thrown as a nlohmann type_error, so callers catch it like the library's own
    // decoding errors.
    if (!j.is_object())
        throw json::type_error::create(302, "an event must be a JSON object", &j);
    event.evtId = requiredText(j, "evtId");
    event.evtTitle = requiredText(j, "evtTitle");
    event.evtSchedule = j.at("evtSchedule").get<QDateTime>();
    // nlohmann would turn a fraction or a boolean into an integer: refuse them.
    const json &minutes = j.at("evtDurationMinutes");
    if (!minutes.is_number_integer())
        throw json::type_error::create(302, "evtDurationMinutes must be a JSON integer", &minutes);
    // An unsigned value above the qint64 maximum, such as 2^63, would wrap when read as qint64, so
    // it is refused first.
    if (minutes.is_number_unsigned()
        && minutes.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
        throw json::out_of_range::create(406, "evtDurationMinutes is out of range", &minutes);
    event.evtDurationMinutes = minutes.get<qint64>();
    // Checking here means any response that from_json accepts can also be converted to seconds in
    // toMeetEntity.
    if (!minutesToSeconds(event.evtDurationMinutes))
        throw json::out_of_range::create(406, "evtDurationMinutes is too large to convert to seconds", &minutes);
    event.evtDescription = requiredText(j, "evtDescription");
    event.evtRepeat = requiredText(j, "evtRepeat");
    event.evtCustomRepeat = requiredText(j, "evtCustomRepeat");
}

std::optional<MeetEntity> EventResponseDTO::toMeetEntity() const
{
    // For 90 minutes this gives 5400 seconds, stored as a double duration.
    const auto seconds = minutesToSeconds(evtDurationMinutes);
    if (!seconds)
        return std::nullopt;
    // The colour is always the current default colour, because the response carries none.
    return MeetEntity{
        .metId = StableIdentifier::uuid(evtId),
        .metName = evtTitle,
        .metDate = evtSchedule,
        .metDescription = evtDescription,
        .metDuration = double(*seconds),
        .metColor = MeetColor{MeetSystemDesignEnum::defaultColorHex()},
        .metIsAllDay = false,
        .metLocation = std::nullopt,
        .metUrl = std::nullopt,
        .metCalendarName = MeetConfigEnum::nativeCalendarName,
        .metCalendarIdentifier = MeetConfigEnum::nativeCalendarIdentifier,
        .metRecurrenceFrequency = MeetRecurrenceRemoteMapper::toLocalFrequency(evtRepeat),
        .metRecurringWeekdays = MeetRecurrenceRemoteMapper::toLocalWeekdays(evtCustomRepeat),
        .metOriginalIdentifier = evtId,
        .metSource = MeetSource::backend,
    };
}

} // namespace tollis::meetings
