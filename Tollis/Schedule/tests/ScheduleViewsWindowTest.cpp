// The schedule's views in a small window, assembled as the daily screen
// assembles them, driven with the mouse and the keyboard as a user would.
#include "AllDayEventsModel.h"
#include "DailyEventCardController.h"
#include "DailyEventsDateNavigatorViewModel.h"
#include "DailyEventsTimeRangeControl.h"
#include "DailyScheduleTimelineModel.h"
#include "MeetDetailViewModel.h"
#include "MeetListVariant.h"

#include "../../Events/tests/EventsTestSupport.h"
#include "AccessibilityCheck.h"
#include "AlarmEngineForTests.h"
#include "AppClock.h"
#include "Color.h"
#include "MainWindowFixture.h"
#include "QtPrinting.h"
#include "QuickTestHelpers.h"
#include "ScheduleTestSupport.h"
#include "ScreenChecks.h"
#include "tollisApp.h"

#include <TestEnvironment.h>

#include "Defaults/Defaults.h"

#include <MeetAlarmUtil.h>

#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

// Links in the statically built QML module, so the hosts' `import Tollis` resolves.
Q_IMPORT_QML_PLUGIN(TollisPlugin)

using namespace tollis::app;
using tollis::meetings::MeetEntity;
using tollis::test::AccessibilityCheck;
using tollis::test::backendMeet;
using tollis::test::clickCentre;
using tollis::test::findItem;
using tollis::test::isShown;
using tollis::test::LocaleAndTables;
using tollis::test::onDay;
using tollis::test::saveArtifact;
using tollis::test::showHost;
using tollis::test::waitUntil;

namespace {

// The schedule column as the daily screen lays it out: the navigator, a
// divider, then the all-day section and the timeline in a scroll view.
const char scheduleHostQml[] = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

Rectangle {
    id: host
    width: 760
    height: 900
    color: palette.window

    property var timed
    property var allDay
    property date selectedDate
    property date minDate
    property date maxDate
    // What the screen would open for the last request.
    property string lastRequest: ""

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 38
        anchors.rightMargin: 38
        spacing: 0

        DailyEventsDateNavigatorView {
            objectName: "navigator"
            Layout.fillWidth: true
            selectedDate: host.selectedDate
            minDate: host.minDate
            maxDate: host.maxDate
            dayEvents: host.timed
            // As the screen does: the asked day is shown.
            onDateRequested: (date) => host.selectedDate = date
        }

        Label {
            objectName: "lastRequest"
            Layout.fillWidth: true
            text: host.lastRequest
        }

        MenuSeparator { Layout.fillWidth: true; padding: 0 }

        ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth

            ColumnLayout {
                // Clear of the scroll bar, which lies over the content.
                width: scroll.availableWidth - scroll.ScrollBar.vertical.width - 4
                spacing: 0

                AllDayEventsSectionView {
                    objectName: "allDay"
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    meets: host.allDay
                    onEditRequested: (meet) => host.lastRequest = "Edit " + meet
                    onDeleteRequested: (meet) => host.lastRequest = "Delete " + meet
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    implicitHeight: 1.5
                    color: Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.2)
                }

                DailyScheduleTimelineView {
                    objectName: "timeline"
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    Layout.bottomMargin: 16
                    meets: host.timed
                    startHour: 8
                    endHour: 18
                    selectedDate: host.selectedDate
                    onCreateRequested: (start) => host.lastRequest = "Create " + start
                    onEditRequested: (meet) => host.lastRequest = "Edit " + meet
                    onDeleteRequested: (meet) => host.lastRequest = "Delete " + meet
                }
            }
        }
    }
}
)";

// The settings window's schedule tab holds the control under its heading.
const char hoursHostQml[] = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

Rectangle {
    width: 520
    height: 120
    color: palette.window

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 10

        Label {
            text: "Visible hours"
            font.bold: true
        }

        DailyEventsTimeRangeControlView {
            objectName: "hoursControl"
            Layout.fillWidth: true
        }

        Item { Layout.fillHeight: true }
    }
}
)";

// A meeting created in the application: editable and deletable in its detail.
MeetEntity editable(MeetEntity meet)
{
    // The identifier is built from the meeting's own id, so each meeting gets its own .ics name.
    meet.metOriginalIdentifier = QStringLiteral("tollis/") + meet.metId.toString(QUuid::WithoutBraces) + ".ics";
    return meet;
}

// Each test gets an en_US locale and an application clock pinned to 10:12 on the test day. Both
// are members, so they last the whole test. fillDay() fills the meetings and hostProperties()
// hands them to the QML host.
class ScheduleViewsWindowTest : public testing::Test
{
protected:
    // Runs the application's process setup before any view is built.
    void SetUp() override { tollisApp::prepareProcess(); }

    // Looks the item up by objectName from the view's root; null when there is none.
    QQuickItem *item(QQuickView &view, const QString &name) { return findItem(view.contentItem(), name); }

