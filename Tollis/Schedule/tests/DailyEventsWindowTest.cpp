#include "DailyEventsViewModel.h"

#include "AccessibilityCheck.h"
#include "AppClock.h"
#include "AppCreatedEventsStore.h"
#include "CalendarFixtures.h"
#include "MainWindowFixture.h"
#include "QtPrinting.h"
#include "ScreenChecks.h"

#include "../../Events/tests/EventsTestSupport.h"

#include "Notifications/NotificationCenter.h"

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(TollisPlugin)

using namespace tollis::app;
using tollis::platform::NotificationCenter;
using tollis::test::clickCentre;
using tollis::test::findItem;
using tollis::test::isShown;
using tollis::test::waitUntil;

namespace {

// Wednesday 9 January 2030 (the tests run in UTC).
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2030, 1, day), QTime(hour, minute), QTimeZone::utc());
}

QByteArray icsTime(const QDateTime &moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

void writeMeeting(const QString &calendar, const QString &stem, const char *title, const QDateTime &start, int minutes)
{
    tollis::test::writeEvent(tollis::test::calendarHome() + QLatin1Char('/') + calendar, stem,
                             "UID:" + stem.toLatin1() + "\nSUMMARY:" + QByteArray(title) + "\nDTSTART:" + icsTime(start)
                                 + "\nDTEND:" + icsTime(start.addSecs(minutes * 60)));
}

// The calendar account with its "Work" calendar, empty.
void makeWorkCalendar()
{
    tollis::test::registerCalendarAccount();
    tollis::test::makeCalendar(QStringLiteral("local/work"), QStringLiteral("Work"), QStringLiteral("#007AFF"));
}

// A working day in two calendars, with overlapping meetings and an
// all-day one; one meeting the day after.
void fillCalendars()
{
    makeWorkCalendar();
    tollis::test::makeCalendar(QStringLiteral("local/home"), QStringLiteral("Home"), QStringLiteral("#FF9500"));
    writeMeeting(QStringLiteral("local/work"), QStringLiteral("standup"), "Team standup", at(9, 9), 15);
    writeMeeting(QStringLiteral("local/work"), QStringLiteral("design"), "Design review", at(9, 10), 90);
    writeMeeting(QStringLiteral("local/home"), QStringLiteral("dentist"), "Dentist", at(9, 10, 30), 60);
    writeMeeting(QStringLiteral("local/work"), QStringLiteral("pairing"), "Pairing with Sam", at(9, 11), 45);
    writeMeeting(QStringLiteral("local/work"), QStringLiteral("made-here"), "Sprint planning", at(9, 14), 60);
    writeMeeting(QStringLiteral("local/work"), QStringLiteral("planning"), "Roadmap", at(10, 9), 60);
    tollis::test::writeEvent(tollis::test::calendarHome() + QStringLiteral("/local/home"), QStringLiteral("offsite"),
                             "UID:offsite\nSUMMARY:Company offsite\nDTSTART;VALUE=DATE:20300109\nDTEND;VALUE=DATE:20300110");
    AppCreatedEventsStore::insert(QStringLiteral("local/work/made-here.ics"));
}

// The card of the meeting titled `title`, or null.
QQuickItem *cardTitled(QQuickItem *root, const QString &title)
{
    if (!root)
        return nullptr;
    if (root->objectName().startsWith(QStringLiteral("dailyEventCard-"))) {
        QQuickItem *label = findItem(root, QStringLiteral("dailyEventCardTitle"));
        if (label && label->property("text").toString() == title)
            return root;
    }
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = cardTitled(child, title))
            return found;
    }
    return nullptr;
}

QObject *popupNamed(QQuickWindow *window, const char *name)
{
    return window->findChild<QObject *>(QLatin1String(name));
}

