/*
 * Unit tests drive a CreateEventViewModel through its public setters as the event sheet would,
 * then read back what it derives: end time, validity, captions, refusals of typed times, weekday
 * chips and the values handed to the save action. Each test first calls startNew or startEditing
 * with a FakeOpener's action. The opener records every EventFormValues it receives and can hold a
 * save open until released, so a test can inspect the form while a save is running. The fixture
 * pins the locale to en_US, and table cases build their own LocaleAndTables for other languages. A
 * last table checks DurationFormat::hoursMinutes on its own.
 */
#include "CreateEventViewModel.h"
#include "DurationFormat.h"

#include "EventsTestSupport.h"
#include "QtPrinting.h"
#include "TestEnvironment.h"

#include <QSignalSpy>
#include <QTimeZone>

#include <QCoro/QCoroSignal>

#include <gtest/gtest.h>

#include <memory>

using namespace tollis::app;
using tollis::meetings::MeetEntity;
using tollis::meetings::MeetRecurrenceFrequency;
using tollis::test::LocaleAndTables;
using tollis::test::waitUntil;

namespace {

// Wednesday 9 January 2030; the tests run in UTC, so local is UTC.
QDateTime at(int hour, int minute, int day = 9)
{
    // Built in UTC so comparisons with the form's times do not depend on the machine's zone; day
    // 10 is the Thursday after, used for ends that pass midnight.
    return QDateTime(QDate(2030, 1, day), QTime(hour, minute), QTimeZone::utc());
}

// The opener's save action: records what it is given and answers `answer`,
// once released when `holds` is set.
class FakeOpener : public QObject
{
    Q_OBJECT
public:
    // Each call makes a new coroutine capturing this, so the opener must outlive every save it
    // starts; the form may be destroyed first, as aFormClosedDuringASaveLetsTheSaveFinish does.
    EventSaveAction action()
    {
        return [this](EventFormValues values) -> QCoro::Task<std::optional<QString>> {
            calls.append(values);
            // holds is read when the save starts, so setting it after save() has already reached
            // this point does not hold that save.
            if (holds)
                co_await qCoro(this, &FakeOpener::released);
            // Counts saves that ran to the end, which calls cannot show because it grows when a
            // save starts.
            ++finished;
            // A copy: QCoro moves from an lvalue given to co_return.
            co_return std::optional<QString>(answer);
        };
    }
    // Resumes each save that is waiting on released.
    void release() { Q_EMIT released(); }

    // Every value set handed over, in the order the saves started.
    QList<EventFormValues> calls;
    // nullopt is read by the form as success, so it emits saved; any string, even an empty one, is
    // a refusal that keeps the form open.
    std::optional<QString> answer;
    bool holds = false;
    int finished = 0;

Q_SIGNALS:
    void released();
};

// Members are destroyed in reverse order, so the form goes first, then the opener its saves point
// into, and the locale last.
class CreateEventViewModelTest : public testing::Test
{
protected:
    LocaleAndTables locale{QStringLiteral("en_US")};
    FakeOpener opener;
    CreateEventViewModel form;
};

} // namespace

// A 10:00 start gets a default end 30 minutes later; startMinuteOfDay is 10 * 60 = 600. Here
// validity depends only on the title.
TEST_F(CreateEventViewModelTest, aNewFormStartsHalfAnHourLongWithoutRepeat)
{
    form.startNew(at(10, 0), opener.action());
    EXPECT_FALSE(form.isEditing());
    EXPECT_EQ(form.sheetTitleKey(), QStringLiteral("create-event-sheet-title"));
    EXPECT_EQ(form.endTime(), at(10, 30));
    EXPECT_EQ(form.repeatOption(), RepeatOption::Never);
    EXPECT_FALSE(form.showsWeekdayChips());
    EXPECT_FALSE(form.repeatSummary().has_value());
    EXPECT_EQ(form.durationCaption(), QStringLiteral("Duration: 30m"));
    EXPECT_EQ(form.dateText(), QStringLiteral("Wednesday, January 9"));
    EXPECT_EQ(form.startMinuteOfDay(), 600);
    EXPECT_FALSE(form.isValid()) << "no title yet";
    form.setTitle(QStringLiteral("Sync"));
    EXPECT_TRUE(form.isValid());
}

