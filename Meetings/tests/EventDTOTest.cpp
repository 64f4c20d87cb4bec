/*
 * Checks the mapping between meetings and the event records exchanged with the backend: weekday
 * numbers to three-letter codes, repeat choices to repeat codes, weekday sets to pipe-separated
 * lists, meetings to request bodies, and response records back to meetings. Request bodies are
 * built by CreateEventRequestDTO::from and UpdateEventRequestDTO::from from a MeetEntity and
 * compared as JSON. Responses are decoded from JSON into EventResponseDTO, either directly or
 * through decodeJson, and toMeetEntity turns them into a MeetEntity. In both directions a number
 * that cannot be represented gives an empty optional or a failed result instead of a value.
 */
#include "CreateEventRequestDTO.h"
#include "EventResponseDTO.h"
#include "MeetRecurrenceRemoteMapper.h"
#include "MeetWeekdayCodeMapper.h"
#include "StableIdentifier.h"
#include "UpdateEventRequestDTO.h"

#include "JsonCoding.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <limits>

using namespace tollis::meetings;
using json = nlohmann::json;

namespace {

// Builds a backend meeting whose name keeps its surrounding blanks and whose description holds
// markup, so the body tests can show both are sent unchanged; the duration is in seconds and is
// what most cases vary.
MeetEntity meeting(double duration, MeetRecurrenceFrequency frequency = MeetRecurrenceFrequency::none,
                   QSet<qint64> weekdays = {})
{
    return MeetEntity{
        .metName = QStringLiteral(" Standup "),
        .metDate = QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC),
        .metDescription = QStringLiteral("<b>notes</b>"),
        .metDuration = duration,
        .metRecurrenceFrequency = frequency,
        .metRecurringWeekdays = std::move(weekdays),
        .metOriginalIdentifier = QStringLiteral("e-17"),
        .metSource = MeetSource::backend,
    };
}

// A valid response record with every key the reader requires, plus one unknown key, somethingElse,
// that must be ignored; the refusal test removes or retypes one key at a time from this base.
json responseJson()
{
    return json{{"evtId", "e-17"},          {"evtTitle", "Demo"},      {"evtSchedule", "2026-03-02T09:30:00Z"},
                {"evtDurationMinutes", 45}, {"evtDescription", "d"},   {"evtRepeat", "every_day"},
                {"evtCustomRepeat", "sat"}, {"somethingElse", true}};
}

} // namespace

TEST(MeetWeekdayCodeMapper, CodesBothWays)
{
    // Weekday numbers run from 1 for Sunday to 7 for Saturday, and each code is the lowercase
    // three-letter form.
    const std::pair<qint64, const char *> table[] = {{1, "sun"}, {2, "mon"}, {3, "tue"}, {4, "wed"},
                                                     {5, "thu"}, {6, "fri"}, {7, "sat"}};
    for (const auto &[day, code] : table) {
        SCOPED_TRACE(code);
        EXPECT_EQ(MeetWeekdayCodeMapper::code(day), QString::fromLatin1(code));
        EXPECT_EQ(MeetWeekdayCodeMapper::weekday(QString::fromLatin1(code)), day);
    }
    // Display order starts on Monday and puts Sunday (1) last.
    EXPECT_EQ(MeetWeekdayCodeMapper::weekdayOrder(), (QList<qint64>{2, 3, 4, 5, 6, 7, 1}));
    // Numbers outside 1..7 have no code.
    for (qint64 day : {0, 8, -1})
        EXPECT_FALSE(MeetWeekdayCodeMapper::code(day)) << day;
    // Codes are matched exactly: no case folding, no trimming and no full names.
    for (const char *code : {"Mon", " mon", "monday", ""})
        EXPECT_FALSE(MeetWeekdayCodeMapper::weekday(QString::fromLatin1(code))) << code;
}

TEST(MeetRecurrenceRemoteMapper, RepeatCodesBothWays)
{
    // Each frequency has one written code, and reading that code gives the frequency back.
    const std::pair<MeetRecurrenceFrequency, const char *> written[] = {
        {MeetRecurrenceFrequency::none, "never"},
        {MeetRecurrenceFrequency::daily, "every_day"},
        {MeetRecurrenceFrequency::weekly, "every_week"},
        {MeetRecurrenceFrequency::monthly, "every_month"},
    };
    for (const auto &[frequency, code] : written) {
        SCOPED_TRACE(code);
        EXPECT_EQ(MeetRecurrenceRemoteMapper::toRemoteRepeat(frequency), QString::fromLatin1(code));
        EXPECT_EQ(MeetRecurrenceRemoteMapper::toLocalFrequency(QString::fromLatin1(code)), frequency);
    }
    // Any code that is not an exact match, including different case or a leading blank, reads as
    // no repeat rather than as an error, and so does an absent value.
    for (const char *code : {"EVERY_DAY", "weekly", "", " every_day"})
        EXPECT_EQ(MeetRecurrenceRemoteMapper::toLocalFrequency(QString::fromLatin1(code)),
                  MeetRecurrenceFrequency::none)
            << code;
    EXPECT_EQ(MeetRecurrenceRemoteMapper::toLocalFrequency(std::nullopt), MeetRecurrenceFrequency::none);
}