// The text of the calendar file that holds the event titled `title`, or
// nothing.
QString icsHolding(const QString &title)
{
    QDirIterator files(tollis::test::calendarHome(), {QStringLiteral("*.ics")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        if (text.contains(QStringLiteral("SUMMARY:") + title))
            return text;
    }
    return {};
}

// The value of the first `name` line of a calendar file ("DTSTART", ...).
QString icsValue(const QString &ics, const QString &name)
{
    for (QString line : ics.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(name + QLatin1Char(':')) || line.startsWith(name + QLatin1Char(';')))
            return line.mid(line.indexOf(QLatin1Char(':')) + 1);
    }
    return {};
}

class DailyEventsWindowTest : public tollis::test::MainWindowFixture
{
protected:
    // The main window with the schedule shown and its first load done.
    DailyEventsViewModel *openSchedule()
    {
        if (!open())
            return nullptr;
        selectSidebarRow(QStringLiteral("calendar"));
        return waitForSchedule();
    }

    DailyEventsViewModel *waitForSchedule()
    {
        QQuickItem *screen = waitForItem(QStringLiteral("dailyEventsView"));
        if (!screen)
            return nullptr;
        auto *model = screen->property("viewModel").value<DailyEventsViewModel *>();
        if (!model || !waitUntil([&] { return model->isFirstLoadDone() && !model->isLoading(); }))
            return nullptr;
        return model;
    }

    // A click on the timeline's empty noon opens the event form there; the
    // form once open, or null.
    QObject *openFormAtNoon(const DailyEventsViewModel &model)
    {
        QQuickItem *lane = item(QStringLiteral("dailyScheduleLane"));
        if (!lane)
            return nullptr;
        const qreal hourHeight = lane->height() / (model.endHour() - model.startHour());
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier,
                          lane->mapToScene(QPointF(lane->width() / 2, (12 - model.startHour()) * hourHeight + 2)).toPoint());
        QObject *form = popupNamed(m_window, "createEventView");
        return form && waitUntil([&] { return form->property("opened").toBool(); }) ? form : nullptr;
    }

    // The white labels of the main window on their fills: today's badge,
    // the selected sidebar row and the profile chip's initials; each one's
    // contrast as drawn, below WCAG AA, as "name: ratio".
    QStringList whiteLabelsBelowAA()
    {
        const auto child = [](QQuickItem *parent, const char *type) -> QQuickItem * {
            for (QQuickItem *c : parent ? parent->childItems() : QList<QQuickItem *>()) {
                if (c->inherits(type))
                    return c;
            }
            return nullptr;
        };
        QQuickItem *badge = item(QStringLiteral("dailyEventsDayBadge"));
        QQuickItem *row = item(QStringLiteral("sidebarRow-calendar"));
        QQuickItem *initials = item(QStringLiteral("userProfileChipInitials"));
        const struct { const char *name; QQuickItem *text; QQuickItem *fill; } labels[] = {
            {"today's badge", child(badge, "QQuickText"), child(badge, "QQuickRectangle")},
            {"selected row", row ? row->property("contentItem").value<QQuickItem *>() : nullptr,
             row ? row->property("background").value<QQuickItem *>() : nullptr},
            {"initials", initials, initials ? initials->parentItem() : nullptr},
        };
        const QColor window = QGuiApplication::palette().color(QPalette::Window);
        QStringList found;
        for (const auto &label : labels) {
            const double ratio = tollis::test::contrastAsDrawn(label.text, label.fill, window);
            if (ratio < Color::readableContrast)
                found << QStringLiteral("%1: %2").arg(QLatin1String(label.name)).arg(ratio, 0, 'f', 2);
        }
        return found;
    }

    tollis::app::AppClock::Override clock{at(9, 8)};
};

} // namespace