    // The card of `meet` (the first of its id).
    QQuickItem *card(QQuickView &view, const MeetEntity &meet)
    {
        // A card's objectName is this prefix, the meeting's id without braces, a dash and a
        // suffix. A prefix match finds the card whatever its suffix is.
        const QString prefix = QStringLiteral("dailyEventCard-") + meet.metId.toString(QUuid::WithoutBraces) + "-";
        QQuickItem *found = nullptr;
        // A depth-first walk of the whole tree. It keeps the first match in visit order but still
        // visits every node.
        std::function<void(QQuickItem *)> visit = [&](QQuickItem *node) {
            if (!found && node->objectName().startsWith(prefix))
                found = node;
            for (QQuickItem *child : node->childItems())
                visit(child);
        };
        visit(view.contentItem());
        return found;
    }

    static DailyEventCardController *controllerOf(QQuickItem *card)
    {
        // Null-safe: a missing card gives a null controller instead of failing in this lookup.
        return card ? card->property("controller").value<DailyEventCardController *>() : nullptr;
    }

    // The day shown in the pictures: overlapping, compact, long and all-day
    // meetings, the current time at 10:12, one meeting armed.
    void fillDay()
    {
        // standup lasts 900 s, exactly 15 minutes, which is the compact case checked later. design
        // runs 5400 s, 10:00–11:30, so it overlaps the 1:1 at 10:30 and the interview at 11:00.
        standup = editable(backendMeet("Team standup", onDay(9, 0), 900, "#FF9500"));
        design = editable(backendMeet("Design review with the platform and mobile teams", onDay(10, 0), 5400, "#5856D6"));
        design.metLocation = QStringLiteral("Room 4");
        oneOnOne = backendMeet("1:1 Ana", onDay(10, 30), 1800, "#34C759");
        interview = backendMeet("Interview", onDay(11, 0), 2700, "#FF2D55");
        // focus is given a string that is not a colour. It also sits at index 4 of timed, which
        // the rename loop replaces.
        focus = backendMeet("Focus time", onDay(13, 0), 7200, "not a colour");
        quick = backendMeet("Quick sync", onDay(15, 30), 600, "#007AFF");
        timed = {standup, design, oneOnOne, interview, focus, quick};
        // All-day meetings start at midnight and last 86400 s. They go to the host as a separate
        // list, not with the timed ones.
        MeetEntity holiday = backendMeet("Company offsite", onDay(0, 0), 86400, "#AF52DE");
        holiday.metIsAllDay = true;
        MeetEntity trip = backendMeet("Ana out of office", onDay(0, 0), 86400, "#FF9500");
        trip.metIsAllDay = true;
        allDay = {holiday, trip};
    }

    QVariantMap hostProperties() const
    {
        // The selected day carries the clock's moment, 10:12. The navigator may move three months
        // either way from it.
        return {
            {QStringLiteral("timed"), MeetListVariant::fromMeets(timed)},
            {QStringLiteral("allDay"), MeetListVariant::fromMeets(allDay)},
            {QStringLiteral("selectedDate"), onDay(10, 12)},
            {QStringLiteral("minDate"), onDay(10, 12).addMonths(-3)},
            {QStringLiteral("maxDate"), onDay(10, 12).addMonths(3)},
        };
    }

    LocaleAndTables locale{QStringLiteral("en_US")};
    // Pins the application clock to 10:12 on the test day. The first test moves it with set() and
    // puts it back to this value.
    AppClock::Override clock{onDay(10, 12)};
    MeetEntity standup, design, oneOnOne, interview, focus, quick;
    QList<MeetEntity> timed, allDay;
};

// What the views asked of the screen, as the screen hears it.
struct Requests
{
    // The spies attach when the object is made, so they count only signals emitted after that. The
    // named items must already exist at this point.
    explicit Requests(QQuickView &view)
        : timelineEdits(findItem(view.contentItem(), QStringLiteral("timeline")), SIGNAL(editRequested(QVariant)))
        , rowEdits(findItem(view.contentItem(), QStringLiteral("allDay")), SIGNAL(editRequested(QVariant)))
        , timelineDeletes(findItem(view.contentItem(), QStringLiteral("timeline")), SIGNAL(deleteRequested(QVariant)))
        , rowDeletes(findItem(view.contentItem(), QStringLiteral("allDay")), SIGNAL(deleteRequested(QVariant)))
        , creates(findItem(view.contentItem(), QStringLiteral("timeline")), SIGNAL(createRequested(QDateTime)))
        , dates(findItem(view.contentItem(), QStringLiteral("navigator")), SIGNAL(dateRequested(QDateTime)))
    {
    }

    // Reads the first argument of each emitted signal as a meeting, in the order the signals came.
    static QList<MeetEntity> meetsOf(const QSignalSpy &spy)
    {
        QList<MeetEntity> meets;
        for (const QList<QVariant> &call : spy)
            meets.append(call.at(0).value<MeetEntity>());
        return meets;
    }
    static QList<QDateTime> datesOf(const QSignalSpy &spy)
    {
        QList<QDateTime> list;
        for (const QList<QVariant> &call : spy)
            list.append(call.at(0).toDateTime());
        return list;
    }

    QSignalSpy timelineEdits;
    QSignalSpy rowEdits;
    QSignalSpy timelineDeletes;
    QSignalSpy rowDeletes;
    QSignalSpy creates;
    QSignalSpy dates;
};

