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
    return QDateTime(QDate(2030, 1, day), QTime(hour, minute), QTimeZone::utc());
}

// The opener's save action: records what it is given and answers `answer`,
// once released when `holds` is set.
class FakeOpener : public QObject
{
    Q_OBJECT
public:
    EventSaveAction action()
    {
        return [this](EventFormValues values) -> QCoro::Task<std::optional<QString>> {
            calls.append(values);
            if (holds)
                co_await qCoro(this, &FakeOpener::released);
            ++finished;
            // A copy: QCoro moves from an lvalue given to co_return.
            co_return std::optional<QString>(answer);
        };
    }
    void release() { Q_EMIT released(); }

    QList<EventFormValues> calls;
    std::optional<QString> answer;
    bool holds = false;
    int finished = 0;

Q_SIGNALS:
    void released();
};

class CreateEventViewModelTest : public testing::Test
{
protected:
    LocaleAndTables locale{QStringLiteral("en_US")};
    FakeOpener opener;
    CreateEventViewModel form;
};

} // namespace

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

TEST_F(CreateEventViewModelTest, saveNeedsATitleAnEndAfterTheStartAndADayForAWeeklyRule)
{
    form.startNew(at(10, 0), opener.action());
    QSignalSpy validity(&form, &CreateEventViewModel::validityChanged);
    form.setTitle(QStringLiteral(" \n\t "));
    EXPECT_FALSE(form.isValid());
    form.setTitle(QStringLiteral("  Planning  "));
    EXPECT_TRUE(form.isValid());
    EXPECT_EQ(validity.count(), 1);

    form.setEndMinuteOfDay(600);
    EXPECT_EQ(form.endTime(), at(10, 0));
    EXPECT_FALSE(form.isValid()) << "end equal to start";
    form.setEndMinuteOfDay(9 * 60);
    EXPECT_FALSE(form.isValid()) << "end before start";
    EXPECT_EQ(form.durationCaption(), QStringLiteral("Duration: 0m"));

    // Moving the start does not move the end.
    form.setStartMinuteOfDay(8 * 60 + 15);
    EXPECT_EQ(form.startTime(), at(8, 15));
    EXPECT_EQ(form.endTime(), at(9, 0));
    EXPECT_TRUE(form.isValid());
    EXPECT_EQ(form.durationCaption(), QStringLiteral("Duration: 45m"));
}

TEST_F(CreateEventViewModelTest, choosingWeekPicksTheStartsWeekdayAndKeepsChosenDaysAcrossOptions)
{
    form.startNew(at(10, 0), opener.action());
    form.setTitle(QStringLiteral("Standup"));
    form.setRepeatOption(RepeatOption::Week);
    EXPECT_EQ(form.recurringWeekdays(), QSet<qint64>{4}) << "a Wednesday start";
    EXPECT_TRUE(form.showsWeekdayChips());
    EXPECT_EQ(form.repeatSummary().value_or("<none>"), QStringLiteral("Every wednesday"));

    form.toggleWeekday(6);
    form.toggleWeekday(2);
    EXPECT_EQ(form.recurringWeekdaysList(), (QList<int>{2, 4, 6}));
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
    form.toggleWeekday(0);
    form.toggleWeekday(8);
    EXPECT_TRUE(form.recurringWeekdays().isEmpty()) << "no such days";
}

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
    EXPECT_EQ(form.durationCaption(), QStringLiteral("Duration: 2h"));

    // The end falls on the next day and keeps it when its time changes.
    EXPECT_EQ(form.endTime(), at(1, 0, 10));
    form.setEndMinuteOfDay(30);
    EXPECT_EQ(form.endTime(), at(0, 30, 10));
    EXPECT_TRUE(form.isValid());

    form.setRepeatOption(RepeatOption::Week);
    EXPECT_EQ(form.values().weekdays, (QSet<qint64>{3, 5}));
}

TEST_F(CreateEventViewModelTest, saveHandsTheSixValuesAndClosesWhenNoTextComesBack)
{
    form.startNew(at(10, 0), opener.action());
    form.setTitle(QStringLiteral("  Weekly sync \n"));
    form.setDescription(QStringLiteral("  Agenda:\n- one \n"));
    form.setRepeatOption(RepeatOption::Week);
    form.toggleWeekday(6);
    QSignalSpy saved(&form, &CreateEventViewModel::saved);
    form.save();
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