TEST_F(DailyEventsWindowTest, theDayShowsStepsAndTakesANewEventFromTheTimeline)
{
    tollis::test::LocaleAndTables language(QStringLiteral("en_US"));
    fillCalendars();
    DailyEventsViewModel *model = openSchedule();
    ASSERT_TRUE(model);
    m_window->resize(1280, 860);
    // The window manager applies the size later; pictures wait for it.
    ASSERT_TRUE(waitUntil([&] { return m_window->contentItem()->size() == QSizeF(1280, 860); }));
    EXPECT_EQ(model->selectedDate(), at(9, 8));
    ASSERT_TRUE(waitUntil([&] { return isShown(cardTitled(root(), QStringLiteral("Pairing with Sam"))); }));
    // The projects pane's place takes 30 % of the screen at its ideal
    // width, but never less than 280.
    QQuickItem *paneSlot = item(QStringLiteral("scheduleProjectsPaneSlot"));
    ASSERT_TRUE(isShown(paneSlot));
    EXPECT_NEAR(paneSlot->width(), std::max(280.0, 0.3 * item(QStringLiteral("dailyEventsView"))->width()), 1);
    EXPECT_GE(item(QStringLiteral("dailyEventsScheduleColumn"))->width(), 320);
    tollis::test::saveArtifact(m_window, QStringLiteral("schedule-day"));
    EXPECT_EQ(whiteLabelsBelowAA(), QStringList());

    // The navigator steps a day and back; each step loads that day.
    QSignalSpy loads(model, &DailyEventsViewModel::dayLoaded);
    clickCentre(m_window, item(QStringLiteral("dailyEventsNextDay")));
    ASSERT_TRUE(waitUntil([&] { return isShown(cardTitled(root(), QStringLiteral("Roadmap"))); }));
    EXPECT_EQ(model->selectedDate(), at(10, 8));
    EXPECT_FALSE(cardTitled(root(), QStringLiteral("Team standup")));
    clickCentre(m_window, item(QStringLiteral("dailyEventsPreviousDay")));
    ASSERT_TRUE(waitUntil([&] { return isShown(cardTitled(root(), QStringLiteral("Team standup"))); }));
    EXPECT_EQ(loads.count(), 2);
    // The projects pane follows the day.
    QQuickItem *pane = tollis::test::findItem(paneSlot, QStringLiteral("scheduleProjectsPane"));
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->property("selectedDate").toDateTime().date(), model->selectedDate().date());

    // Opened with the mouse in a window where nothing had the keyboard, the
    // form, once closed, leaves it on the day all the same.
    m_window->contentItem()->forceActiveFocus();
    QObject *cancelled = openFormAtNoon(*model);
    ASSERT_TRUE(cancelled);
    QTest::keyClick(m_window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !cancelled->property("visible").toBool(); }));
    const auto focused = [&] { return m_window->activeFocusItem(); };
    EXPECT_TRUE(waitUntil([&] { return isShown(focused()) && focused() != m_window->contentItem(); }))
        << (focused() ? qPrintable(focused()->objectName()) : "nothing");

    // An empty place of the timeline opens the form there; Save adds the card.
    QObject *form = openFormAtNoon(*model);
    ASSERT_TRUE(form);
    EXPECT_EQ(model->creationStartDate(), at(9, 12));
    QQuickItem *title = findItem(m_window->contentItem(), QStringLiteral("createEventTitle"));
    ASSERT_TRUE(title);
    ASSERT_TRUE(waitUntil([&] { return title->hasActiveFocus(); }));
    tollis::test::typeText(m_window, QStringLiteral("Quarterly review"));
    tollis::test::saveArtifact(m_window, QStringLiteral("schedule-create-form"));
    clickCentre(m_window, findItem(m_window->contentItem(), QStringLiteral("createEventSave")));
    ASSERT_TRUE(waitUntil([&] { return !form->property("visible").toBool(); }));
    ASSERT_TRUE(waitUntil([&] { return isShown(cardTitled(root(), QStringLiteral("Quarterly review"))); }));
    EXPECT_FALSE(model->isShowingEventForm());
    tollis::test::saveArtifact(m_window, QStringLiteral("schedule-overlaps"));

    // The same day in a dark palette, for people to look at.
    QSignalSpy drawn(m_window, &QQuickWindow::frameSwapped);
    const tollis::test::PaletteOverride dark(tollis::test::darkPalette());
    ASSERT_TRUE(waitUntil([&] { return drawn.count() > 0; }));
    tollis::test::saveArtifact(m_window, QStringLiteral("schedule-day-dark"));
    EXPECT_EQ(whiteLabelsBelowAA(), QStringList());
}