TEST(MeetRecurrenceRemoteMapper, WeekdayListsBothWays)
{
    struct Written {
        const char *name;
        QSet<qint64> days;
        const char *text;
    };
    // Written lists follow Monday-first order whatever the set order, so {1, 2, 4} becomes
    // mon|wed|sun; numbers outside 1..7 are dropped, and an empty result gives empty text.
    const Written written[] = {
        {"sunday monday wednesday", {1, 2, 4}, "mon|wed|sun"},
        {"whole week", {1, 2, 3, 4, 5, 6, 7}, "mon|tue|wed|thu|fri|sat|sun"},
        {"none", {}, ""},
        {"out of range only", {0, 8}, ""},
        {"out of range dropped", {0, 7, 9}, "sat"},
    };
    for (const Written &w : written) {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(MeetRecurrenceRemoteMapper::toRemoteCustomRepeat(w.days), QString::fromLatin1(w.text));
    }

    struct Read {
        std::optional<QString> text;
        QSet<qint64> days;
    };
    // Reading splits on the pipe, skips empty pieces, ignores pieces that are not exact codes and
    // collapses repeats: fri|mon|mon gives {2, 6}, and Mon|tue keeps only 3.
    const Read read[] = {
        {QStringLiteral("fri|mon|mon"), {2, 6}},
        {QStringLiteral("mon||fri"), {2, 6}},
        {QStringLiteral("Mon|tue"), {3}},
        {QStringLiteral(" mon"), {}},
        {QStringLiteral("|"), {}},
        {QString(), {}},
        {std::nullopt, {}},
    };
    for (const Read &r : read) {
        // Absent text gets its own label so it stays distinguishable from the empty string in
        // failure output.
        SCOPED_TRACE(r.text.value_or(QStringLiteral("<absent>")).toStdString());
        EXPECT_EQ(MeetRecurrenceRemoteMapper::toLocalWeekdays(r.text), r.days);
    }
}

TEST(EventRequestDTO, BodiesHoldExactlyTheSevenKeys)
{
    // 5400 seconds give 90 minutes; the weekly choice with days {1, 2, 4} becomes every_week and
    // mon|wed|sun, and evtHasAlarm is written as false.
    const auto body = CreateEventRequestDTO::from(meeting(5400, MeetRecurrenceFrequency::weekly, {1, 2, 4}));
    ASSERT_TRUE(body);
    const json expected = {{"evtTitle", " Standup "},   {"evtSchedule", "2026-03-02T09:30:00Z"},
                           {"evtDurationMinutes", 90},  {"evtHasAlarm", false},
                           {"evtDescription", "<b>notes</b>"}, {"evtRepeat", "every_week"},
                           {"evtCustomRepeat", "mon|wed|sun"}};
    // Comparing whole objects proves that no extra key is written and that title and description
    // go out untrimmed and unescaped.
    EXPECT_EQ(json(*body), expected);

    // With no repeat and no days, the update body still carries all seven keys: never, an empty
    // weekday text, and 30 seconds truncated to 0 minutes.
    const auto update = UpdateEventRequestDTO::from(meeting(30));
    ASSERT_TRUE(update);
    const json updateJson = *update;
    EXPECT_EQ(updateJson.size(), 7u);
    EXPECT_EQ(updateJson.at("evtRepeat"), "never");
    EXPECT_EQ(updateJson.at("evtCustomRepeat"), "") << "the empty text is sent, not left out";
    EXPECT_EQ(updateJson.at("evtDurationMinutes"), 0);
}

TEST(EventRequestDTO, MinutesAreTruncatedTowardZero)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Seconds are divided by 60 and truncated toward zero: 119.9 gives 1, 59 gives 0, and -90
    // gives -1 rather than -2. NaN, infinity and 1e300 do not fit a 64-bit minute count, so from
    // returns no body.
    const std::pair<double, std::optional<qint64>> cases[] = {
        {5400, 90}, {119.9, 1}, {59, 0}, {30, 0}, {-90, -1},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt}, {inf, std::nullopt},
        {1e300, std::nullopt},
    };
    for (const auto &[seconds, minutes] : cases) {
        SCOPED_TRACE(seconds);
        const auto body = CreateEventRequestDTO::from(meeting(seconds));
        // ASSERT stops the case before a missing body would be read when the two disagree.
        ASSERT_EQ(body.has_value(), minutes.has_value());
        if (body) {
            EXPECT_EQ(body->evtDurationMinutes, *minutes);
        }
    }
}