// Validity changes once across both setTitle calls: whitespace-only leaves it invalid as before,
// so only the padded title emits validityChanged.
TEST_F(CreateEventViewModelTest, saveNeedsATitleAnEndAfterTheStartAndADayForAWeeklyRule)
{
    form.startNew(at(10, 0), opener.action());
    QSignalSpy validity(&form, &CreateEventViewModel::validityChanged);
    form.setTitle(QStringLiteral(" \n\t "));
    EXPECT_FALSE(form.isValid());
    form.setTitle(QStringLiteral("  Planning  "));
    EXPECT_TRUE(form.isValid());
    EXPECT_EQ(validity.count(), 1);

    // 600 minutes is 10:00, equal to the start; 9 * 60 = 540 is 9:00, before it, and the caption
    // shows 0m rather than a negative span.
    form.setEndMinuteOfDay(600);
    EXPECT_EQ(form.endTime(), at(10, 0));
    EXPECT_FALSE(form.isValid()) << "end equal to start";
    form.setEndMinuteOfDay(9 * 60);
    EXPECT_FALSE(form.isValid()) << "end before start";
    EXPECT_EQ(form.durationCaption(), QStringLiteral("Duration: 0m"));

    // Moving the start does not move the end.
    form.setStartMinuteOfDay(8 * 60 + 15);
    // The start moves to 8 * 60 + 15 = 495 minutes (8:15) while the end stays 9:00, giving a valid
    // 45 minutes.
    EXPECT_EQ(form.startTime(), at(8, 15));
    EXPECT_EQ(form.endTime(), at(9, 0));
    EXPECT_TRUE(form.isValid());
    EXPECT_EQ(form.durationCaption(), QStringLiteral("Duration: 45m"));
}

TEST_F(CreateEventViewModelTest, aTypedTimeIsKeptOrRefusedWithoutTouchingTheRest)
{
    // One row per locale and typed pair; an absent read means that text is refused, and refusal is
    // the expected error, empty when not checked exactly.
    const struct
    {
        const char *locale;
        const char *start;
        const char *end;
        // Absent: refused, and the time before stays.
        std::optional<QTime> startRead;
        std::optional<QTime> endRead;
        const char *refusal;
    } cases[] = {
        {"en_US", "13:15", "2:45 PM", QTime(13, 15), QTime(14, 45), ""},
        {"en_US", "1:15 pm", "14:45", QTime(13, 15), QTime(14, 45), ""},
        {"en_US", "25:99", "2:45 PM", std::nullopt, QTime(14, 45), ""},
        {"en_US", "13:15", "half past", QTime(13, 15), std::nullopt, "“half past” is not a time. Type it like 1:15 PM."},
        {"es_MX", "13:15", "14:45", QTime(13, 15), QTime(14, 45), ""},
        {"es_MX", "9.30", "tarde", QTime(9, 30), std::nullopt, "«tarde» no es una hora. Escríbela así: 13:15."},
    };
    // Each row starts a fresh form so a refusal from the row before cannot carry over; the row's
    // LocaleAndTables lasts only for that iteration.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.locale << " " << c.start << " / " << c.end);
        LocaleAndTables language{QString::fromLatin1(c.locale)};
        form.startNew(at(10, 0), opener.action());
        form.setTitle(QStringLiteral("Review"));
        form.setDescription(QStringLiteral("Notes"));
        form.setRepeatOption(RepeatOption::Day);

        // enterStartTime answers whether the text was taken; "25:99" is refused and the start
        // stays 10:00, as the value_or below expects.
        EXPECT_EQ(form.enterStartTime(QString::fromUtf8(c.start)), c.startRead.has_value());
        EXPECT_EQ(form.isStartTimeRefused(), !c.startRead.has_value());
        EXPECT_EQ(form.enterEndTime(QString::fromUtf8(c.end)), c.endRead.has_value());
        EXPECT_EQ(form.isEndTimeRefused(), !c.endRead.has_value());
        // The day stays; a refused text leaves the time before.
        EXPECT_EQ(form.startTime(), QDateTime(at(10, 0).date(), c.startRead.value_or(QTime(10, 0)), QTimeZone::utc()));
        EXPECT_EQ(form.endTime(), QDateTime(at(10, 0).date(), c.endRead.value_or(QTime(10, 30)), QTimeZone::utc()));
        // An empty refusal skips the exact wording; the next check still requires an error
        // whenever either text was refused.
        if (*c.refusal) {
            EXPECT_EQ(form.timeEntryError(), QString::fromUtf8(c.refusal));
        }
        // The error is empty exactly when both texts were read; title, description and repeat stay
        // as set before typing.
        EXPECT_EQ(form.timeEntryError().isEmpty(), c.startRead && c.endRead);
        EXPECT_EQ(form.title(), QStringLiteral("Review"));
        EXPECT_EQ(form.description(), QStringLiteral("Notes"));
        EXPECT_EQ(form.repeatOption(), RepeatOption::Day);
    }

    // A refusal lasts until its field takes a time, typed or stepped.
    form.startNew(at(10, 0), opener.action());
    EXPECT_FALSE(form.enterStartTime(QStringLiteral("soon")));
    EXPECT_TRUE(form.enterEndTime(QStringLiteral("11:00")));
    EXPECT_TRUE(form.isStartTimeRefused()) << "the end's time says nothing about the start's text";
    form.setStartMinuteOfDay(10 * 60 + 5);
    EXPECT_TRUE(form.timeEntryError().isEmpty());
    // A refused end keeps the earlier 11:00, and the next accepted text replaces both the time and
    // the refusal.
    EXPECT_FALSE(form.enterEndTime(QStringLiteral("later")));
    EXPECT_TRUE(form.enterEndTime(QStringLiteral("11:30")));
    EXPECT_FALSE(form.isEndTimeRefused());
    EXPECT_EQ(form.endTime(), at(11, 30));
}