TEST_F(DailyEventsWindowTest, anAlarmTappedOnAnotherScreenOpensItsMeetingInASheet)
{
    tollis::test::LocaleAndTables language(QStringLiteral("en_US"));
    fillCalendars();
    ASSERT_TRUE(open());
    m_window->resize(1280, 860);
    selectSidebarRow(QStringLiteral("checklist"));
    ASSERT_TRUE(waitForItem(QStringLiteral("projectsView")));

    NotificationCenter::instance()->post(
        NotificationCenter::openMeetFromAlarm,
        QVariant::fromValue(MeetAlarmNavigationPayload{QStringLiteral("Sprint planning"), at(9, 14)}));
    DailyEventsViewModel *model = waitForSchedule();
    ASSERT_TRUE(model);
    auto *sheet = popupNamed(m_window, "dailyEventsAlarmSheet");
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitUntil([&] { return sheet->property("opened").toBool(); }));
    EXPECT_FALSE(model->handOff()->hasPendingMeetNavigation());
    EXPECT_EQ(model->meetOpenedFromAlarm()->metName, QStringLiteral("Sprint planning"));
    QQuickItem *detail = findItem(m_window->contentItem(), QStringLiteral("dailyEventsAlarmSheetDetail"));
    ASSERT_TRUE(detail);
    auto *detailState = detail->property("viewModel").value<QObject *>();
    ASSERT_TRUE(waitUntil([&] { return detailState->property("isEditable").toBool(); }));
    tollis::test::saveArtifact(m_window, QStringLiteral("schedule-alarm-sheet"));

    // The sheet read as a screen reader reads it; each press is undone by
    // opening the alarm's meeting again.
    const auto reopen = [&] {
        model->eventFormClosed();
        if (auto *form = popupNamed(m_window, "createEventView"))
            QMetaObject::invokeMethod(form, "close");
        model->cancelDeletion();
        if (!model->hasMeetOpenedFromAlarm())
            model->handOff()->openMeetFromAlarm(
                QVariant::fromValue(MeetAlarmNavigationPayload{QStringLiteral("Sprint planning"), at(9, 14)}));
        // Open, loaded, and no longer moving as the loaded detail grows.
        QPointF last(-1, -1);
        waitUntil([&] {
            QQuickItem *shown = findItem(m_window->contentItem(), QStringLiteral("dailyEventsAlarmSheetDetail"));
            if (!sheet->property("opened").toBool() || !shown
                || !shown->property("viewModel").value<QObject *>()->property("isEditable").toBool())
                return false;
            const QPointF now = findItem(shown, QStringLiteral("meetDetailDelete"))->mapToScene(QPointF(0, 0));
            const bool still = now == last;
            last = now;
            return still;
        });
    };
    {
        tollis::test::AccessibilityCheck check(m_window);
        check.setScope(sheet->property("contentItem").value<QQuickItem *>()->parentItem());
        // Arming is the detail's own business, checked with its engine; so
        // is the description, with its own test.
        check.skipPress(findItem(detail, QStringLiteral("meetDetailAlarm")));
        check.leaveOut(findItem(detail, QStringLiteral("meetDetailDescription")));
        check.setReset(reopen);
        const tollis::test::AccessibilityReport report = check.run();
        EXPECT_TRUE(report.isClean()) << report.describe();
    }
    // From the keyboard: Tab stays in the sheet and goes close, edit,
    // delete, alarm; Escape closes it from each.
    {
        tollis::test::AccessibilityCheck check(m_window);
        tollis::test::OverlayUnderCheck overlay;
        overlay.open = reopen;
        overlay.item = [&] { return sheet->property("contentItem").value<QQuickItem *>()->parentItem(); };
        const tollis::test::OverlayKeyboardReport keys = check.checkOverlay(overlay);
        EXPECT_TRUE(keys.isClean()) << keys.describe();
        EXPECT_EQ(keys.cycleNames(), (QStringList{"Close", "Edit event", "Delete event", "Meeting alarm"}));
    }
    // Escape closes the sheet.
    reopen();
    QTest::keyClick(m_window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !sheet->property("visible").toBool(); }));
    EXPECT_FALSE(model->hasMeetOpenedFromAlarm());
    reopen();
    detail = findItem(m_window->contentItem(), QStringLiteral("dailyEventsAlarmSheetDetail"));

    // Delete in the sheet: the sheet goes, the confirmation asks; Escape
    // cancels it and deletes nothing.
    findItem(detail, QStringLiteral("meetDetailDelete"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !sheet->property("visible").toBool(); }));
    QQuickItem *confirmation = item(QStringLiteral("dailyEventsDeleteConfirmation"));
    ASSERT_TRUE(waitUntil([&] { return isShown(confirmation); }));
    tollis::test::saveArtifact(m_window, QStringLiteral("schedule-delete-confirmation"));
    QTest::keyClick(m_window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !confirmation->isVisible(); }));
    EXPECT_TRUE(cardTitled(root(), QStringLiteral("Sprint planning")));

    // Delete for real from the card's detail: the card goes.
    clickCentre(m_window, cardTitled(root(), QStringLiteral("Sprint planning")));
    // The popover moves as its loaded detail grows, so its delete is
    // pressed from the keyboard.
    QQuickItem *popoverDelete = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        popoverDelete = findItem(findItem(m_window->contentItem(), QStringLiteral("meetDetailPopoverDetail")),
                                 QStringLiteral("meetDetailDelete"));
        return isShown(popoverDelete);
    }));
    popoverDelete->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return isShown(confirmation); }));
    clickCentre(m_window, findItem(confirmation, QStringLiteral("deleteConfirmationConfirm")));
    ASSERT_TRUE(waitUntil([&] { return !cardTitled(root(), QStringLiteral("Sprint planning")) && !model->isLoading(); }));
    EXPECT_FALSE(model->hasDeleteErrorMessage());
}

