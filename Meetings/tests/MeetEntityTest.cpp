/*
 * Tests the meeting value type and its helpers: identifiers derived from text, colour components
 * written as hex, and the default colour that follows the appearance. It also covers the raw text
 * of the two enums, field-by-field equality, the initialiser's defaults and the end date computed
 * from start and duration. Most tests are case tables run under SCOPED_TRACE, so a failure names
 * its row. sampleMeet gives a meeting with every field set, so that a change to any single field
 * can be detected. AppearanceGuard undoes a switch to dark mode.
 */
#include "CGColorHexUtil.h"
#include "MeetEntity.h"
#include "MeetSystemDesignEnum.h"
#include "StableIdentifier.h"
#include "SystemAppearance.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tollis::meetings;

namespace {

// Restores the light appearance however a test ends.
struct AppearanceGuard {
    // Runs in the destructor, so even a fatal assertion that returns early leaves later tests in
    // light mode.
    ~AppearanceGuard() { SystemAppearance::setDark(false); }
};

MeetEntity sampleMeet()
{
    // Every field holds a non-default value, so each row of the equality test changes something
    // that was actually set.
    return MeetEntity{
        .metId = StableIdentifier::uuid(QStringLiteral("sample")),
        .metName = QStringLiteral("Standup"),
        .metDate = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC),
        .metDescription = QStringLiteral("notes"),
        .metDuration = 900,
        .metColor = MeetColor{QStringLiteral("#112233")},
        .metIsAllDay = false,
        .metLocation = QStringLiteral("Room 1"),
        .metUrl = QUrl(QStringLiteral("https://example.org/call")),
        .metCalendarName = QStringLiteral("Work"),
        .metCalendarIdentifier = QStringLiteral("account/work"),
        .metRecurrenceFrequency = MeetRecurrenceFrequency::weekly,
        .metRecurringWeekdays = {2, 4},
        .metOriginalIdentifier = QStringLiteral("account/work/standup.ics"),
        .metSource = MeetSource::eventKit,
    };
}

} // namespace

TEST(StableIdentifier, IsTheMd5DigestTakenAsUuidBytes)
{
    struct Case {
        const char *name;
        QString text;
        const char *uuid;
    };
    // The plain MD5 digests of the UTF-8 bytes (RFC 1321's test suite for ""
    // and "abc", md5sum for the others), grouped 8-4-4-4-12 with no version
    // or variant bits forced (note the B and E nibbles of the empty text).
    const Case cases[] = {
        {"abc", QStringLiteral("abc"), "90015098-3CD2-4FB0-D696-3F7D28E17F72"},
        {"empty", QString(), "D41D8CD9-8F00-B204-E980-0998ECF8427E"},
        {"precomposed e acute", QString::fromUtf8("\xC3\xA9"), "66DDCD97-CFDE-ABB2-F6FB-8A999B4BC76F"},
        {"e and combining acute", QString::fromUtf8("e\xCC\x81"), "5526861F-BB1E-71A1-BDA6-AC364310A807"},
        {"event and start", QStringLiteral("event|1700000000"), "838F3261-D339-4367-770A-DC54A2C77699"},
    };
    // Precomposed é and e followed by a combining accent give different identifiers, so the text
    // is hashed as its UTF-8 bytes with no Unicode normalisation.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The second check shows the identifier depends only on the text's contents, not on which
        // QString instance holds them.
        EXPECT_EQ(StableIdentifier::upperCaseText(StableIdentifier::uuid(c.text)), QString::fromLatin1(c.uuid));
        EXPECT_EQ(StableIdentifier::uuid(c.text), StableIdentifier::uuid(QString(c.text)));
    }
}