// Weekdays run 1 to 7 with a Wednesday as 4; choosing Week with no days chosen seeds the start's
// weekday.
TEST_F(CreateEventViewModelTest, choosingWeekPicksTheStartsWeekdayAndKeepsChosenDaysAcrossOptions)
{
    form.startNew(at(10, 0), opener.action());
    form.setTitle(QStringLiteral("Standup"));
    form.setRepeatOption(RepeatOption::Week);
    EXPECT_EQ(form.recurringWeekdays(), QSet<qint64>{4}) << "a Wednesday start";
    EXPECT_TRUE(form.showsWeekdayChips());
    EXPECT_EQ(form.repeatSummary().value_or("<none>"), QStringLiteral("Every wednesday"));

    // Toggling 6 and 2 adds them to the seeded 4; recurringWeekdaysList returns them sorted.
    form.toggleWeekday(6);
    form.toggleWeekday(2);
    EXPECT_EQ(form.recurringWeekdaysList(), (QList<int>{2, 4, 6}));
    // Under Month the days are hidden and not sent, yet kept: switching back to Week brings back
    // 2, 4 and 6.
    form.setRepeatOption(RepeatOption::Month);
    EXPECT_FALSE(form.showsWeekdayChips());
    EXPECT_EQ(form.values().weekdays, QSet<qint64>()) << "days are sent only for a weekly rule";
    EXPECT_EQ(form.values().frequency, MeetRecurrenceFrequency::monthly);
    form.setRepeatOption(RepeatOption::Week);
    EXPECT_EQ(form.recurringWeekdays(), (QSet<qint64>{2, 4, 6}));

    // Every chip off: Save disabled, the hint, no readable rule.
    for (const int day : {2, 4, 6})
        form.toggleWeekday(day);
    EXPECT_FALSE(form.isValid());
    EXPECT_TRUE(form.showsSelectDayHint());
    EXPECT_FALSE(form.repeatSummary().has_value());
    // Out-of-range days 0 and 8 are ignored rather than added.
    form.toggleWeekday(0);
    form.toggleWeekday(8);
    EXPECT_TRUE(form.recurringWeekdays().isEmpty()) << "no such days";
}

// Editing copies the stored meeting as is: the title keeps its padding and the weekdays stay
// though the rule is daily.
TEST_F(CreateEventViewModelTest, editingKeepsTheMeetingsValuesAsStored)
{
    MeetEntity meet{
        .metName = QStringLiteral("  Late review "),
        .metDate = at(23, 0),
        .metDescription = QStringLiteral("Bring <b>notes</b>\n"),
        .metDuration = 2 * 3600.0,
        .metLocation = QStringLiteral("Room 4"),
        .metRecurrenceFrequency = MeetRecurrenceFrequency::daily,
        .metRecurringWeekdays = {3, 5},
    };
    form.startEditing(meet, opener.action());
    EXPECT_TRUE(form.isEditing());
    EXPECT_EQ(form.sheetTitleKey(), QStringLiteral("create-event-sheet-title-edit"));
    EXPECT_EQ(form.title(), meet.metName);
    EXPECT_EQ(form.repeatOption(), RepeatOption::Day);
    EXPECT_EQ(form.recurringWeekdays(), (QSet<qint64>{3, 5})) << "kept, though not weekly";
    EXPECT_EQ(form.values().weekdays, QSet<qint64>());
    // metDuration is in seconds: 2 * 3600 gives "2h", and 23:00 plus two hours ends at 01:00 on
    // the 10th.
    EXPECT_EQ(form.durationCaption(), QStringLiteral("Duration: 2h"));

    // The end falls on the next day and keeps it when its time changes.
    EXPECT_EQ(form.endTime(), at(1, 0, 10));
    // Minute 30 keeps the end's own day, giving 00:30 on the 10th, still after the 23:00 start on
    // the 9th.
    form.setEndMinuteOfDay(30);
    EXPECT_EQ(form.endTime(), at(0, 30, 10));
    EXPECT_TRUE(form.isValid());

    form.setRepeatOption(RepeatOption::Week);
    EXPECT_EQ(form.values().weekdays, (QSet<qint64>{3, 5}));
}