// Deleting from the keyboard: the confirmation has the keyboard, and once
// it closes the focus stays where a user can see it, beside the removed
// meeting (or on the meeting itself when the deletion was cancelled).
TEST_F(DailyEventsWindowTest, afterADeletionTheKeyboardStaysBesideTheRemovedMeeting)
{
    tollis::test::LocaleAndTables language(QStringLiteral("en_US"));
    fillCalendars();
    // Made here, so its detail offers delete.
    AppCreatedEventsStore::insert(QStringLiteral("local/work/design.ics"));
    DailyEventsViewModel *model = openSchedule();
    ASSERT_TRUE(model);
    // Short enough that the afternoon lies below the fold.
    m_window->resize(1280, 640);
    ASSERT_TRUE(waitUntil([&] { return m_window->contentItem()->size() == QSizeF(1280, 640); }));
    ASSERT_TRUE(waitUntil([&] { return isShown(cardTitled(root(), QStringLiteral("Sprint planning"))); }));
    QQuickItem *confirmation = item(QStringLiteral("dailyEventsDeleteConfirmation"));
    const auto focused = [&] { return m_window->activeFocusItem(); };
    const auto seen = [&](QQuickItem *target) {
        return target && tollis::test::AccessibilityCheck::whyUnseen(target, true).isEmpty();
    };

    // Tab reaches a card below the fold, and the day scrolls to show it.
    QQuickItem *pairing = cardTitled(root(), QStringLiteral("Pairing with Sam"));
    QQuickItem *planning = cardTitled(root(), QStringLiteral("Sprint planning"));
    EXPECT_FALSE(seen(planning)) << "below the fold to begin with";
    pairing->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_window, Qt::Key_Tab);
    EXPECT_EQ(focused(), planning);
    EXPECT_TRUE(waitUntil([&] { return seen(planning); }));

    // The confirmation from the keyboard: Tab goes round its two buttons,
    // Escape cancels from each, Return confirms after a round.
    {
        tollis::test::AccessibilityCheck check(m_window);
        QSignalSpy confirms(confirmation, SIGNAL(confirm()));
        tollis::test::OverlayUnderCheck overlay;
        overlay.open = [&] { model->requestDelete(planning->property("meet")); };
        overlay.item = [&] { return confirmation; };
        overlay.confirmations = [&] { return int(confirms.count()); };
        const tollis::test::OverlayKeyboardReport keys = check.checkOverlay(overlay);
        EXPECT_TRUE(keys.isClean()) << keys.describe();
        EXPECT_EQ(keys.cycleNames(), (QStringList{"Delete", "Cancel"}));
        EXPECT_EQ(confirms.count(), 1);
    }
    // The last card went: the one before it has the keyboard.
    ASSERT_TRUE(waitUntil([&] { return !cardTitled(root(), QStringLiteral("Sprint planning")) && !model->isLoading(); }));
    EXPECT_EQ(focused(), pairing);
    EXPECT_TRUE(seen(pairing));

    // A card's own delete, all from the keyboard: Return opens the detail,
    // Tab reaches its delete, Return asks; Escape keeps the meeting and the
    // focus comes back to its card.
    QQuickItem *design = cardTitled(root(), QStringLiteral("Design review"));
    design->forceActiveFocus(Qt::TabFocusReason);
    const auto askToDelete = [&] {
        QTest::keyClick(m_window, Qt::Key_Return);
        QQuickItem *remove = nullptr;
        if (!waitUntil([&] {
                remove = findItem(findItem(m_window->contentItem(), QStringLiteral("meetDetailPopoverDetail")),
                                  QStringLiteral("meetDetailDelete"));
                return isShown(remove) && remove->isEnabled();
            }))
            return false;
        if (!tollis::test::tabTo(m_window, remove, 6))
            return false;
        QTest::keyClick(m_window, Qt::Key_Return);
        return waitUntil([&] { return isShown(confirmation) && confirmation->hasActiveFocus(); });
    };
    ASSERT_TRUE(askToDelete());
    QTest::keyClick(m_window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !confirmation->isVisible(); }));
    EXPECT_EQ(focused(), design);
    EXPECT_FALSE(model->hasMeetPendingDeletion());

    // Confirmed: the card after it takes the keyboard.
    QQuickItem *dentist = cardTitled(root(), QStringLiteral("Dentist"));
    ASSERT_TRUE(askToDelete());
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !cardTitled(root(), QStringLiteral("Design review")) && !model->isLoading(); }));
    EXPECT_EQ(focused(), dentist);
    EXPECT_TRUE(seen(dentist));

    // The day's only all-day meeting (made elsewhere, so its detail offers
    // no delete: the model stands in for it): the day's lane takes the
    // keyboard.
    ASSERT_EQ(model->allDayEvents().size(), 1);
    model->requestDeleteMeet(model->allDayEvents().first());
    ASSERT_TRUE(waitUntil([&] { return isShown(confirmation) && confirmation->hasActiveFocus(); }));
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return isShown(item(QStringLiteral("allDayEventsEmpty"))) && !model->isLoading(); }));
    EXPECT_EQ(focused(), item(QStringLiteral("dailyScheduleLane")));
    EXPECT_TRUE(seen(focused()));
}

