/*
 * Tests the view model that turns one widget entry into what the widget draws. This covers which
 * timed and all-day meetings show, how many rows each family holds and how many overflow, plus
 * sizes, state messages, chevrons, the weekday badge and colours. The fixture sets a UTC calendar,
 * the US English locale and a clock returning the now field, so moving now and calling refresh
 * redraws the same entry at a later time. Each case feeds an entry through setEntry, then reads
 * the model's getters and its two row models. No translator is installed, so texts come back as
 * their keys.
 */
#include "ScheduleWidgetViewModel.h"

#include <ReadableColor.h>

#include <QtPrinting.h>

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>

#include <gtest/gtest.h>

using tollis::meetings::MeetColor;
using tollis::meetings::MeetEntity;
using namespace tollis::widget;

namespace {

const QTimeZone utc = QTimeZone::utc();
// Every case draws at 12:00 on Friday 14 March 2025 (the process runs in UTC).
const QDateTime noon(QDate(2025, 3, 14), QTime(12, 0), utc);

MeetEntity timed(const QString &name, const QDateTime &start, double minutes, const QString &colour = QStringLiteral("#5CC2C6"))
{
    // Minutes become seconds for metDuration.
    return MeetEntity{.metName = name, .metDate = start, .metDuration = minutes * 60, .metColor = MeetColor{colour}};
}

MeetEntity allDay(const QString &name, const QString &colour = QStringLiteral("#FF9500"))
{
    // An all-day meeting starts at midnight on 14 March and lasts 86400 seconds.
    return MeetEntity{.metName = name, .metDate = QDateTime(QDate(2025, 3, 14), QTime(0, 0), utc),
                      .metDuration = 86400, .metColor = MeetColor{colour}, .metIsAllDay = true};
}

QList<MeetEntity> timedMeetings(int count, const QDateTime &firstStart)
{
    QList<MeetEntity> list;
    for (int i = 0; i < count; ++i)
        list << timed(QStringLiteral("Meeting %1").arg(i + 1), firstStart.addSecs(i * 1800), 25);
    return list;
}

QStringList namesOf(const QList<MeetEntity> &meetings)
{
    QStringList names;
    for (const MeetEntity &meeting : meetings)
        names << meeting.metName;
    return names;
}

class ScheduleWidgetViewModelTest : public testing::Test
{
protected:
    ScheduleWidgetViewModelTest()
    {
        model.setCalendar(utc);
        // The clock lambda reads the field when called, so a case can change now and then call
        // refresh.
        model.setNow([this] { return now; });
        model.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void show(const QList<MeetEntity> &meetings, qint64 offset = 0, const QDateTime &date = noon, bool accessError = false)
    {
        // The fields go in the order date, meetings, access flag, offset.
        model.setEntry(ScheduleWidgetEntry{date, meetings, accessError, offset});
    }

    QDateTime now = noon;
    ScheduleWidgetViewModel model;
};

TEST_F(ScheduleWidgetViewModelTest, TodayDropsMeetingsThatHaveEndedAndKeepsAllDayOnes)
{
    // With now at 12:00, a timed meeting stays only if it ends after now. So 11:29 to 11:59 and
    // 11:30 to 12:00 drop, as does a zero-length one at 12:00, while a zero-length one at 12:01
    // stays; the all-day one goes to its own list.
    show({
        timed(QStringLiteral("Ended a minute ago"), noon.addSecs(-31 * 60), 30),
        timed(QStringLiteral("Ends now"), noon.addSecs(-30 * 60), 30),
        timed(QStringLiteral("Under way"), noon.addSecs(-10 * 60), 30),
        timed(QStringLiteral("Zero length now"), noon, 0),
        timed(QStringLiteral("Zero length later"), noon.addSecs(60), 0),
        allDay(QStringLiteral("Holiday")),
        timed(QStringLiteral("Afternoon"), noon.addSecs(3 * 3600), 60),
    });
    EXPECT_EQ(namesOf(model.timedMeetings()),
              (QStringList{QStringLiteral("Under way"), QStringLiteral("Zero length later"), QStringLiteral("Afternoon")}));
    EXPECT_EQ(namesOf(model.allDayMeetings()), QStringList{QStringLiteral("Holiday")});

    // The same entry drawn later: what ended in between drops out.
    now = noon.addSecs(3600);
    // At 13:00 "Under way" (ended 12:20) and "Zero length later" (12:01) drop, so only the 15:00
    // one is left.
    model.refresh();
    EXPECT_EQ(namesOf(model.timedMeetings()), QStringList{QStringLiteral("Afternoon")});
}

TEST_F(ScheduleWidgetViewModelTest, AnyOtherDayShowsEveryTimedMeeting)
{
    // Yesterday, all of it over; and an entry made before midnight that is
    // drawn after it.
    const QDateTime yesterday = noon.addDays(-1);
    const QList<MeetEntity> meetings{timed(QStringLiteral("Morning"), yesterday.addSecs(-3 * 3600), 30),
                                     timed(QStringLiteral("Evening"), yesterday.addSecs(10 * 3600), 60)};
    show(meetings, -1, yesterday);
    EXPECT_EQ(model.timedMeetings().size(), 2);

    now = QDateTime(QDate(2025, 3, 14), QTime(0, 5), utc);
    // The offset is 0, but the entry is dated 13 March and drawn at 00:05 on the 14th; the entry's
    // day is not today, so nothing is dropped.
    show(meetings, 0, QDateTime(QDate(2025, 3, 13), QTime(23, 55), utc));
    EXPECT_EQ(model.timedMeetings().size(), 2);
}

TEST_F(ScheduleWidgetViewModelTest, EachFamilyShowsItsNumberOfRowsAndCountsTheRest)
{
    struct Case { const char *name; ScheduleWidgetFamily family; int meetings; int visible; qint64 overflow; int cardHeight; };
    // Small and medium show 3 rows, large 8 and any other family 7, and the overflow is the rest,
    // so large with 12 leaves 4. Only small has the shorter 18-pixel card.
    const Case cases[] = {
        {"smallTen", ScheduleWidgetFamily::systemSmall, 10, 3, 7, 18},
        {"mediumTen", ScheduleWidgetFamily::systemMedium, 10, 3, 7, 24},
        {"largeTen", ScheduleWidgetFamily::systemLarge, 10, 8, 2, 24},
        {"largeTwelve", ScheduleWidgetFamily::systemLarge, 12, 8, 4, 24},
        {"smallFour", ScheduleWidgetFamily::systemSmall, 4, 3, 1, 18},
        {"mediumThree", ScheduleWidgetFamily::systemMedium, 3, 3, 0, 24},
        {"otherFamilyTen", ScheduleWidgetFamily::systemExtraLarge, 10, 7, 3, 24},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model.setFamily(c.family);
        // All meetings start from 13:00, after now, so none is dropped before the rows are
        // counted.
        show(timedMeetings(c.meetings, noon.addSecs(3600)));
        EXPECT_EQ(model.visibleMeetings(), model.timedMeetings().mid(0, c.visible));
        EXPECT_EQ(model.visibleMeetingsModel()->rowCount(), c.visible);
        EXPECT_EQ(model.overflowCount(), c.overflow);
        EXPECT_EQ(model.overflowText(), QStringLiteral("+%1").arg(c.overflow)) << "untranslated";
        EXPECT_EQ(model.cardHeight(), c.cardHeight);
        EXPECT_EQ(model.showsDuration(), c.family != ScheduleWidgetFamily::systemSmall);
        EXPECT_FALSE(model.showsEmptyState());
    }
}

TEST_F(ScheduleWidgetViewModelTest, SizesFollowTheFamily)
{
    struct Case { ScheduleWidgetFamily family; int badge; int spacing; int time; int title; };
    // Small is the only family with smaller sizes; the others share one set.
    const Case cases[] = {
        {ScheduleWidgetFamily::systemSmall, 14, 3, 8, 10},
        {ScheduleWidgetFamily::systemMedium, 16, 6, 10, 12},
        {ScheduleWidgetFamily::systemLarge, 16, 6, 10, 12},
        {ScheduleWidgetFamily::systemExtraLarge, 16, 6, 10, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.family));
        model.setFamily(c.family);
        EXPECT_EQ(model.badgePixelSize(), c.badge);
        EXPECT_EQ(model.rowSpacing(), c.spacing);
        EXPECT_EQ(model.timePixelSize(), c.time);
        EXPECT_EQ(model.titlePixelSize(), c.title);
    }
}

TEST_F(ScheduleWidgetViewModelTest, TheAllDaySectionAndHeaderPaddingDependOnTheFamily)
{
    struct Case { const char *name; ScheduleWidgetFamily family; bool withAllDay; bool section; int padding; };
    // The all-day section shows only for the large and other families when they have all-day
    // meetings. The header padding is 25 only for large without any, and 10 otherwise.
    const Case cases[] = {
        {"largeWithAllDay", ScheduleWidgetFamily::systemLarge, true, true, 10},
        {"largeWithout", ScheduleWidgetFamily::systemLarge, false, false, 25},
        {"mediumWithAllDay", ScheduleWidgetFamily::systemMedium, true, false, 10},
        {"smallWithAllDay", ScheduleWidgetFamily::systemSmall, true, false, 10},
        {"otherWithAllDay", ScheduleWidgetFamily::systemExtraLarge, true, true, 10},
        {"otherWithout", ScheduleWidgetFamily::systemExtraLarge, false, false, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model.setFamily(c.family);
        // No timed meeting: the state message fills the space below.
        show(c.withAllDay ? QList<MeetEntity>{allDay(QStringLiteral("Holiday")), allDay(QStringLiteral("Trip"))}
                          : QList<MeetEntity>{});
        EXPECT_EQ(model.showsAllDaySection(), c.section);
        EXPECT_EQ(model.headerBottomPadding(), c.padding);
        EXPECT_TRUE(model.showsEmptyState());
        // The untranslated key comes back because no table is installed.
        EXPECT_EQ(model.stateMessage(), QStringLiteral("schedule-widget-empty-state"));
    }
    // The section sets no limit.
    model.setFamily(ScheduleWidgetFamily::systemLarge);
    QList<MeetEntity> many;
    for (int i = 0; i < 12; ++i)
        many << allDay(QStringLiteral("Day %1").arg(i));
    show(many);
    // All 12 all-day meetings get rows, since the section has no cap, unlike the timed rows.
    EXPECT_EQ(model.allDayMeetingsModel()->rowCount(), 12);
}

TEST_F(ScheduleWidgetViewModelTest, DeniedAccessShowsThePermissionMessage)
{
    model.setFamily(ScheduleWidgetFamily::systemLarge);
    // With the access flag set, the permission message replaces the empty-day one and the section
    // is hidden.
    show({}, 0, noon, true);
    EXPECT_TRUE(model.showsEmptyState());
    EXPECT_FALSE(model.showsAllDaySection());
    EXPECT_EQ(model.stateMessage(), QStringLiteral("schedule-widget-no-permission"));
}

TEST_F(ScheduleWidgetViewModelTest, ChevronsHideAtTenDaysFromTodayAsRead)
{
    struct Case { qint64 offset; bool previous; bool next; };
    // Previous hides at -10 or below and next at 10 or above, so 25 and -25, which lie beyond the
    // store's bound, also hide their chevron.
    const Case cases[] = {{0, true, true}, {-9, true, true}, {-10, false, true}, {9, true, true},
                          {10, true, false}, {25, true, false}, {-25, false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.offset);
        show({}, c.offset);
        EXPECT_EQ(model.showsPreviousDayButton(), c.previous);
        EXPECT_EQ(model.showsNextDayButton(), c.next);

        // A hidden chevron runs nothing, even when asked directly.
        QSignalSpy previous(&model, &ScheduleWidgetViewModel::previousDayRequested);
        QSignalSpy next(&model, &ScheduleWidgetViewModel::nextDayRequested);
        model.showPreviousDay();
        model.showNextDay();
        EXPECT_EQ(previous.count(), c.previous ? 1 : 0);
        EXPECT_EQ(next.count(), c.next ? 1 : 0);
    }
}

TEST_F(ScheduleWidgetViewModelTest, BadgeAndColoursFollowTheLocaleAndTheAppearance)
{
    model.setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    // 12 March 2025 is a Wednesday, and the day number text keeps the leading blank.
    show({}, 0, QDateTime(QDate(2025, 3, 12), QTime(9, 0), utc));
    EXPECT_EQ(model.weekdayName(), QStringLiteral("Miércoles"));
    EXPECT_EQ(model.dayNumber(), 12);
    EXPECT_EQ(model.dayNumberText(), QStringLiteral(" 12"));

    model.setDark(false);
    // Light gives a teal brand colour on white with black text; dark gives another brand colour on
    // black with white text.
    EXPECT_EQ(model.brandColor(), QColor::fromRgb(0x5C, 0xC2, 0xC6));
    EXPECT_EQ(model.backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(model.primaryTextColor(), QColor(Qt::black));
    model.setDark(true);
    EXPECT_EQ(model.brandColor(), QColor::fromRgb(0x69, 0x6F, 0x9B));
    EXPECT_EQ(model.backgroundColor(), QColor(Qt::black));
    EXPECT_EQ(model.primaryTextColor(), QColor(Qt::white));
}

TEST_F(ScheduleWidgetViewModelTest, RowsCarryTheirWrittenTimesAndColours)
{
    const QColor accent = QColor::fromRgb(0x12, 0x34, 0x56);
    model.setAccentColor(accent);
    // The tester checks the row model's consistency on every change and fails at once on a breach.
    QAbstractItemModelTester tester(model.visibleMeetingsModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QList<MeetEntity> meetings{
        timed(QStringLiteral("Review"), QDateTime(QDate(2025, 3, 14), QTime(14, 5), utc), 90, QStringLiteral("#5cc2c6")),
        timed(QStringLiteral("Sync"), QDateTime(QDate(2025, 3, 14), QTime(15, 0), utc), 60, QStringLiteral("5CC2C6")),
        timed(QStringLiteral("Call"), QDateTime(QDate(2025, 3, 14), QTime(16, 0), utc), 45, QStringLiteral("#FFF")),
    };
    using Role = ScheduleWidgetMeetingListModel::Role;
    const auto value = [this](int row, Role role) {
        return model.visibleMeetingsModel()->data(model.visibleMeetingsModel()->index(row), role);
    };

    model.setFamily(ScheduleWidgetFamily::systemMedium);
    show(meetings);
    EXPECT_EQ(value(0, Role::TimeTextRole).toString(), QStringLiteral("02:05 p.m."));
    EXPECT_EQ(value(0, Role::DurationTextRole).toString(), QStringLiteral("1h 30m"));
    EXPECT_EQ(value(0, Role::NameRole).toString(), QStringLiteral("Review"));
    EXPECT_EQ(value(0, Role::ColorRole).value<QColor>(), QColor::fromRgb(0x5C, 0xC2, 0xC6));
    EXPECT_EQ(value(1, Role::ColorRole).value<QColor>(), value(0, Role::ColorRole).value<QColor>());
    EXPECT_EQ(value(2, Role::ColorRole).value<QColor>(), accent);
    EXPECT_EQ(value(2, Role::DurationTextRole).toString(), QStringLiteral("45m"));

    model.setFamily(ScheduleWidgetFamily::systemSmall);
    // After switching to small, the same row writes the time without the meridiem.
    EXPECT_EQ(value(0, Role::TimeTextRole).toString(), QStringLiteral("02:05"));
    // QML reads the colour under the role name "rowColor".
    EXPECT_EQ(model.visibleMeetingsModel()->roleNames().value(Role::ColorRole), QByteArray("rowColor"));
}

// An all-day row writes its name in its own colour on a tint of it, and the
// header its weekday name in the brand colour on the background: where that
// colour would not read (orange or teal on white, blue or purple on black),
// the text takes a shade of it that does, in either appearance.
TEST_F(ScheduleWidgetViewModelTest, AllDayNamesAndTheWeekdayReadInLightAndDark)
{
    using tollis::meetings::ReadableColor;
    using tollis::meetings::RgbColor;
    using Role = ScheduleWidgetMeetingListModel::Role;
    // Converts to the library's RGB triple for the contrast helpers.
    const auto rgbOf = [](const QColor &color) { return RgbColor{color.red(), color.green(), color.blue()}; };
    // Twelve colours from light to near-black and white, each used as both the name and the colour
    // of an all-day row.
    const char *colours[] = {"#5CC2C6", "#FF9500", "#FFCC00", "#34C759", "#007AFF", "#5856D6",
                             "#AF52DE", "#FF2D55", "#A2845E", "#8E8E93", "#1C1C1E", "#FFFFFF"};
    QList<MeetEntity> meetings;
    for (const char *colour : colours)
        meetings << allDay(QString::fromLatin1(colour), QString::fromLatin1(colour));
    show(meetings);
    ScheduleWidgetMeetingListModel *rows = model.allDayMeetingsModel();
    ASSERT_EQ(rows->rowCount(), int(std::size(colours)));
    EXPECT_EQ(rows->roleNames().value(Role::TextColorRole), QByteArray("textColor"));

    for (const bool dark : {false, true}) {
        model.setDark(dark);
        {
            SCOPED_TRACE(dark ? "weekday, dark" : "weekday, light");
            const QColor brand = model.brandColor();
            const QColor text = model.brandTextColor();
            // The weekday text must reach the minimum contrast on the background, stay under 5.0
            // and keep the brand's hue within 12 degrees.
            const double ratio = ReadableColor::contrastRatio(rgbOf(text), rgbOf(model.backgroundColor()));
            EXPECT_GE(ratio, ReadableColor::minimumContrast) << qPrintable(text.name());
            EXPECT_LT(ratio, 5.0) << "moved no further than it takes: " << qPrintable(text.name());
            EXPECT_NEAR(text.hsvHue(), brand.hsvHue(), 12) << qPrintable(text.name());
        }
        for (int row = 0; row < rows->rowCount(); ++row) {
            SCOPED_TRACE(std::string(colours[row]) + (dark ? " dark" : " light"));
            const QModelIndex index = rows->index(row);
            const QColor colour = index.data(Role::ColorRole).value<QColor>();
            const QColor tint = index.data(Role::TintColorRole).value<QColor>();
            const QColor text = index.data(Role::TextColorRole).value<QColor>();
            // The tint differs from the row colour only in alpha.
            EXPECT_EQ(tint.rgb(), colour.rgb()) << "the tint keeps the row's colour";
            // The ground the text is read on is the tint blended over the background by its alpha.
            const RgbColor ground = ReadableColor::over(rgbOf(tint), tint.alphaF(), rgbOf(model.backgroundColor()));
            EXPECT_GE(ReadableColor::contrastRatio(rgbOf(text), ground), ReadableColor::minimumContrast)
                << qPrintable(text.name());
            // A colour that already reaches the minimum contrast on that ground must come back
            // unchanged.
            if (ReadableColor::contrastRatio(rgbOf(colour), ground) >= ReadableColor::minimumContrast) {
                EXPECT_EQ(text, colour) << "a colour that reads stays as it is";
            }
        }
    }
}

} // namespace