TEST(CGColorHexUtil, WritesTruncatedComponents)
{
    struct Case {
        const char *name;
        std::optional<QList<double>> components;
        const char *hex;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each component is multiplied by 255 and truncated. For example, 0.5 gives 127.5, then 127,
    // written 7F; 0.999 gives 254.745, written FE. Values are not clamped: 1.2 gives 306, written
    // 132, so the text has seven digits, and -0.1 gives -25, written as the 32-bit FFFFFFE7. Fewer
    // than three components, no list, NaN, or a product too large for 64 bits all yield the
    // default colour. Components after the third are ignored.
    const Case cases[] = {
        {"orange with alpha", QList<double>{1.0, 0.5, 0.0, 1.0}, "#FF7F00"},
        {"blue grey", QList<double>{0.2, 0.4, 0.6}, "#336699"},
        {"white", QList<double>{1.0, 1.0, 1.0}, "#FFFFFF"},
        {"black", QList<double>{0.0, 0.0, 0.0, 0.3}, "#000000"},
        {"0.999 truncates to FE", QList<double>{0.999, 0.0, 0.0}, "#FE0000"},
        {"above one is not clamped", QList<double>{1.2, 0.0, 0.0}, "#1320000"},
        {"negative wraps to 32 bits", QList<double>{-0.1, 0.0, 0.0}, "#FFFFFFE70000"},
        {"extra components ignored", QList<double>{0.0, 0.0, 1.0, 0.5, 0.7}, "#0000FF"},
        {"grey has two components", QList<double>{0.5, 1.0}, "#5CC2C6"},
        {"no component list", std::nullopt, "#5CC2C6"},
        {"not a number", QList<double>{nan, 0.0, 0.0}, "#5CC2C6"},
        {"too large for 64 bits", QList<double>{1e300, 0.0, 0.0}, "#5CC2C6"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CGColorHexUtil::hexString(ColorComponents{c.components}), QString::fromLatin1(c.hex));
    }
}

TEST(MeetSystemDesignEnum, DefaultColourFollowsTheAppearance)
{
    AppearanceGuard guard;
    // Light mode is expected on entry; the guard puts it back on exit.
    EXPECT_EQ(MeetSystemDesignEnum::defaultColorHex(), QStringLiteral("#5CC2C6"));
    SystemAppearance::setDark(true);
    EXPECT_EQ(MeetSystemDesignEnum::defaultColorHex(), QStringLiteral("#4FA8AC"));
    // An empty component list falls back to the same default, so it also follows the appearance.
    EXPECT_EQ(CGColorHexUtil::hexString(ColorComponents{}), QStringLiteral("#4FA8AC"));
    SystemAppearance::setDark(false);
    EXPECT_EQ(MeetSystemDesignEnum::defaultColorHex(), QStringLiteral("#5CC2C6"));
}

TEST(MeetEnums, RawValuesBothWays)
{
    // Every frequency must round-trip between its enum value and its raw text in both directions.
    const std::pair<MeetRecurrenceFrequency, const char *> frequencies[] = {
        {MeetRecurrenceFrequency::none, "none"},
        {MeetRecurrenceFrequency::daily, "daily"},
        {MeetRecurrenceFrequency::weekly, "weekly"},
        {MeetRecurrenceFrequency::monthly, "monthly"},
    };
    for (const auto &[frequency, text] : frequencies) {
        EXPECT_EQ(rawValue(frequency), QString::fromLatin1(text));
        EXPECT_EQ(meetRecurrenceFrequencyFromRawValue(QString::fromLatin1(text)), frequency);
    }
    // Parsing is exact: a capital letter, leading padding, an empty text or an unknown word all
    // yield no value.
    for (const char *text : {"Weekly", "", " weekly", "never"})
        EXPECT_FALSE(meetRecurrenceFrequencyFromRawValue(QString::fromLatin1(text))) << text;

    EXPECT_EQ(rawValue(MeetSource::eventKit), QStringLiteral("eventKit"));
    EXPECT_EQ(rawValue(MeetSource::backend), QStringLiteral("backend"));
    EXPECT_EQ(meetSourceFromRawValue(QStringLiteral("backend")), MeetSource::backend);
    EXPECT_EQ(meetSourceFromRawValue(QStringLiteral("eventKit")), MeetSource::eventKit);
    // Case matters for the source as well: 'eventkit' is rejected.
    EXPECT_FALSE(meetSourceFromRawValue(QStringLiteral("eventkit")));
}

TEST(MeetEntity, EqualityComparesEveryField)
{
    const MeetEntity base = sampleMeet();
    EXPECT_EQ(base, sampleMeet());

    struct Change {
        const char *field;
        void (*apply)(MeetEntity &);
    };
    // Each row makes a small change to one field, such as one millisecond on the start or half a
    // second on the duration. The location appears twice, once removed and once set to an empty
    // text.
    const Change changes[] = {
        {"metId", [](MeetEntity &m) { m.metId = QUuid::createUuid(); }},
        {"metName", [](MeetEntity &m) { m.metName += QLatin1Char(' '); }},
        {"metDate", [](MeetEntity &m) { m.metDate = m.metDate.addMSecs(1); }},
        {"metDescription", [](MeetEntity &m) { m.metDescription.clear(); }},
        {"metDuration", [](MeetEntity &m) { m.metDuration += 0.5; }},
        {"metColor", [](MeetEntity &m) { m.metColor = MeetColor{QStringLiteral("#112234")}; }},
        {"metIsAllDay", [](MeetEntity &m) { m.metIsAllDay = true; }},
        {"metLocation absent", [](MeetEntity &m) { m.metLocation.reset(); }},
        {"metLocation empty", [](MeetEntity &m) { m.metLocation = QString(); }},
        {"metUrl", [](MeetEntity &m) { m.metUrl.reset(); }},
        {"metCalendarName", [](MeetEntity &m) { m.metCalendarName = QStringLiteral("work"); }},
        {"metCalendarIdentifier", [](MeetEntity &m) { m.metCalendarIdentifier.clear(); }},
        {"metRecurrenceFrequency", [](MeetEntity &m) { m.metRecurrenceFrequency = MeetRecurrenceFrequency::daily; }},
        {"metRecurringWeekdays", [](MeetEntity &m) { m.metRecurringWeekdays.insert(1); }},
        {"metOriginalIdentifier", [](MeetEntity &m) { m.metOriginalIdentifier.clear(); }},
        {"metSource", [](MeetEntity &m) { m.metSource = MeetSource::backend; }},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.field);
        MeetEntity changed = base;
        change.apply(changed);
        EXPECT_NE(changed, base);
        // id() depends on metId alone, so changing any other field keeps it.
        if (QByteArray(change.field) != "metId") {
            EXPECT_EQ(changed.id(), base.id());
        }
    }

    // Weekdays compare as a set, so their order and any repeats make no difference.
    MeetEntity sameWeekdaysOtherOrder = base;
    sameWeekdaysOtherOrder.metRecurringWeekdays = {4, 2, 2};
    EXPECT_EQ(sameWeekdaysOtherOrder, base);

    MeetEntity notANumber = base;
    notANumber.metDuration = std::nan("");
    // A NaN duration makes a meeting unequal even to itself, since NaN never equals NaN.
    EXPECT_NE(notANumber, notANumber);
}

