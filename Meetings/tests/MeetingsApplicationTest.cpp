/*
 * Tests two things: the repository that merges several sources, and the application layer that
 * reads one day's meetings and validates writes. StubRepository stands in for every source. It
 * returns its list or a StubError, counts reads, and logs each write as operation and name. That
 * shows which member got which call, and in what order. The helpers meetAt, utc and names keep the
 * case tables short: all times fall in March 2026 in UTC, and meetings default to ten minutes.
 */
#include "CompositeMeetRepositoryImpl.h"
#include "MeetingsApplication.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tollis::meetings;

namespace {

enum class StubError { unavailable };

// An in-memory source: answers with its meetings or fails, and records the
// writes it receives.
class StubRepository final : public MeetRepository
{
public:
    // failingFromStart makes every call fail; tests can also set failing later, so that only the
    // calls after that point fail.
    explicit StubRepository(QList<MeetEntity> initial = {}, bool failingFromStart = false)
        : meets(std::move(initial))
        , failing(failingFromStart)
    {
    }

    // Counts the read even when failing, which lets a test confirm that a member was asked.
    MeetResult<QList<MeetEntity>> fetchAllMeets() override
    {
        ++reads;
        if (failing)
            return MeetError(StubError::unavailable);
        return meets;
    }
    MeetResult<MeetEntity> create(const MeetEntity &meet) override { return record("create", meet); }
    MeetResult<MeetEntity> update(const MeetEntity &meet) override { return record("update", meet); }
    // Logs the delete before deciding whether to fail, as record does, so failed writes still show
    // up.
    MeetResult<void> delete_(const MeetEntity &meet) override
    {
        writes.append(QStringLiteral("delete:") + meet.metName);
        if (failing)
            return MeetError(StubError::unavailable);
        return {};
    }

    QList<MeetEntity> meets;
    bool failing = false;
    int reads = 0;
    QStringList writes;

private:
    // Shared by create and update. The returned copy differs from the input only in
    // metOriginalIdentifier, which is set to 'stored'.
    MeetResult<MeetEntity> record(const char *operation, const MeetEntity &meet)
    {
        writes.append(QString::fromLatin1(operation) + QLatin1Char(':') + meet.metName);
        if (failing)
            return MeetError(StubError::unavailable);
        MeetEntity stored = meet;
        stored.metOriginalIdentifier = QStringLiteral("stored");
        return stored;
    }
};

MeetEntity meetAt(const QString &name, const QDateTime &start, double duration = 600)
{
    return MeetEntity{.metName = name, .metDate = start, .metDuration = duration};
}

// The day is in March 2026 and seconds default to zero, so the last second of a day needs utc(day,
// 23, 59, 59).
QDateTime utc(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second), Qt::UTC);
}

QStringList names(const QList<MeetEntity> &meets)
{
    QStringList result;
    for (const MeetEntity &meet : meets)
        result.append(meet.metName);
    return result;
}

} // namespace