// The open detail, once its meeting's state has loaded and the popup is
// laid out with it (it grows and moves as it loads); null when none opens.
QQuickItem *openDetail(QQuickView &view)
{
    // Looks the detail up afresh on each try until it is shown and its view model reports loaded.
    QQuickItem *detail = nullptr;
    const bool loaded = waitUntil([&] {
        detail = findItem(view.contentItem(), QStringLiteral("meetDetailPopoverDetail"));
        auto *state = detail ? detail->property("viewModel").value<MeetDetailViewModel *>() : nullptr;
        return isShown(detail) && state && state->isLoaded();
    });
    // Returns null when either wait times out, so callers assert on the result.
    if (!loaded || !tollis::test::waitUntilLaidOut(&view))
        return nullptr;
    return detail;
}

// The texts of cards and all-day rows that read below WCAG AA on their own
// background (a tint of the meeting's colour over the window's), and the
// current time's on its red capsule, as "text on background: ratio".
QStringList hardToRead(QQuickItem *root, const QColor &window)
{
    QStringList found;
    // Walks down the tree carrying the background in force. A node whose found fill is its own
    // direct child takes that fill, composited over the window colour, and passes it on to its
    // descendants.
    const std::function<void(QQuickItem *, QColor)> visit = [&](QQuickItem *node, QColor ground) {
        for (const char *background : {"dailyEventCardBackground", "allDayEventRowBackground", "dailyScheduleCurrentTimeCapsule"}) {
            if (QQuickItem *fill = findItem(node, QLatin1String(background)); fill && fill->parentItem() == node)
                ground = Color::composited(fill->property("color").value<QColor>(), window);
        }
        // Only visible, non-empty texts are measured. The invalid starting colour keeps texts
        // outside any card, row or capsule out of the count.
        if (ground.isValid() && node->inherits("QQuickText") && node->isVisible()
            && !node->property("text").toString().isEmpty()) {
            QColor text = node->property("color").value<QColor>();
            qreal opacity = text.alphaF();
            // Effective opacity is the colour's alpha times the opacity of the text item and of
            // each ancestor below root. For example, alpha 1.0 in a 0.6 item under a 0.5 card
            // gives 0.3.
            for (const QQuickItem *up = node; up && up != root; up = up->parentItem())
                opacity *= up->opacity();
            text.setAlphaF(float(opacity));
            // The faded text is blended over its ground and then compared with that ground, so a
            // lower opacity lowers the ratio.
            const double ratio = Color::contrastRatio(Color::composited(text, ground), ground);
            // Each text below the pass mark is listed with its ratio to two decimals.
            if (ratio < Color::readableContrast)
                found.append(QStringLiteral("%1 on %2: %3").arg(node->property("text").toString(), ground.name()).arg(ratio, 0, 'f', 2));
        }
        for (QQuickItem *child : node->childItems())
            visit(child, ground);
    };
    visit(root, QColor());
    return found;
}

// True once the detail is gone or hidden; false if the wait times out.
bool isDetailClosed(QQuickView &view)
{
    return waitUntil([&] { return !isShown(findItem(view.contentItem(), QStringLiteral("meetDetailPopoverDetail"))); });
}

} // namespace