TEST(MeetEntity, DefaultsOfTheInitialiser)
{
    // Two meetings built the same way get different non-null ids, so metId defaults to a fresh
    // UUID for each instance.
    const MeetEntity a{.metName = QStringLiteral("a")};
    const MeetEntity b{.metName = QStringLiteral("a")};
    EXPECT_FALSE(a.metId.isNull());
    EXPECT_NE(a.metId, b.metId);
    EXPECT_FALSE(a.metIsAllDay);
    EXPECT_TRUE(a.metCalendarName.isEmpty());
    EXPECT_TRUE(a.metCalendarIdentifier.isEmpty());
    EXPECT_TRUE(a.metOriginalIdentifier.isEmpty());
    EXPECT_EQ(a.metRecurrenceFrequency, MeetRecurrenceFrequency::none);
    EXPECT_TRUE(a.metRecurringWeekdays.isEmpty());
    EXPECT_EQ(a.metSource, MeetSource::eventKit);
}

TEST(MeetEntity, EndDateIsStartPlusDurationForEveryDuration)
{
    const QDateTime start(QDate(2030, 1, 7), QTime(10, 0), QTimeZone::utc());
    // The end is the start plus the duration in seconds. For example, 90.5 s gives 90500 ms, so
    // fractions are kept to the millisecond. Zero and NaN give the start itself, and a negative
    // duration puts the end before the start.
    const struct
    {
        double seconds;
        QDateTime end;
    } cases[] = {
        {1800.0, start.addSecs(1800)},
        {0.0, start},
        {-60.0, start.addSecs(-60)},
        {90.5, start.addMSecs(90500)},
        {std::nan(""), start},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ((MeetEntity{.metDate = start, .metDuration = c.seconds}.endDate()), c.end);
    }
    // Infinite or enormous durations must still give a valid date; only validity is checked, not
    // which date it is.
    for (const double huge : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 1e300})
        EXPECT_TRUE((MeetEntity{.metDate = start, .metDuration = huge}.endDate()).isValid()) << huge;
}