TEST(EventResponseDTO, ReadsStrictlyAndMapsToABackendMeeting)
{
    // 45 minutes read back as 2700 seconds; every_day becomes daily and sat becomes weekday 7.
    const auto event = responseJson().get<EventResponseDTO>();
    const auto meet = event.toMeetEntity();
    ASSERT_TRUE(meet);
    // The id is derived from evtId through StableIdentifier, so it does not change when the title
    // or other fields change, as the renamed check below confirms.
    EXPECT_EQ(meet->metId, StableIdentifier::uuid(QStringLiteral("e-17")));
    EXPECT_EQ(meet->metName, QStringLiteral("Demo"));
    EXPECT_EQ(meet->metDate, QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC));
    EXPECT_EQ(meet->metDuration, 2700.0);
    // Fields the backend does not send get fixed values: the default colour, not all-day, no
    // location or URL, and the app's own calendar name and identifier.
    EXPECT_EQ(meet->metColor.hexValue, QStringLiteral("#5CC2C6"));
    EXPECT_FALSE(meet->metIsAllDay);
    EXPECT_FALSE(meet->metLocation);
    EXPECT_FALSE(meet->metUrl);
    EXPECT_EQ(meet->metCalendarName, QStringLiteral("Tollis"));
    EXPECT_EQ(meet->metCalendarIdentifier, QStringLiteral("tollis-native-calendar"));
    EXPECT_EQ(meet->metRecurrenceFrequency, MeetRecurrenceFrequency::daily);
    EXPECT_EQ(meet->metRecurringWeekdays, QSet<qint64>{7});
    EXPECT_EQ(meet->metOriginalIdentifier, QStringLiteral("e-17"));
    EXPECT_EQ(meet->metSource, MeetSource::backend);

    json renamed = responseJson();
    renamed["evtTitle"] = "Other";
    EXPECT_EQ(renamed.get<EventResponseDTO>().toMeetEntity()->metId, meet->metId) << "the id depends on evtId alone";
}

TEST(EventResponseDTO, RefusesRecordsThatCannotBeRead)
{
    struct Case {
        const char *name;
        void (*change)(json &);
    };
    // Each case breaks one thing in an otherwise valid record: a required key missing or null, a
    // key of the wrong JSON type, minutes with a fraction, or minutes whose conversion to seconds
    // does not fit in qint64 (max / 59 times 60 exceeds the limit).
    const Case cases[] = {
        {"missing description", [](json &j) { j.erase("evtDescription"); }},
        {"missing id", [](json &j) { j.erase("evtId"); }},
        {"null repeat", [](json &j) { j["evtRepeat"] = nullptr; }},
        {"number title", [](json &j) { j["evtTitle"] = 5; }},
        {"minutes as text", [](json &j) { j["evtDurationMinutes"] = "45"; }},
        {"minutes with a fraction", [](json &j) { j["evtDurationMinutes"] = 45.5; }},
        {"minutes as boolean", [](json &j) { j["evtDurationMinutes"] = true; }},
        {"minutes overflow seconds", [](json &j) { j["evtDurationMinutes"] = std::numeric_limits<qint64>::max() / 59; }},
        {"minutes beyond 64 bits", [](json &j) { j["evtDurationMinutes"] = std::numeric_limits<std::uint64_t>::max(); }},
        {"schedule not a date", [](json &j) { j["evtSchedule"] = "yesterday"; }},
        {"not an object", [](json &j) { j = json::array(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        json j = responseJson();
        c.change(j);
        // The JSON is dumped and decoded as bytes, the same decodeJson path a reply body takes, so
        // every reading failure must surface as a result that is not ok.
        const auto decoded = tollis::networking::decodeJson<EventResponseDTO>(QByteArray::fromStdString(j.dump()));
        EXPECT_FALSE(decoded.ok());
    }

    // Built directly, a record whose minutes overflow gives no meeting rather
    // than undefined arithmetic.
    EventResponseDTO huge = responseJson().get<EventResponseDTO>();
    // qint64 min times 60 cannot be represented, and because no decoder ran to reject it,
    // toMeetEntity has to check the product itself.
    huge.evtDurationMinutes = std::numeric_limits<qint64>::min();
    EXPECT_FALSE(huge.toMeetEntity());
}