TEST_F(ScheduleViewsWindowTest, aDayWithOverlappingCompactAndAllDayMeetings)
{
    // The alarm engine lives for the whole test, which is the only one that arms alarms.
    tollis::test::AlarmEngineForTests engine;
    fillDay();
    // With only the interview armed, the day counts as partly armed, which is the state the day
    // switch is clicked in below.
    ASSERT_TRUE(MeetAlarmUtil::setAlarm(interview));
    QQuickView view;
    ASSERT_TRUE(showHost(view, scheduleHostQml, QStringLiteral("ScheduleHost.qml"), hostProperties()));
    QObject *host = view.rootObject();

    QQuickItem *interviewCard = nullptr;
    // Cards appear asynchronously. The assignment inside the lambda keeps the last lookup for
    // later checks.
    ASSERT_TRUE(waitUntil([&] { return isShown(interviewCard = card(view, interview)); }));
    ASSERT_TRUE(waitUntil([&] { return controllerOf(interviewCard)->isAlarmSet(); }));
    // 10:00, 10:30 and 11:00 overlap: three columns in the lane.
    EXPECT_NEAR(card(view, design)->width(), card(view, oneOnOne)->width(), 0.01);
    // The columns run left to right in start order, with design first.
    EXPECT_LT(card(view, design)->x(), card(view, oneOnOne)->x());
    EXPECT_TRUE(controllerOf(card(view, standup))->isCompact());
    EXPECT_FALSE(controllerOf(card(view, design))->isCompact());
    EXPECT_FALSE(findItem(card(view, standup), QStringLiteral("dailyEventCardCompactTime"))->isVisible())
        << "exactly 15 minutes: no time";
    // quick, only 10 minutes long, does show its compact time.
    EXPECT_TRUE(findItem(card(view, quick), QStringLiteral("dailyEventCardCompactTime"))->isVisible());
    EXPECT_TRUE(isShown(item(view, QStringLiteral("dailyScheduleCurrentTime"))));
    // An all-day row's name ends in its index, here 0 for the offsite.
    EXPECT_TRUE(isShown(item(view, QStringLiteral("allDayEventRow-") + allDay[0].metId.toString(QUuid::WithoutBraces) + "-0")));
    QQuickItem *alarmSwitch = item(view, QStringLiteral("dailyEventsDayAlarmButton"));
    ASSERT_TRUE(waitUntil([&] { return isShown(alarmSwitch); }));
    saveArtifact(&view, QStringLiteral("day-timeline"));
    // An empty list means every measured text reaches the contrast mark on the light palette.
    EXPECT_EQ(hardToRead(view.contentItem(), QGuiApplication::palette().color(QPalette::Window)), QStringList());
    // Kept so the test can wait for the host to go back to these colours after the dark override
    // ends.
    const QPalette light = QGuiApplication::palette();
    {
        // The same day on a dark palette: every text but the meetings' own
        // colours follows the window's palette, and those still read.
        const tollis::test::PaletteOverride dark(tollis::test::darkPalette());
        // The host's colour follows palette.window. This waits until the dark palette has reached
        // the view.
        EXPECT_TRUE(waitUntil([&] { return host->property("color").value<QColor>() == QColor(0x1E, 0x1E, 0x1E); }));
        saveArtifact(&view, QStringLiteral("day-timeline-dark"));
        EXPECT_EQ(hardToRead(view.contentItem(), QColor(0x1E, 0x1E, 0x1E)), QStringList());
    }
    // Leaving the scope ends the override, and the checks after it need the light colours back.
    EXPECT_TRUE(waitUntil([&] { return host->property("color").value<QColor>() == light.color(QPalette::Window); }));
    {
        // The time on an hour: its capsule sits over that hour's label,
        // which steps down below it; nothing covers anything.
        auto *timeline = item(view, QStringLiteral("timeline"))->property("model").value<DailyScheduleTimelineModel *>();
        clock.set(onDay(11, 0));
        // The model is refreshed explicitly after the clock moves.
        timeline->updateCurrentTime();
        QQuickItem *capsule = item(view, QStringLiteral("dailyScheduleCurrentTimeText"));
        ASSERT_TRUE(waitUntil([&] { return capsule->property("text").toString() == QStringLiteral("11:00"); }));
        // Hour labels are numbered from startHour 8, so label 3 is 11 AM.
        QQuickItem *label = item(view, QStringLiteral("dailyScheduleHourLabel3"));
        EXPECT_EQ(label->property("text").toString(), QStringLiteral("11 AM"));
        ASSERT_TRUE(tollis::test::waitUntilLaidOut(&view));
        // In scene coordinates, the label's top lies below the capsule's bottom.
        EXPECT_GT(label->mapToScene(QPointF(0, 0)).y(), capsule->mapToScene(QPointF(0, capsule->height())).y());
        EXPECT_EQ(tollis::test::overlappingControls(view.contentItem()), QStringList());
        saveArtifact(&view, QStringLiteral("day-timeline-on-the-hour"));
        {
            const tollis::test::PaletteOverride dark(tollis::test::darkPalette());
            EXPECT_TRUE(waitUntil([&] { return host->property("color").value<QColor>() == QColor(0x1E, 0x1E, 0x1E); }));
            ASSERT_TRUE(tollis::test::waitUntilLaidOut(&view));
            EXPECT_EQ(tollis::test::overlappingControls(view.contentItem()), QStringList());
            saveArtifact(&view, QStringLiteral("day-timeline-on-the-hour-dark"));
        }
        EXPECT_TRUE(waitUntil([&] { return host->property("color").value<QColor>() == light.color(QPalette::Window); }));
        // Back to 10:12, so the alarm and create steps below see the fixture's time.
        clock.set(onDay(10, 12));
        timeline->updateCurrentTime();
    }

    // A click opens the card's detail beside it; Escape closes it.
    Requests requests(view);
    // The Requests object above is made here, so its spies count only what happens from this click
    // on.
    clickCentre(&view, card(view, design));
    QQuickItem *detail = openDetail(view);
    ASSERT_TRUE(detail);
    EXPECT_TRUE(controllerOf(card(view, design))->isShowingDetail());
    // Both rectangles are in scene coordinates, so they can be compared even though their parents
    // differ.
    const QRectF cardArea = card(view, design)->mapRectToScene(card(view, design)->boundingRect());
    const QRectF detailArea = detail->mapRectToScene(detail->boundingRect());
    EXPECT_FALSE(cardArea.intersects(detailArea)) << "beside the card, not over it";
    // The detail must lie wholly inside the view.
    EXPECT_TRUE(QRectF(0, 0, view.width(), view.height()).contains(detailArea));
    saveArtifact(&view, QStringLiteral("day-card-detail"));
    QTest::keyClick(&view, Qt::Key_Escape);
    ASSERT_TRUE(isDetailClosed(view));
    EXPECT_FALSE(controllerOf(card(view, design))->isShowingDetail());
    // Escape closes the detail without asking to edit.
    EXPECT_EQ(requests.timelineEdits.count(), 0);

    // Edit in the detail: it closes, then the card's meeting is handed on.
    clickCentre(&view, card(view, design));
    ASSERT_TRUE(openDetail(view));
    clickCentre(&view, item(view, QStringLiteral("meetDetailEdit")));
    ASSERT_TRUE(isDetailClosed(view));
    // The signal carries the meeting itself, and the whole entity is compared.
    EXPECT_EQ(Requests::meetsOf(requests.timelineEdits), QList<MeetEntity>{design});
    // Only the prefix is checked; the rest is how QML prints the meeting.
    EXPECT_EQ(host->property("lastRequest").toString().left(5), QStringLiteral("Edit "));

    // The day switch: partly armed, so one click arms every meeting still
    // to come; every card's icon follows the one post.
    EXPECT_FALSE(alarmSwitch->property("checked").toBool());
    // The switch reads unchecked while only the interview is armed: a partly armed day counts as
    // off.
    clickCentre(&view, alarmSwitch);
    auto *navigator = item(view, QStringLiteral("navigator"))->property("viewModel").value<DailyEventsDateNavigatorViewModel *>();
    // Waits for the toggling to end as well as for the day to read armed, so the card checks below
    // see the final state.
    ASSERT_TRUE(waitUntil([&] { return navigator->isDayAlarmSet() && !navigator->isTogglingDayAlarms(); }));
    EXPECT_TRUE(waitUntil([&] { return controllerOf(card(view, quick))->isAlarmSet(); }));
    EXPECT_TRUE(waitUntil([&] { return controllerOf(card(view, focus))->isAlarmSet(); }));
    // standup began at 9:00, before the 10:12 clock.
    EXPECT_FALSE(controllerOf(card(view, standup))->isAlarmSet()) << "started before the click";

    // A reload keeps the cards: the same card item shows the renamed
    // meeting, whole where the card holds it, cut where it does not.
    QQuickItem *before = card(view, focus);
    // Held across the reloads, so each rename is checked on this very item.
    QQuickItem *beforeTitle = findItem(before, QStringLiteral("dailyEventCardTitle"));
    const struct
    {
        QString name;
        bool cut;
    } names[] = {
        {QStringLiteral("Deep work"), false},
        {QStringLiteral("Lunch with Sarah and the platform team"), false},
        {QStringLiteral("Lunch with Sarah and the platform team, then a walk through the new office, the roadmap "
                        "for the second half and the hiring plan"),
         true},
    };
    for (const auto &n : names) {
        SCOPED_TRACE(n.name.toStdString());
        MeetEntity renamed = focus;
        renamed.metName = n.name;
        // The renamed copy keeps focus's id, so the views take it for the same meeting.
        timed.replace(4, renamed);
        host->setProperty("timed", MeetListVariant::fromMeets(timed));
        // The title changes on the kept item rather than on a new one.
        ASSERT_TRUE(waitUntil([&] { return beforeTitle->property("text").toString() == n.name; }));
        EXPECT_EQ(card(view, focus), before);
        // Only the longest name overflows the card's width and reads as truncated.
        EXPECT_TRUE(waitUntil([&] { return beforeTitle->property("truncated").toBool() == n.cut; }))
            << beforeTitle->width() << " of " << beforeTitle->implicitWidth() << " in " << before->width();
        const QRectF titleArea = beforeTitle->mapRectToItem(before, beforeTitle->boundingRect());
        // Even when cut, the title stays within its card's right edge.
        EXPECT_LE(titleArea.right(), before->width()) << "inside its card";
    }

    // An empty place of the lane asks to create there, on the quarter hour.
    QQuickItem *lane = item(view, QStringLiteral("dailyScheduleLane"));
    // The point is 8 × 68 + 30 = 574 below the lane's top, 20 in from its right edge. The lane
    // starts at 8:00, and nothing is booked after quick ends at 15:40. The point must ask to
    // create at 16:30.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier,
                      lane->mapToScene(QPointF(lane->width() - 20, 8 * 68 + 30)).toPoint());
    EXPECT_EQ(Requests::datesOf(requests.creates), QList<QDateTime>{onDay(16, 30)});

    // An all-day row opens its detail too; a click outside closes it and
    // asks for nothing; delete closes it, then hands the row's meeting on.
    QQuickItem *row = item(view, QStringLiteral("allDayEventRow-") + allDay[1].metId.toString(QUuid::WithoutBraces) + "-1");
    // The row's name ends in index 1, the trip. Its controller reports whether the row's detail is
    // showing.
    auto *rowState = row->property("controller").value<MeetDetailPopoverController *>();
    clickCentre(&view, row);
    ASSERT_TRUE(openDetail(view));
    EXPECT_TRUE(rowState->isShowingDetail());
    // A click near the view's bottom-right corner counts as outside the detail.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(view.width() - 5, view.height() - 5));
    ASSERT_TRUE(isDetailClosed(view));
    EXPECT_FALSE(rowState->isShowingDetail());
    EXPECT_EQ(requests.rowDeletes.count() + requests.rowEdits.count(), 0);
    clickCentre(&view, row);
    ASSERT_TRUE(openDetail(view));
    // Records whether the detail was still showing when delete was asked for; it stays empty if
    // the signal never comes.
    std::optional<bool> openWhenAsked;
    QObject::connect(rowState, &MeetDetailPopoverController::deleteRequested,
                     [&] { openWhenAsked = rowState->isShowingDetail(); });
    clickCentre(&view, item(view, QStringLiteral("meetDetailDelete")));
    ASSERT_TRUE(isDetailClosed(view));
    EXPECT_EQ(Requests::meetsOf(requests.rowDeletes), QList<MeetEntity>{allDay[1]});
    // false: the detail had already closed when deleteRequested fired.
    EXPECT_EQ(openWhenAsked, false);

    // A day without all-day meetings says so.
    host->setProperty("allDay", MeetListVariant::fromMeets({}));
    // An empty list swaps the rows for the empty-state label.
    EXPECT_TRUE(waitUntil([&] { return isShown(item(view, QStringLiteral("allDayEventsEmpty"))); }));
    // The row item is gone, so the lookup returns null.
    EXPECT_FALSE(item(view, QStringLiteral("allDayEventRow-") + allDay[0].metId.toString(QUuid::WithoutBraces) + "-0"));
    EXPECT_EQ(item(view, QStringLiteral("allDayEventsEmpty"))->property("text").toString(), QStringLiteral("No all-day events"));

    // The navigator asks for the next day at the same time of day.
    clickCentre(&view, item(view, QStringLiteral("dailyEventsNextDay")));
    // One request, for the next day at 10:12, because selectedDate carries the clock's time of
    // day.
    EXPECT_EQ(Requests::datesOf(requests.dates), QList<QDateTime>{onDay(10, 12).addDays(1)});
}