struct Names
{
    const char *language;
    QString locale;
    QString screenName;
    QStringList tabOrder;
};

// A row of a table of languages prints as its language.
template<typename Row>
    requires requires(const Row &row) { row.language; }
void PrintTo(const Row &row, std::ostream *out)
{
    *out << row.language;
}

class DailyEventsAccessibilityTest : public DailyEventsWindowTest, public testing::WithParamInterface<Names>
{
};

TEST_P(DailyEventsAccessibilityTest, everyControlIsNamedAndPressesActAsClicks)
{
    const Names &names = GetParam();
    tollis::test::LocaleAndTables language(names.locale);
    makeWorkCalendar();
    writeMeeting(QStringLiteral("local/work"), QStringLiteral("standup"), "Team standup", at(9, 9), 15);
    DailyEventsViewModel *model = openSchedule();
    ASSERT_TRUE(model);
    ASSERT_TRUE(waitUntil([&] { return isShown(cardTitled(root(), QStringLiteral("Team standup"))); }));
    QQuickItem *screen = item(QStringLiteral("dailyEventsView"));
    ASSERT_TRUE(tollis::test::waitUntilLaidOut(m_window));
    EXPECT_EQ(tollis::test::overlappingControls(screen), QStringList());
    // The screen reads as its title.
    EXPECT_EQ(tollis::test::AccessibilityCheck::itemFor(screen).name, names.screenName);

    tollis::test::AccessibilityCheck check(m_window);
    check.setScope(screen);
    check.setReset([&] {
        model->eventFormClosed();
        model->cancelDeletion();
        if (auto *form = popupNamed(m_window, "createEventView"))
            QMetaObject::invokeMethod(form, "close");
        if (model->selectedDate() != at(9, 8)) {
            model->selectDate(at(9, 8));
            waitUntil([&] { return !model->isLoading(); });
        }
        waitUntil([&] { return !findItem(m_window->contentItem(), QStringLiteral("meetDetailPopover")); });
    });
    const tollis::test::AccessibilityReport report = check.run();
    EXPECT_TRUE(report.isClean()) << report.describe();
    EXPECT_EQ(report.tabOrderNames(), names.tabOrder) << report.describe();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, DailyEventsAccessibilityTest,
    testing::Values(Names{"en", QStringLiteral("en_US"), QStringLiteral("Schedule"),
                          {QStringLiteral("Previous day"), QStringLiteral("Next day"),
                           QStringLiteral("New event at 5:00 AM"), QStringLiteral("Team standup, 9:00 AM – 9:15 AM"),
                           // then into the projects pane beside the day
                           QStringLiteral("Add daily task")}},
                    Names{"es", QStringLiteral("es_MX"), QStringLiteral("Agenda"),
                          {QStringLiteral("Día anterior"), QStringLiteral("Día siguiente"),
                           QStringLiteral("Nuevo evento a las 05:00"), QStringLiteral("Team standup, 09:00 – 09:15"),
                           QStringLiteral("Añadir tarea diaria")}}),
    [](const testing::TestParamInfo<Names> &param) { return std::string(param.param.language); });