TEST(CompositeMeetRepositoryImpl, ConcatenatesMembersInOrderAndSkipsFailures)
{
    // a1 starts after a2, and b1 starts earliest. The expected order a1, a2, b1 therefore shows
    // the result keeps member order and list order, with no sorting by time.
    const MeetEntity a1 = meetAt(QStringLiteral("a1"), utc(2, 12, 0));
    const MeetEntity a2 = meetAt(QStringLiteral("a2"), utc(2, 8, 0));
    const MeetEntity b1 = meetAt(QStringLiteral("b1"), utc(2, 7, 0));
    struct Case {
        const char *name;
        bool aFails;
        bool bFails;
        QStringList expected;
    };
    // A failing member is left out rather than failing the whole read, so even two failing members
    // give an ok, empty list.
    const Case cases[] = {
        {"both answer", false, false, {"a1", "a2", "b1"}},
        {"first fails", true, false, {"b1"}},
        {"both fail", true, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto a = std::make_shared<StubRepository>(QList<MeetEntity>{a1, a2}, c.aFails);
        auto b = std::make_shared<StubRepository>(QList<MeetEntity>{b1}, c.bFails);
        CompositeMeetRepositoryImpl composite({a, b});
        const auto result = composite.fetchAllMeets();
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(names(result.value()), c.expected);
        // b is read exactly once in every case, so a failing first member neither stops nor
        // repeats the read of the second.
        EXPECT_EQ(b->reads, 1);
    }

    // The same meeting seen by two members is listed twice.
    auto a = std::make_shared<StubRepository>(QList<MeetEntity>{a1});
    auto b = std::make_shared<StubRepository>(QList<MeetEntity>{a1});
    // No deduplication: the same metId appears once per member that returns it.
    const auto twice = CompositeMeetRepositoryImpl({a, b}).fetchAllMeets();
    ASSERT_TRUE(twice.ok());
    ASSERT_EQ(twice.value().size(), 2);
    EXPECT_EQ(twice.value()[0].metId, twice.value()[1].metId);
}

TEST(CompositeMeetRepositoryImpl, WritesGoToTheFirstMemberOnly)
{
    auto first = std::make_shared<StubRepository>();
    auto second = std::make_shared<StubRepository>(QList<MeetEntity>{meetAt(QStringLiteral("b1"), utc(2, 9, 0))});
    CompositeMeetRepositoryImpl composite({first, second});
    // This meeting was read from the second member, yet every write goes to the first, so writes
    // do not follow where a meeting came from.
    const MeetEntity fromSecond = composite.fetchAllMeets().value().first();
    EXPECT_TRUE(composite.update(fromSecond).ok());
    EXPECT_TRUE(composite.create(fromSecond).ok());
    EXPECT_TRUE(composite.delete_(fromSecond).ok());
    EXPECT_EQ(first->writes, (QStringList{"update:b1", "create:b1", "delete:b1"}));
    EXPECT_TRUE(second->writes.isEmpty());

    first->failing = true;
    const auto failed = composite.update(fromSecond);
    ASSERT_FALSE(failed.ok());
    // The first member's error is passed on with its own type, not wrapped.
    EXPECT_TRUE(failed.error().is<StubError>());
}

TEST(CompositeMeetRepositoryImpl, WithoutMembersReadsNothingAndRefusesWrites)
{
    // With no members, a read succeeds with an empty list, but every write fails with
    // noRepositoryAvailable.
    CompositeMeetRepositoryImpl composite({});
    const auto all = composite.fetchAllMeets();
    ASSERT_TRUE(all.ok());
    EXPECT_TRUE(all.value().isEmpty());
    const MeetEntity meet = meetAt(QStringLiteral("x"), utc(2, 9, 0));
    for (const MeetError &error : {composite.create(meet).error(), composite.update(meet).error(),
                                   composite.delete_(meet).error()}) {
        ASSERT_TRUE(error.is<CompositeMeetRepositoryError>());
        EXPECT_EQ(*error.as<CompositeMeetRepositoryError>(), CompositeMeetRepositoryError::noRepositoryAvailable);
    }
}

TEST(MeetingsApplication, SelectsTheDaysMeetingsByStartInTheCalendarsZone)
{
    // The input is unordered, but the result is sorted by start. nineA stays before nineB, so
    // equal starts keep the order they had in the list.
    const QList<MeetEntity> meets = {
        meetAt(QStringLiteral("ten"), utc(2, 10, 0)),
        meetAt(QStringLiteral("nineA"), utc(2, 9, 0)),
        meetAt(QStringLiteral("nineB"), utc(2, 9, 0)),
        meetAt(QStringLiteral("midnight"), utc(2, 0, 0)),
        meetAt(QStringLiteral("lastSecond"), utc(2, 23, 59, 59)),
        meetAt(QStringLiteral("nextMidnight"), utc(3, 0, 0)),
        // Runs into the day from the evening before: its start decides.
        meetAt(QStringLiteral("overnight"), utc(1, 23, 0), 7200),
        meetAt(QStringLiteral("lateUtc"), utc(2, 23, 30)),
    };
    struct Case {
        const char *name;
        QTimeZone zone;
        QDateTime day;
        QStringList expected;
    };
    // day is any instant inside the wanted local day. For example, utc(2, 23, 0) is 01:00 on 3
    // March at UTC+2. That local day runs from 2 March 22:00 to 3 March 22:00 UTC, so it takes
    // lateUtc, lastSecond and nextMidnight. In UTC, overnight falls on the day before and
    // nextMidnight on the day after, so both are left out.
    const Case cases[] = {
        {"UTC", QTimeZone::utc(), utc(2, 15, 0),
         {"midnight", "nineA", "nineB", "ten", "lateUtc", "lastSecond"}},
        // At UTC+2 the local 2 March runs from 1 March 22:00 to 2 March 22:00
        // UTC, so the meeting at 23:00 UTC on 1 March is on it, and 23:30 UTC
        // on 2 March belongs to the next local day.
        {"UTC+2", QTimeZone(2 * 3600), utc(2, 12, 0),
         {"overnight", "midnight", "nineA", "nineB", "ten"}},
        {"UTC+2 next day", QTimeZone(2 * 3600), utc(2, 23, 0),
         {"lateUtc", "lastSecond", "nextMidnight"}},
        {"empty day", QTimeZone::utc(), utc(20, 12, 0), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MeetingsApplication application(std::make_shared<StubRepository>(meets), c.zone);
        const auto result = application.fetchDailyMeets(c.day);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(names(result.value()), c.expected);
    }
}

TEST(MeetingsApplication, PassesTheRepositorysReadFailureOn)
{
    // The repository fails from its first call, and its StubError reaches the caller with its type
    // intact.
    MeetingsApplication application(std::make_shared<StubRepository>(QList<MeetEntity>{}, true), QTimeZone::utc());
    const auto result = application.fetchDailyMeets(utc(2, 12, 0));
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(result.error().is<StubError>());
}

TEST(MeetingsApplication, ValidatesBeforeWritingInOrder)
{
    // Ordinary whitespace and the no-break, line-separator, next-line and ideographic spaces all
    // count as blank.
    const QString blank = QStringLiteral(" \t\n\r\u00A0\u2028\u0085\u3000");
    struct Case {
        const char *name;
        QString title;
        double duration;
        std::optional<MeetValidationError> expected;
    };
    // The title is checked before the length, so an empty title with zero length reports
    // invalidTitle. The length must be above zero, and NaN is rejected as well.
    const Case cases[] = {
        {"blank title", blank, 600, MeetValidationError::invalidTitle},
        {"empty title and no length", QString(), 0, MeetValidationError::invalidTitle},
        {"zero length", QStringLiteral("Standup"), 0, MeetValidationError::invalidTimeRange},
        {"negative length", QStringLiteral("Standup"), -60, MeetValidationError::invalidTimeRange},
        {"length not a number", QStringLiteral("Standup"), std::numeric_limits<double>::quiet_NaN(),
         MeetValidationError::invalidTimeRange},
        {"one second", QStringLiteral("Standup"), 1, std::nullopt},
        {"padded title", QStringLiteral(" Standup "), 600, std::nullopt},
        {"zero-width spaces are no blanks", QStringLiteral("\u200B\u200B"), 600, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MeetEntity meet = meetAt(c.title, utc(2, 9, 0), c.duration);
        EXPECT_EQ(MeetDomain::validate(meet), c.expected);

        auto repository = std::make_shared<StubRepository>();
        MeetingsApplication application(repository, QTimeZone::utc());
        // Each case uses a fresh repository. On failure, neither call reaches it; on success,
        // create and then update are logged in that order.
        const auto created = application.createMeet(meet);
        const auto edited = application.editMeet(meet);
        if (c.expected) {
            ASSERT_FALSE(created.ok());
            ASSERT_FALSE(edited.ok());
            EXPECT_EQ(*created.error().as<MeetValidationError>(), *c.expected);
            EXPECT_EQ(*edited.error().as<MeetValidationError>(), *c.expected);
            EXPECT_TRUE(repository->writes.isEmpty());
        } else {
            ASSERT_TRUE(created.ok());
            // Padding survives: the title is not trimmed on its way to the repository.
            EXPECT_EQ(created.value().metName, c.title) << "the title is written as given";
            EXPECT_EQ(repository->writes, (QStringList{"create:" + c.title, "update:" + c.title}));
        }
    }
}

TEST(MeetingsApplication, DeletesWithoutValidationAndPassesWriteFailuresOn)
{
    auto repository = std::make_shared<StubRepository>();
    MeetingsApplication application(repository, QTimeZone::utc());
    // An empty title with zero length would fail validation, yet this delete goes through, so
    // deleteMeet does not validate.
    EXPECT_TRUE(application.deleteMeet(meetAt(QString(), utc(2, 9, 0), 0)).ok());
    EXPECT_EQ(repository->writes, QStringList{"delete:"});

    // A valid meeting written to a failing repository returns the StubError, so this failure comes
    // from the write, not from validation.
    repository->failing = true;
    const auto failed = application.createMeet(meetAt(QStringLiteral("ok"), utc(2, 9, 0)));
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().is<StubError>());
}