TEST_F(ScheduleViewsWindowTest, theKeyboardReachesEveryCardAndCreatesAtTheChosenTime)
{
    fillDay();
    QQuickView view;
    ASSERT_TRUE(showHost(view, scheduleHostQml, QStringLiteral("ScheduleHost.qml"), hostProperties()));
    ASSERT_TRUE(waitUntil([&] { return isShown(card(view, quick)); }));
    Requests requests(view);

    QQuickItem *lane = item(view, QStringLiteral("dailyScheduleLane"));
    // The lane needs active focus for the arrow keys to move its slot.
    lane->forceActiveFocus();
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Return);
    // The slot starts at 8:00, and two Down presses reach 8:30: a quarter hour per press.
    EXPECT_EQ(Requests::datesOf(requests.creates), QList<QDateTime>{onDay(8, 30)});

    // Tab goes on to the cards, in start order; Enter opens one.
    QTest::keyClick(&view, Qt::Key_Tab);
    // standup, at 9:00, is the earliest card, so it takes the focus first.
    EXPECT_TRUE(card(view, standup)->hasActiveFocus());
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_TRUE(openDetail(view));
    QTest::keyClick(&view, Qt::Key_Escape);
    ASSERT_TRUE(isDetailClosed(view));

    // In the detail, Return on Edit is a click on it.
    QTest::keyClick(&view, Qt::Key_Return);
    // This Return reaches the standup card because Escape handed the focus back to it.
    QQuickItem *edit = findItem(openDetail(view), QStringLiteral("meetDetailEdit"));
    ASSERT_TRUE(edit);
    // Up to four Tab presses to reach Edit; on failure the message shows where the keyboard is.
    ASSERT_TRUE(tollis::test::tabTo(&view, edit, 4)) << tollis::test::keyboardAt(&view);
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_TRUE(isDetailClosed(view));
    EXPECT_EQ(Requests::meetsOf(requests.timelineEdits), QList<MeetEntity>{standup});
}