struct TypedTimes
{
    const char *language;
    QString locale;
    const char *unreadable;
    QString refusal;
    const char *start;
    const char *end;
};

class DailyEventsTypedTimesTest : public DailyEventsWindowTest, public testing::WithParamInterface<TypedTimes>
{
};

// Times typed into the form (not stepped with the arrows) are the ones
// saved; a text that is no time is refused where it was typed and the rest
// of the form stays as it was.
TEST_P(DailyEventsTypedTimesTest, typedStartAndEndAreSavedToTheCalendarFile)
{
    const TypedTimes &times = GetParam();
    tollis::test::LocaleAndTables language(times.locale);
    makeWorkCalendar();
    DailyEventsViewModel *model = openSchedule();
    ASSERT_TRUE(model);
    m_window->resize(1280, 860);
    ASSERT_TRUE(waitUntil([&] { return m_window->contentItem()->size() == QSizeF(1280, 860); }));

    QObject *form = openFormAtNoon(*model);
    ASSERT_TRUE(form);
    const auto find = [&](const char *name) { return findItem(m_window->contentItem(), QLatin1String(name)); };
    QQuickItem *title = find("createEventTitle");
    ASSERT_TRUE(waitUntil([&] { return title->hasActiveFocus(); }));
    tollis::test::typeText(m_window, QStringLiteral("Budget review"));
    QTest::keyClick(m_window, Qt::Key_Tab);
    tollis::test::typeText(m_window, QStringLiteral("Numbers first"));

    // Tab into Start selects its time, so typing replaces it.
    QTest::keyClick(m_window, Qt::Key_Tab);
    QQuickItem *start = find("createEventStart");
    EXPECT_TRUE(start->hasActiveFocus());
    tollis::test::typeText(m_window, QString::fromUtf8(times.unreadable));
    QTest::keyClick(m_window, Qt::Key_Tab);
    QQuickItem *refusal = find("createEventTimeError");
    ASSERT_TRUE(waitUntil([&] { return isShown(refusal); }));
    EXPECT_EQ(refusal->property("text").toString(), times.refusal);
    EXPECT_TRUE(find("createEventEnd")->hasActiveFocus());
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Budget review")) << "the other fields stay";
    EXPECT_EQ(find("createEventDescription")->property("text").toString(), QStringLiteral("Numbers first"));
    EXPECT_EQ(start->property("value").toInt(), 12 * 60) << "the refused text leaves the time before";
    tollis::test::saveArtifact(m_window, QStringLiteral("schedule-create-form-refused-time-") + times.language);

    // Back to Start: a readable time is kept on Tab, the end's on Return.
    QTest::keyClick(m_window, Qt::Key_Backtab);
    EXPECT_TRUE(start->hasActiveFocus());
    tollis::test::typeText(m_window, QString::fromUtf8(times.start));
    QTest::keyClick(m_window, Qt::Key_Tab);
    EXPECT_TRUE(waitUntil([&] { return !refusal->isVisible(); }));
    tollis::test::typeText(m_window, QString::fromUtf8(times.end));
    QTest::keyClick(m_window, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return find("createEventEnd")->property("value").toInt() == 14 * 60 + 45; }));
    EXPECT_EQ(start->property("value").toInt(), 13 * 60 + 15);

    // The keyboard goes on to Save; Return presses it.
    QQuickItem *save = find("createEventSave");
    ASSERT_TRUE(tollis::test::tabTo(m_window, save, 12)) << tollis::test::keyboardAt(m_window);
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !form->property("visible").toBool(); }));
    ASSERT_TRUE(waitUntil([&] { return isShown(cardTitled(root(), QStringLiteral("Budget review"))); }));

    const QString ics = icsHolding(QStringLiteral("Budget review"));
    ASSERT_FALSE(ics.isEmpty());
    // The tests run in UTC: the file holds 13:15 to 14:45 on the day shown.
    EXPECT_TRUE(icsValue(ics, QStringLiteral("DTSTART")).startsWith(QStringLiteral("20300109T131500"))) << qPrintable(ics);
    EXPECT_TRUE(icsValue(ics, QStringLiteral("DTEND")).startsWith(QStringLiteral("20300109T144500"))) << qPrintable(ics);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, DailyEventsTypedTimesTest,
    testing::Values(TypedTimes{"en", QStringLiteral("en_US"), "25:99",
                               QStringLiteral("“25:99” is not a time. Type it like 1:15 PM."), "1:15 PM", "14:45"},
                    TypedTimes{"es", QStringLiteral("es_MX"), "mediodia",
                               QStringLiteral("«mediodia» no es una hora. Escríbela así: 13:15."), "13:15", "14.45"}),
    [](const testing::TestParamInfo<TypedTimes> &param) { return std::string(param.param.language); });