// The title is trimmed and the description sent untouched; weekdays are the seeded Wednesday 4
// plus the toggled 6, and the end is the default 10:30.
TEST_F(CreateEventViewModelTest, saveHandsTheSixValuesAndClosesWhenNoTextComesBack)
{
    form.startNew(at(10, 0), opener.action());
    form.setTitle(QStringLiteral("  Weekly sync \n"));
    form.setDescription(QStringLiteral("  Agenda:\n- one \n"));
    form.setRepeatOption(RepeatOption::Week);
    form.toggleWeekday(6);
    QSignalSpy saved(&form, &CreateEventViewModel::saved);
    form.save();
    // save() runs asynchronously, so the test waits for isSaving to fall before reading what was
    // recorded.
    ASSERT_TRUE(waitUntil([&] { return !form.isSaving(); }));
    ASSERT_EQ(opener.calls.size(), 1);
    const EventFormValues expected{
        .title = QStringLiteral("Weekly sync"),
        .description = QStringLiteral("  Agenda:\n- one \n"),
        .start = at(10, 0),
        .end = at(10, 30),
        .frequency = MeetRecurrenceFrequency::weekly,
        .weekdays = {4, 6},
    };
    EXPECT_EQ(opener.calls.first(), expected);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_FALSE(form.hasErrorMessage());
}

// A returned text becomes errorMessage and the form keeps its values so the user can retry.
TEST_F(CreateEventViewModelTest, aReturnedTextKeepsTheFormOpenUntilTheNextSave)
{
    form.startNew(at(10, 0), opener.action());
    form.setTitle(QStringLiteral("Sync"));
    QSignalSpy saved(&form, &CreateEventViewModel::saved);

    opener.answer = QStringLiteral("The calendar is read-only");
    form.save();
    ASSERT_TRUE(waitUntil([&] { return !form.isSaving(); }));
    EXPECT_EQ(form.errorMessage(), opener.answer);
    EXPECT_EQ(form.title(), QStringLiteral("Sync"));

    // While the next save runs the text is gone and Save cannot run twice.
    opener.holds = true;
    opener.answer = QString();
    // The held save clears the old text at once, and the second save() during it is ignored: only
    // two calls reach the opener.
    form.save();
    EXPECT_TRUE(form.isSaving());
    EXPECT_FALSE(form.hasErrorMessage());
    form.save();
    opener.release();
    ASSERT_TRUE(waitUntil([&] { return !form.isSaving(); }));
    EXPECT_EQ(opener.calls.size(), 2);
    // An empty text still means "not saved".
    EXPECT_TRUE(form.hasErrorMessage());
    EXPECT_EQ(form.errorMessageText(), QString());
    EXPECT_EQ(saved.count(), 0);
}

// The form is destroyed while its save is held; releasing the opener still lets the coroutine
// reach its end once.
TEST_F(CreateEventViewModelTest, aFormClosedDuringASaveLetsTheSaveFinish)
{
    auto closing = std::make_unique<CreateEventViewModel>();
    closing->startNew(at(10, 0), opener.action());
    closing->setTitle(QStringLiteral("Sync"));
    opener.holds = true;
    closing->save();
    closing.reset();
    opener.release();
    EXPECT_TRUE(waitUntil([&] { return opener.finished == 1; }));
    EXPECT_EQ(opener.calls.size(), 1);
}

// Seconds are cut to whole minutes (59 gives 0m), negatives show 0m, hours never roll into days
// (90000 s is 25h), zero units are dropped (3600 gives 1h), and es_MX spaces its units.
TEST(DurationFormatTest, hoursAndMinutesWithoutZeroUnits)
{
    const struct
    {
        const char *locale;
        qint64 seconds;
        const char *text;
    } cases[] = {
        {"en_US", 0, "0m"},       {"en_US", 59, "0m"},       {"en_US", -300, "0m"}, {"en_US", 60, "1m"},
        {"en_US", 1800, "30m"},   {"en_US", 3600, "1h"},     {"en_US", 5400, "1h 30m"},
        {"en_US", 90000, "25h"},  {"es_MX", 5400, "1 h 30 min"}, {"es_MX", 0, "0 min"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.seconds));
        LocaleAndTables locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(DurationFormat::hoursMinutes(c.seconds), QString::fromUtf8(c.text));
    }
}

#include "CreateEventViewModelTest.moc"