// One language's expectations: its locale, the accessible names in tab order, the detail dialog's
// name, and the names pressed inside the detail.
struct Names
{
    const char *language;
    QString locale;
    QStringList tabOrder;
    QString detailName;
    QStringList detailPresses;
};

// Test output and failure messages show only the language code.
void PrintTo(const Names &names, std::ostream *out)
{
    *out << names.language;
}

// Runs once per Names value, reusing the fixture's day and helpers.
class ScheduleViewsAccessibilityTest : public ScheduleViewsWindowTest, public testing::WithParamInterface<Names>
{
};

TEST_P(ScheduleViewsAccessibilityTest, everyControlIsNamedAndPressesActAsClicks)
{
    const Names &names = GetParam();
    LocaleAndTables language(names.locale);
    fillDay();
    // Three timed meetings and one all-day meeting. Together with the day switch, the two day
    // arrows and the lane, that gives the eight names in tabOrder.
    timed = {standup, design, quick};
    allDay = {allDay[0]};
    QQuickView view;
    ASSERT_TRUE(showHost(view, scheduleHostQml, QStringLiteral("ScheduleHost.qml"), hostProperties()));
    ASSERT_TRUE(waitUntil([&] { return isShown(card(view, quick)); }));
    ASSERT_TRUE(waitUntil([&] { return isShown(item(view, QStringLiteral("dailyEventsDayAlarmButton"))); }));
    ASSERT_TRUE(tollis::test::waitUntilLaidOut(&view));
    // Nothing may overlap before the check starts pressing controls.
    EXPECT_EQ(tollis::test::overlappingControls(view.contentItem()), QStringList());

    AccessibilityCheck check(&view);
    check.setScope(view.contentItem());
    // Arming alarms is checked above, with the alarm engine running.
    check.skipPress(item(view, QStringLiteral("dailyEventsDayAlarmButton")));
    // Runs between presses. It closes any detail a press opened, clears the host's last request
    // and restores the day a navigator press may have moved, then waits for the detail to close.
    check.setReset([&] {
        for (const MeetEntity &meet : timed)
            controllerOf(card(view, meet))->dismissDetail();
        findItem(item(view, QStringLiteral("allDay")), QStringLiteral("allDayEventRow-") + allDay[0].metId.toString(QUuid::WithoutBraces) + "-0")
            ->property("controller").value<MeetDetailPopoverController *>()->dismissDetail();
        view.rootObject()->setProperty("lastRequest", QString());
        view.rootObject()->setProperty("selectedDate", onDay(10, 12));
        // The result is ignored; the next press runs either way.
        isDetailClosed(view);
    });
    const tollis::test::AccessibilityReport report = check.run();
    EXPECT_TRUE(report.isClean()) << report.describe();
    // The expected order is the day switch, the day arrows, the all-day row, the lane, then the
    // cards by start time.
    EXPECT_EQ(report.tabOrderNames(), names.tabOrder) << report.describe();

    // A card's open detail: a dialog named after its meeting, every control
    // in it named and pressed as a click.
    const auto openDesignDetail = [&] {
        // The detail is opened through the card's controller, not with a click.
        controllerOf(card(view, design))->showDetail();
        return openDetail(view);
    };
    QQuickItem *detail = openDesignDetail();
    ASSERT_TRUE(detail);
    // The popover is the detail's parent, and its accessible role and name are the ones checked.
    QQuickItem *popover = detail->parentItem();
    EXPECT_EQ(AccessibilityCheck::itemFor(popover).role, QAccessible::Dialog);
    EXPECT_EQ(AccessibilityCheck::itemFor(popover).name, names.detailName);
    ASSERT_TRUE(tollis::test::waitUntilLaidOut(&view));
    EXPECT_EQ(tollis::test::overlappingControls(popover), QStringList());
    // Edit and delete close the popover, and the next opening makes a new
    // one: each is pressed in a check of its own.
    const QStringList buttons{QStringLiteral("meetDetailEdit"), QStringLiteral("meetDetailDelete")};
    // Round 0 presses Edit and skips Delete; round 1 does the reverse, with 1 − pressed picking
    // the button left out.
    for (qsizetype pressed = 0; pressed < buttons.size(); ++pressed) {
        popover = openDesignDetail()->parentItem();
        AccessibilityCheck detailCheck(&view);
        detailCheck.setScope(popover);
        // The description has a test of its own.
        detailCheck.leaveOut(findItem(popover, QStringLiteral("meetDetailDescription")));
        detailCheck.skipPress(findItem(popover, QStringLiteral("meetDetailAlarm")));
        detailCheck.skipPress(findItem(popover, buttons[1 - pressed]));
        // Between presses, only the host's last request is cleared.
        detailCheck.setReset([&] { view.rootObject()->setProperty("lastRequest", QString()); });
        const tollis::test::AccessibilityReport detailReport = detailCheck.run();
        EXPECT_TRUE(detailReport.isClean()) << detailReport.describe();
        // Exactly one press per round, named in the test's language.
        EXPECT_EQ(detailReport.pressedNames(), QStringList{names.detailPresses[pressed]}) << detailReport.describe();
    }

    // From the keyboard: Return on the card opens it with the focus inside,
    // Tab goes round edit, delete and alarm, Escape closes it from each and
    // the card has the keyboard again.
    AccessibilityCheck keysCheck(&view);
    tollis::test::OverlayUnderCheck overlay;
    overlay.open = [&] {
        // The focus goes to the card with a Tab reason, as keyboard navigation would put it,
        // before Return opens the detail.
        card(view, design)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&view, Qt::Key_Return);
    };
    // Open once its meeting's state has loaded (its buttons come with it).
    overlay.item = [&] {
        QQuickItem *shown = findItem(view.contentItem(), QStringLiteral("meetDetailPopoverDetail"));
        auto *state = shown ? shown->property("viewModel").value<MeetDetailViewModel *>() : nullptr;
        // Stays null until the state has loaded, so the check waits for the buttons.
        return state && state->isLoaded() ? shown->parentItem() : nullptr;
    };
    const tollis::test::OverlayKeyboardReport keys = keysCheck.checkOverlay(overlay);
    EXPECT_TRUE(keys.isClean()) << keys.describe();
    // (The meeting has begun: no alarm to arm.)
    EXPECT_EQ(keys.cycleNames(), names.detailPresses);
    // After Escape the focus goes back to the card that opened the detail.
    EXPECT_TRUE(waitUntil([&] { return card(view, design)->hasActiveFocus(); }));
}

