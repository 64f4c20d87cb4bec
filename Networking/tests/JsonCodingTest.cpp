/*
 * Tests the JSON helpers through a small local Event record whose to_json and from_json hooks use
 * the library's date and optional-field support. It covers iso8601 writing dates in UTC to the
 * whole second, and encodeJson producing compact text or failing. It also checks that parseIso8601
 * accepts only full date-time text with seconds and a "Z" or "±hh:mm" offset. Finally it checks
 * that decodeJson reports every malformed reply as a decoding error whose text names the problem.
 */
#include "JsonCoding.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace tollis::networking;

namespace {

// Has one required text, one date and one optional, so that encoding and decoding cover each kind
// of field.
struct Event
{
    QString title;
    QDateTime start;
    std::optional<QString> note;
};

void to_json(nlohmann::json &j, const Event &event)
{
    j = nlohmann::json{{"title", event.title}, {"start", event.start}};
    putOptional(j, "note", event.note);
}

void from_json(const nlohmann::json &j, Event &event)
{
    event.title = j.at("title").get<QString>();
    event.start = j.at("start").get<QDateTime>();
    event.note = getOptional<QString>(j, "note");
}

// Builds a date-time in UTC, the form parseIso8601 returns, so results can be compared directly.
QDateTime utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

TEST(JsonCodingTest, DatesAreWrittenInUtcToTheWholeSecond)
{
    EXPECT_EQ(iso8601(utc(2026, 1, 2, 3, 4, 5)), QStringLiteral("2026-01-02T03:04:05Z"));
    // 12:30:59.999 at +02:00 is 10:30:59 in UTC; the fraction is dropped.
    const QDateTime madrid(QDate(2026, 7, 1), QTime(12, 30, 59, 999), QTimeZone(2 * 3600));
    EXPECT_EQ(iso8601(madrid), QStringLiteral("2026-07-01T10:30:59Z"));

    const std::optional<std::string> body = encodeJson(Event{QStringLiteral("Standup"), utc(2026, 1, 2, 3, 4, 5), std::nullopt});
    ASSERT_TRUE(body);
    // Compact, keys as declared, an absent optional left out.
    EXPECT_EQ(*body, R"({"start":"2026-01-02T03:04:05Z","title":"Standup"})");
    // An invalid QDateTime cannot be written as a date, so the whole encode fails and returns an
    // empty optional.
    EXPECT_FALSE(encodeJson(Event{QStringLiteral("x"), QDateTime(), std::nullopt}));
}

TEST(JsonCodingTest, OnlyInternetDateTimeTextReadsAsADate)
{
    struct Case
    {
        const char *text;
        QDateTime expected;  // invalid: the text is refused
    };
    // An offset is subtracted to reach UTC: 03:04:05+01:30 becomes 01:34:05, and 03:04:05-05:00
    // becomes 08:04:05. Refused are fractions, a missing offset, a space or lowercase separator,
    // an offset without a colon, missing seconds, a date alone, 29 February in a non-leap year,
    // and out-of-range month, hour, second or offset. Leading whitespace and empty text are
    // refused as well.
    const Case cases[] = {
        {"2026-01-02T03:04:05Z", utc(2026, 1, 2, 3, 4, 5)},
        {"2026-01-02T03:04:05+01:30", utc(2026, 1, 2, 1, 34, 5)},
        {"2026-01-02T03:04:05-05:00", utc(2026, 1, 2, 8, 4, 5)},
        {"2024-02-29T00:00:00+00:00", utc(2024, 2, 29, 0, 0, 0)},
        {"2026-01-02T03:04:05.123Z", {}},
        {"2026-01-02T03:04:05", {}},
        {"2026-01-02 03:04:05Z", {}},
        {"2026-01-02t03:04:05z", {}},
        {"2026-01-02T03:04:05+0100", {}},
        {"2026-01-02T03:04Z", {}},
        {"2026-01-02", {}},
        {"2025-02-29T00:00:00Z", {}},
        {"2026-13-01T00:00:00Z", {}},
        {"2026-01-01T24:00:00Z", {}},
        {"2026-01-01T23:59:60Z", {}},
        {"2026-01-01T00:00:00+24:00", {}},
        {" 2026-01-02T03:04:05Z", {}},
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QDateTime parsed = parseIso8601(QString::fromLatin1(c.text));
        EXPECT_EQ(parsed.isValid(), c.expected.isValid());
        if (c.expected.isValid()) {
            EXPECT_EQ(parsed, c.expected);
            // Accepted text is normalised to a UTC time spec whatever offset it carried.
            EXPECT_EQ(parsed.timeSpec(), Qt::UTC);
        }
    }
}

// A reply that does not hold the record fails with a readable description,
// never with a crash or a half-filled record.
TEST(JsonCodingTest, DecodingIsStrict)
{
    // An explicit null note is accepted and reads as absent.
    const APIResult<Event> good = decodeJson<Event>(R"({"title":"Standup","start":"2026-01-02T03:04:05Z","note":null})");
    ASSERT_TRUE(good.ok()) << good.error().text().toStdString();
    EXPECT_EQ(good.value().title, QStringLiteral("Standup"));
    EXPECT_EQ(good.value().start, utc(2026, 1, 2, 3, 4, 5));
    EXPECT_FALSE(good.value().note);

    struct Case
    {
        const char *name;
        QByteArray body;
        const char *mentions;  // a word the description must hold
    };
    // Each case names the word its description must contain. A bad date quotes the rejected text
    // itself, and a wrong type names the JSON type that was found.
    const Case cases[] = {
        {"empty", QByteArray(), "parse"},
        {"not json", "<html>", "parse"},
        {"top-level number", "42", "type"},
        {"missing key", R"({"start":"2026-01-02T03:04:05Z"})", "title"},
        {"null", R"({"title":null,"start":"2026-01-02T03:04:05Z"})", "null"},
        {"wrong type", R"({"title":7,"start":"2026-01-02T03:04:05Z"})", "number"},
        {"optional of wrong type", R"({"title":"a","start":"2026-01-02T03:04:05Z","note":false})", "boolean"},
        {"bad date", R"({"title":"a","start":"2026-01-02T03:04:05.5Z"})", "2026-01-02T03:04:05.5Z"},
        {"not utf-8", "{\"title\":\"\xff\",\"start\":\"2026-01-02T03:04:05Z\"}", "UTF-8"},
        {"cut short", R"({"title":"a",)", "parse"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const APIResult<Event> result = decodeJson<Event>(c.body);
        // An ASSERT inside the loop ends the whole test, so no later case runs after the first one
        // that decodes successfully.
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind(), APIError::Kind::decoding);
        EXPECT_TRUE(result.error().text().contains(QString::fromLatin1(c.mentions))) << result.error().text().toStdString();
    }
}

} // namespace