// The Spanish names use 24-hour times with a zero-padded hour, and the meeting titles stay as
// given. Each instance is suffixed with its language code.
INSTANTIATE_TEST_SUITE_P(
    Languages, ScheduleViewsAccessibilityTest,
    testing::Values(Names{"en", QStringLiteral("en_US"),
                          {QStringLiteral("Alarms for the day's meetings"), QStringLiteral("Previous day"),
                           QStringLiteral("Next day"), QStringLiteral("Company offsite"), QStringLiteral("New event at 8:00 AM"),
                           QStringLiteral("Team standup, 9:00 AM – 9:15 AM"),
                           QStringLiteral("Design review with the platform and mobile teams, 10:00 AM – 11:30 AM"),
                           QStringLiteral("Quick sync, 3:30 PM – 3:40 PM")},
                          QStringLiteral("Event details: Design review with the platform and mobile teams"),
                          {QStringLiteral("Edit event"), QStringLiteral("Delete event")}},
                    Names{"es", QStringLiteral("es_MX"),
                          {QStringLiteral("Alarmas de las reuniones del día"), QStringLiteral("Día anterior"),
                           QStringLiteral("Día siguiente"), QStringLiteral("Company offsite"),
                           QStringLiteral("Nuevo evento a las 08:00"), QStringLiteral("Team standup, 09:00 – 09:15"),
                           QStringLiteral("Design review with the platform and mobile teams, 10:00 – 11:30"),
                           QStringLiteral("Quick sync, 15:30 – 15:40")},
                          QStringLiteral("Detalles del evento: Design review with the platform and mobile teams"),
                          {QStringLiteral("Editar evento"), QStringLiteral("Eliminar evento")}}),
    [](const testing::TestParamInfo<Names> &param) { return std::string(param.param.language); });

TEST_F(ScheduleViewsWindowTest, visibleHoursMoveByOneHourPerClick)
{
    QQuickView view;
    // No properties are passed: the control is checked through the stored defaults alone.
    ASSERT_TRUE(showHost(view, hoursHostQml, QStringLiteral("HoursHost.qml")));
    QQuickItem *startText = nullptr;
    ASSERT_TRUE(waitUntil([&] { return isShown(startText = item(view, QStringLiteral("visibleHoursStartText"))); }));
    // The first show runs 5:00 AM to 9:00 PM, which is start hour 5 and end hour 21.
    EXPECT_EQ(startText->property("text").toString(), QStringLiteral("5:00 AM"));
    EXPECT_EQ(item(view, QStringLiteral("visibleHoursEndText"))->property("text").toString(), QStringLiteral("9:00 PM"));
    saveArtifact(&view, QStringLiteral("visible-hours"));

    // The start moves from 5 to 6; the Return below moves the end from 21 to 20.
    clickCentre(&view, item(view, QStringLiteral("visibleHoursStartLater")));
    // Return on a focused arrow is a click on it.
    item(view, QStringLiteral("visibleHoursEndEarlier"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&view, Qt::Key_Return);
    const tollis::platform::Defaults defaults = tollis::platform::Defaults::standard();
    // Both steps are already written to the stored defaults.
    EXPECT_EQ(defaults.integer(QStringLiteral("dailyEventsStartHour"), 0), 6);
    EXPECT_EQ(defaults.integer(QStringLiteral("dailyEventsEndHour"), 0), 20);
    EXPECT_EQ(startText->property("text").toString(), QStringLiteral("6:00 AM"));

    // At the edges the arrow that points out of the range is off.
    defaults.setInteger(QStringLiteral("dailyEventsStartHour"), 22);
    defaults.setInteger(QStringLiteral("dailyEventsEndHour"), 23);
    EXPECT_FALSE(item(view, QStringLiteral("visibleHoursStartLater"))->isEnabled());
    EXPECT_FALSE(item(view, QStringLiteral("visibleHoursEndLater"))->isEnabled());
    EXPECT_FALSE(item(view, QStringLiteral("visibleHoursEndEarlier"))->isEnabled());
    EXPECT_TRUE(item(view, QStringLiteral("visibleHoursStartEarlier"))->isEnabled());

    // Back to 5 and 21 before the check, and again after each press, so the names read 5:00 AM and
    // 9:00 PM.
    defaults.setInteger(QStringLiteral("dailyEventsStartHour"), 5);
    defaults.setInteger(QStringLiteral("dailyEventsEndHour"), 21);
    AccessibilityCheck check(&view);
    check.setReset([&] {
        defaults.setInteger(QStringLiteral("dailyEventsStartHour"), 5);
        defaults.setInteger(QStringLiteral("dailyEventsEndHour"), 21);
    });
    const tollis::test::AccessibilityReport report = check.run();
    EXPECT_TRUE(report.isClean()) << report.describe();
    // Each arrow's name carries the current hour. The tab order is start later, start earlier, end
    // later, end earlier.
    EXPECT_EQ(report.tabOrderNames(),
              (QStringList{QStringLiteral("Start an hour later (now 5:00 AM)"), QStringLiteral("Start an hour earlier (now 5:00 AM)"),
                           QStringLiteral("End an hour later (now 9:00 PM)"), QStringLiteral("End an hour earlier (now 9:00 PM)")}))
        << report.describe();
}
