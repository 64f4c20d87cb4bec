// The calendars tab's state over a real calendar folder, the real encrypted
// registry (keyed through the test command's keyring), a stored user and
// the real stores: what the load lists and stores, what the switches
// write, and the deactivation that follows hiding a calendar.
#include "CalendarVisibilityFixtures.h"
#include "CalendarVisibilitySettingsViewModel.h"
#include "CalendarVisibilityWriter.h"
#include "DefaultCalendarStore.h"

#include <HiddenCalendarsStore.h>
#include <MeetConfigEnum.h>
#include <MeetSystemDesignEnum.h>
#include <Notifications/NotificationCenter.h>
#include <Paths/AtomicFile.h>
#include <QtPrinting.h>
#include <WidgetCenter/WidgetCenter.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace tollis::test;
using tollis::app::CalendarVisibilityRowsModel;
using tollis::app::CalendarVisibilitySettingsViewModel;
using tollis::app::CalendarVisibilityWriter;
using tollis::app::DefaultCalendarStore;
using tollis::meetings::AlarmEnabledCalendarsStore;
using tollis::meetings::HiddenCalendarsStore;
using tollis::platform::AtomicFile;
using tollis::platform::Defaults;
using tollis::platform::NotificationCenter;
using tollis::platform::UserNotificationCenter;
using tollis::platform::WidgetCenter;

namespace {

// The identifier of the application's own calendar. The load cases use it as a stored default, the
// deactivation tests put it in the alarm set, and the load test finds it as the id of the last
// account.
const QString native = tollis::meetings::MeetConfigEnum::nativeCalendarIdentifier;

// Keeps the calendars' order, because the cases compare whole lists and a reordered menu or
// account must fail.
QStringList titles(const QList<tollis::meetings::EventKitCalendarInfoEntity> &calendars)
{
    QStringList out;
    for (const auto &calendar : calendars)
        out << calendar.eciTitle;
    return out;
}

// "Account: Calendar, Calendar" per account, in order.
QStringList outline(const CalendarVisibilitySettingsViewModel &pane)
{
    QStringList out;
    // An account without calendars still gives an entry: joining an empty list gives "", so the
    // standard "Subscriptions" source reads "Subscriptions: " with the trailing space.
    for (const auto &account : pane.accounts())
        out << account.eacAccountTitle + ": " + titles(account.eacCalendars).join(", ");
    return out;
}

// Reads the titles through the rows model behind the default-calendar menu, row by row with
// TitleRole, so the test sees what a view bound to that model would show. The load test also
// checks it against selectableDefaultCalendars.
QStringList menu(CalendarVisibilitySettingsViewModel &pane)
{
    QStringList out;
    for (int row = 0; row < pane.defaultCalendars()->rowCount(); ++row)
        out << pane.defaultCalendars()->index(row, 0).data(CalendarVisibilityRowsModel::TitleRole).toString();
    return out;
}

QByteArray fileBytes(const QString &path)
{
    return AtomicFile::read(path).value_or(QByteArray("<none>"));
}

// Each test installs a fresh notification centre as the current one. The writer is a single
// process-wide instance shared by every pane and every test, so its deactivation delay is set
// again here each time.
class CalendarVisibilitySettingsViewModelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        center = std::make_shared<UserNotificationCenter>();
        UserNotificationCenter::setCurrent(center);
        // A short delay lets hide-triggered deactivations end quickly. Tests that act inside the
        // delay window raise it to 1000 ms.
        writer()->setDeactivationDelay(std::chrono::milliseconds(50));
    }

    void TearDown() override
    {
        // Deactivations outlive panes, never a test.
        EXPECT_TRUE(waitUntil([] { return writer()->pendingDeactivations() == 0; }, 10000));
        // The centre is uninstalled only after the wait, so a deactivation still running while the
        // test ends has the centre it cancels through.
        UserNotificationCenter::setCurrent(nullptr);
    }

    static CalendarVisibilityWriter *writer() { return CalendarVisibilityWriter::instance(); }

    // The spy is attached before start() so that a loaded signal is counted however soon it comes.
    // isLoading must be true before start and false once loaded has fired once; the wait allows up
    // to 15 s.
    static std::unique_ptr<CalendarVisibilitySettingsViewModel> openPane()
    {
        auto pane = std::make_unique<CalendarVisibilitySettingsViewModel>();
        QSignalSpy loaded(pane.get(), &CalendarVisibilitySettingsViewModel::loaded);
        EXPECT_TRUE(pane->isLoading());
        pane->start();
        EXPECT_TRUE(waitUntil([&] { return loaded.count() == 1; }, 15000));
        EXPECT_FALSE(pane->isLoading());
        return pane;
    }

    // Waits until every write `pane` asked for is stored.
    static void settle(CalendarVisibilitySettingsViewModel &pane, int writes)
    {
        // Counts only writes that finish after this call. Callers pass the number of writes they
        // asked for since their last settle, and call it right after asking, before anything waits
        // on events.
        QSignalSpy finished(&pane, &CalendarVisibilitySettingsViewModel::writeFinished);
        ASSERT_TRUE(waitUntil([&] { return finished.count() == writes; }));
    }

    static bool rowShown(CalendarVisibilitySettingsViewModel &pane, const QString &id)
    {
        // Reads the row model through rowOfCalendar, not the stores, so it shows what the switch
        // displays, including changes made before they are stored.
        return pane.rows()->index(pane.rows()->rowOfCalendar(id)).data(CalendarVisibilityRowsModel::IsShownRole).toBool();
    }

    static bool rowAlarmEnabled(CalendarVisibilitySettingsViewModel &pane, const QString &id)
    {
        return pane.rows()
            ->index(pane.rows()->rowOfCalendar(id))
            .data(CalendarVisibilityRowsModel::IsAlarmEnabledRole)
            .toBool();
    }

    // Kept by the fixture so the instance installed as current lives as long as the test.
    std::shared_ptr<UserNotificationCenter> center;
};

// ----- The load -----

struct LoadCase
{
    // Also the test's name, through the name generator of the instantiation.
    const char *name;
    // When false, registerCalendarAccount is never called, so the enabled flag is unused.
    bool registered = true;
    bool accountEnabled = true;
    bool googleUser = false;
    // Replaces the calendar root with a plain file before the pane opens.
    bool accessRefused = false;
    // Saved to DefaultCalendarStore as is before opening, even when empty.
    std::optional<QString> storedDefault;
    QStringList outline;
    QStringList menu;
    std::optional<QString> defaultAfter; // what the store holds after opening
    // Position in the menu, -1 for no selection. For example, "Work/main" is third in allCalendars
    // and gives 2.
    int defaultIndex = -1;
};

// Lets googletest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const LoadCase &c, std::ostream *os)
{
    *os << c.name;
}

class CalendarVisibilityLoad : public CalendarVisibilitySettingsViewModelTest,
                               public testing::WithParamInterface<LoadCase>
{
};

// The outline and menu the standard calendars give. "Subscriptions" has an account entry but adds
// nothing to the menu.
const QStringList allSources{"Home: Family, Personal", "Subscriptions: ", "Work: Main"};
const QStringList allCalendars{"Family", "Personal", "Main"};

TEST_P(CalendarVisibilityLoad, ListsStoresAndOffers)
{
    const LoadCase &c = GetParam();
    makeStandardCalendars();
    if (c.registered)
        registerCalendarAccount(c.accountEnabled);
    storeUser(c.googleUser);
    // Stored before the pane opens, so the load has to decide whether it keeps or drops it.
    DefaultCalendarStore::save(c.storedDefault);
    if (c.accessRefused) {
        // A calendar root that cannot be used (permissions do not hold for
        // every user the tests run as; a file in its place does).
        ASSERT_TRUE(QDir(calendarHome()).removeRecursively());
        ASSERT_TRUE(writeFile(calendarHome(), "not a folder"));
    }
    // Snapshot of the settings file, to show that opening leaves it byte for byte unchanged.
    const QByteArray settingsBefore = fileBytes(Defaults::standard().fileName());

    auto pane = openPane();

    EXPECT_EQ(outline(*pane), c.outline);
    EXPECT_EQ(pane->isEmpty(), c.outline.isEmpty());
    EXPECT_EQ(menu(*pane), c.menu);
    EXPECT_EQ(titles(pane->selectableDefaultCalendars()), c.menu);
    EXPECT_EQ(DefaultCalendarStore::load(), c.defaultAfter);
    EXPECT_EQ(pane->defaultIdentifier(), c.defaultAfter);
    EXPECT_EQ(pane->defaultCalendarIndex(), c.defaultIndex);
    // Opening writes nothing, but for a default naming our own calendar.
    if (c.defaultAfter == c.storedDefault) {
        EXPECT_EQ(fileBytes(Defaults::standard().fileName()), settingsBefore);
    }
    // Opening alone must create neither the hidden-calendars file nor a widget reload request.
    // Both appear only after a switch is used.
    EXPECT_FALSE(QFile::exists(HiddenCalendarsStore::filePath()));
    EXPECT_FALSE(QFile::exists(WidgetCenter::reloadRequestPath()));

    // The application's own calendar, when listed, is last and in the
    // default meeting colour.
    if (!pane->accounts().isEmpty() && pane->accounts().constLast().eacId == native) {
        const auto &own = pane->accounts().constLast();
        EXPECT_EQ(own.eacAccountTitle, "Tollis");
        ASSERT_EQ(own.eacCalendars.size(), 1);
        EXPECT_EQ(own.eacCalendars.at(0).eciId, native);
        EXPECT_EQ(own.eacCalendars.at(0).eciColorHex, tollis::meetings::MeetSystemDesignEnum::defaultColorHex());
    }
}

// Trace of "ADefaultNamingOurCalendarIsRemoved": the stored default is native, but native is not
// in the menu, so defaultAfter is empty and the settings check is skipped, because the two differ.
// Without a registered account the same native default stays. An unknown "Gone/calendar" also
// stays, with index -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalendarVisibilityLoad,
    testing::Values(
        LoadCase{.name = "NoAccountListsNothingEvenForAGoogleUserAndKeepsTheDefault",
                 .registered = false,
                 .googleUser = true,
                 .storedDefault = native,
                 .defaultAfter = native},
        LoadCase{.name = "ADisabledAccountCounts",
                 .accountEnabled = false,
                 .storedDefault = "Work/main",
                 .outline = allSources,
                 .menu = allCalendars,
                 .defaultAfter = "Work/main",
                 .defaultIndex = 2},
        LoadCase{.name = "AGoogleUserFindsOurCalendarLastAndNotInTheMenu",
                 .googleUser = true,
                 .outline = allSources + QStringList{"Tollis: Tollis"},
                 .menu = allCalendars},
        LoadCase{.name = "AGoogleUserRefusedAccessSeesOnlyOurCalendar",
                 .googleUser = true,
                 .accessRefused = true,
                 .outline = {"Tollis: Tollis"}},
        LoadCase{.name = "RefusedAccessWithoutGoogleIsEmpty", .accessRefused = true},
        LoadCase{.name = "ADefaultNamingOurCalendarIsRemoved",
                 .googleUser = true,
                 .storedDefault = native,
                 .outline = allSources + QStringList{"Tollis: Tollis"},
                 .menu = allCalendars},
        LoadCase{.name = "ADefaultNamingNoCalendarStays",
                 .storedDefault = "Gone/calendar",
                 .outline = allSources,
                 .menu = allCalendars,
                 .defaultAfter = "Gone/calendar"}),
    [](const testing::TestParamInfo<LoadCase> &param) { return std::string(param.param.name); });

TEST_F(CalendarVisibilitySettingsViewModelTest, DamagedStoresReadAsNothingChosen)
{
    makeStandardCalendars();
    registerCalendarAccount();
    // Damaged on purpose: the hidden store is not JSON. The settings hold a string where a set
    // belongs, a number for the default, and a garbage user, so no Google user lists the own
    // calendar.
    ASSERT_TRUE(AtomicFile::write(HiddenCalendarsStore::filePath(), "{not json"));
    ASSERT_TRUE(AtomicFile::write(Defaults::standard().fileName(),
                                  R"({"alarmEnabledCalendarIdentifiers": "Work/main", "defaultCalendarIdentifier": 7,
                                      "Login.UserDatabase.currentUser": "garbage"})"));
    auto pane = openPane();
    EXPECT_EQ(outline(*pane), allSources);
    EXPECT_TRUE(pane->hiddenIdentifiers().isEmpty());
    EXPECT_TRUE(pane->alarmEnabledIdentifiers().isEmpty());
    EXPECT_EQ(pane->defaultCalendarIndex(), -1);
    // With nothing read from the stores, each row falls back to shown and not alarm-enabled.
    EXPECT_TRUE(rowShown(*pane, "Work/main"));
    EXPECT_FALSE(rowAlarmEnabled(*pane, "Work/main"));
}

// ----- The switches and the menu -----

TEST_F(CalendarVisibilitySettingsViewModelTest, ActivateWritesFromTwoPanesAccumulatePostAndReloadTheWidget)
{
    makeStandardCalendars();
    registerCalendarAccount();
    auto first = openPane();
    auto second = openPane();
    // Fatal mode aborts on the first inconsistency the tester finds in the row model while its
    // rows change.
    QAbstractItemModelTester firstRows(first->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Must stay at zero: every row change has to arrive without a model reset.
    QSignalSpy resets(first->rows(), &QAbstractItemModel::modelReset);
    int posts = 0;
    // Scopes the observation to this test. It ends when the context object is destroyed.
    QObject context;
    NotificationCenter::instance()->observe(NotificationCenter::hiddenCalendarsDidChange, &context,
                                            [&posts](const QVariant &) { ++posts; });

    first->setCalendarShown("Home/family", false);
    EXPECT_FALSE(rowShown(*first, "Home/family")) << "the switch follows at once";
    settle(*first, 1);
    // Taken after the first write, so the second pane's write must change the reload request
    // again.
    const QByteArray reload = fileBytes(WidgetCenter::reloadRequestPath());
    second->setCalendarShown("Work/main", false);
    settle(*second, 1);
    // Two panes each hid one calendar, and the store holds both. The second pane's write did not
    // replace the set with the one it loaded.
    EXPECT_EQ(HiddenCalendarsStore::load(), (QSet<QString>{"Home/family", "Work/main"}));
    ASSERT_TRUE(waitUntil([&] { return posts == 2; }));
    EXPECT_NE(fileBytes(WidgetCenter::reloadRequestPath()), reload);
    // Each pane follows what the other stored.
    ASSERT_TRUE(waitUntil([&] { return !rowShown(*first, "Work/main") && !rowShown(*second, "Home/family"); }));

    // Showing a calendar that is shown still writes, posts and reloads.
    const QByteArray before = fileBytes(WidgetCenter::reloadRequestPath());
    first->setCalendarShown("Home/personal", true);
    settle(*first, 1);
    ASSERT_TRUE(waitUntil([&] { return posts == 3; }));
    EXPECT_NE(fileBytes(WidgetCenter::reloadRequestPath()), before);
    // The store is unchanged, yet the post count still rose to 3 and a new reload was requested.
    EXPECT_EQ(HiddenCalendarsStore::load(), (QSet<QString>{"Home/family", "Work/main"}));

    // Quick changes of one pane are stored in order; no row jumps back.
    first->setCalendarShown("Home/family", true);
    first->setCalendarShown("Home/personal", false);
    first->setCalendarShown("Home/family", false);
    EXPECT_FALSE(rowShown(*first, "Home/family"));
    settle(*first, 3);
    EXPECT_EQ(HiddenCalendarsStore::load(), (QSet<QString>{"Home/family", "Home/personal", "Work/main"}));
    EXPECT_EQ(first->hiddenIdentifiers(), HiddenCalendarsStore::load());
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(CalendarVisibilitySettingsViewModelTest, TheAlarmSwitchStoresOnlyTheSet)
{
    makeStandardCalendars();
    registerCalendarAccount();
    // Starts in two hours, inside the 14 days calendarMeets is asked for.
    writeTimedEvent("Work/main", "review", "Review", QDateTime::currentDateTimeUtc().addSecs(7200));
    AlarmEnabledCalendarsStore::save({"Work/main"});
    const auto review = meetNamed(calendarMeets(14), "Review");
    armAsTheEngineDoes(review);
    // Raised so the family calendar's deactivation is still pending when its alarm switch is
    // turned on.
    writer()->setDeactivationDelay(std::chrono::milliseconds(1000));
    auto pane = openPane();
    int posts = 0;
    QObject context;
    NotificationCenter::instance()->observe(NotificationCenter::hiddenCalendarsDidChange, &context,
                                            [&posts](const QVariant &) { ++posts; });

    pane->setAlarmEnabled("Work/main", false);
    pane->setAlarmEnabled("Home/personal", true);
    // A hidden calendar keeps an alarm switch of its own.
    pane->setCalendarShown("Home/family", false);
    pane->setAlarmEnabled("Home/family", true);
    // Four writes: the three alarm switches and the hide all report writeFinished.
    settle(*pane, 4);
    EXPECT_EQ(AlarmEnabledCalendarsStore::load(), (QSet<QString>{"Home/personal", "Home/family"}));
    EXPECT_TRUE(rowAlarmEnabled(*pane, "Home/family"));
    EXPECT_TRUE(isArmed(review)) << "turning alarms off cancels nothing";
    ASSERT_TRUE(waitUntil([&] { return writer()->pendingDeactivations() == 0; }));
    // The family calendar was enabled after it was hidden, before the delay
    // ended: it loses the permission again.
    EXPECT_EQ(AlarmEnabledCalendarsStore::load(), QSet<QString>{"Home/personal"});
    // Only the hide posted hiddenCalendarsDidChange. Alarm switches and the deactivation did not.
    EXPECT_EQ(posts, 1);
}

TEST_F(CalendarVisibilitySettingsViewModelTest, TheDefaultCalendarIsStoredWhenChosenAndNeverCleared)
{
    makeStandardCalendars();
    registerCalendarAccount();
    // Stored before opening, so Personal starts hidden and still appears in the menu.
    ASSERT_TRUE(HiddenCalendarsStore::save({"Home/personal"}));
    auto pane = openPane();
    ASSERT_EQ(pane->defaultCalendarIndex(), -1);
    EXPECT_FALSE(rowShown(*pane, "Home/personal"));

    // A hidden calendar can be chosen; the menu has no entry for none.
    pane->chooseDefaultCalendar(1);
    EXPECT_EQ(pane->defaultCalendarIndex(), 1);
    ASSERT_TRUE(waitUntil([] { return DefaultCalendarStore::load() == QString("Home/personal"); }));
    // Both -1 and 3 fall outside 0 to 2. Neither clears nor changes the stored choice.
    pane->chooseDefaultCalendar(-1);
    pane->chooseDefaultCalendar(3);
    EXPECT_EQ(pane->defaultIdentifier(), "Home/personal");
    // A second pane reads the stored default back as index 1. The temporary pane is destroyed at
    // the end of this statement.
    EXPECT_EQ(openPane()->defaultCalendarIndex(), 1);
}

// ----- Deactivation -----

class CalendarDeactivationTest : public CalendarVisibilitySettingsViewModelTest
{
protected:
    void SetUp() override
    {
        CalendarVisibilitySettingsViewModelTest::SetUp();
        // Set after the base SetUp, which lowered it to 50 ms.
        writer()->setDeactivationDelay(std::chrono::milliseconds(1000));
        makeStandardCalendars();
        registerCalendarAccount();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        writeTimedEvent("Work/main", "review", "Review", now.addSecs(2 * 3600));
        // One day back plus two hours, so it started about 22 hours ago, in the past.
        writeTimedEvent("Work/main", "retro", "Retro", now.addDays(-1).addSecs(2 * 3600));
        // Twenty days ahead, so the fetch asks for 30 days or meetNamed would not find it.
        writeTimedEvent("Work/main", "offsite", "Offsite", now.addDays(20));
        writeTimedEvent("Home/family", "dinner", "Dinner", now.addSecs(3 * 3600));
        const auto meets = calendarMeets(30);
        review = meetNamed(meets, "Review");
        retro = meetNamed(meets, "Retro");
        offsite = meetNamed(meets, "Offsite");
        dinner = meetNamed(meets, "Dinner");
        for (const auto &meet : {review, retro, offsite, dinner})
            armAsTheEngineDoes(meet);
        // Saved after arming, so Work/main and Home/family both start with alarms allowed.
        AlarmEnabledCalendarsStore::save({"Work/main", "Home/family"});
    }

    tollis::meetings::MeetEntity review, retro, offsite, dinner;
};

TEST_F(CalendarDeactivationTest, HidingCancelsTheCalendarsAlarmsWithinTheWindowASecondLaterEvenAfterThePaneWent)
{
    // Stays open the whole test, so it can show how another pane follows the deactivation.
    auto watching = openPane();
    auto pane = openPane();
    QSignalSpy finished(writer(), &CalendarVisibilityWriter::deactivationFinished);
    const qint64 hidden = monotonicMs();
    // Hidden and shown again twice within the second.
    pane->setCalendarShown("Work/main", false);
    pane->setCalendarShown("Work/main", true);
    pane->setCalendarShown("Work/main", false);
    pane->setCalendarShown("Work/main", true);
    // The pane that asked for both deactivations is gone before either runs.
    pane.reset();

    // Within the second nothing changes.
    EXPECT_TRUE(rowAlarmEnabled(*watching, "Work/main"));
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 2; }, 10000));
    EXPECT_GE(monotonicMs() - hidden, 1000);
    EXPECT_EQ(finished.at(0).at(0).toString(), "Work/main");
    // One deactivation cancelled Review and Retro; the other found the
    // calendar no longer allowed alarms (and so ended first).
    EXPECT_EQ(QSet<int>({finished.at(0).at(1).toInt(), finished.at(1).at(1).toInt()}), QSet<int>({0, 2}));
    // Work/main loses its alarms though it ends up shown. The hidden store is empty because the
    // last switch showed the calendar again.
    EXPECT_EQ(AlarmEnabledCalendarsStore::load(), QSet<QString>{"Home/family"});
    EXPECT_TRUE(HiddenCalendarsStore::load().isEmpty());
    EXPECT_FALSE(isArmed(review));
    EXPECT_FALSE(isArmed(retro));
    // Review (in two hours) and Retro (22 hours ago) were cancelled. Offsite, twenty days ahead,
    // was not.
    EXPECT_TRUE(isArmed(offsite)) << "past fourteen days ahead";
    EXPECT_TRUE(isArmed(dinner)) << "another calendar";
    // A living pane's switch follows.
    ASSERT_TRUE(waitUntil([&] { return !rowAlarmEnabled(*watching, "Work/main"); }));
    EXPECT_TRUE(rowShown(*watching, "Work/main"));
}

TEST_F(CalendarDeactivationTest, TurningTheAlarmSwitchOffWithinTheSecondLeavesNothingToCancel)
{
    auto pane = openPane();
    QSignalSpy finished(writer(), &CalendarVisibilityWriter::deactivationFinished);
    pane->setCalendarShown("Work/main", false);
    // Turned off inside the delay, so when the deactivation runs, Work/main no longer allows
    // alarms and it cancels nothing.
    pane->setAlarmEnabled("Work/main", false);
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, 10000));
    EXPECT_EQ(finished.at(0).at(1).toInt(), 0);
    EXPECT_TRUE(isArmed(review));
    EXPECT_EQ(AlarmEnabledCalendarsStore::load(), QSet<QString>{"Home/family"});
}

TEST_F(CalendarDeactivationTest, OurOwnCalendarLeavesTheAlarmSetButCancelsNothing)
{
    // A Google user, so the own calendar is listed and can be hidden.
    storeUser(true);
    AlarmEnabledCalendarsStore::save({"Work/main", native});
    auto pane = openPane();
    ASSERT_EQ(pane->accounts().constLast().eacId, native);
    QSignalSpy finished(writer(), &CalendarVisibilityWriter::deactivationFinished);
    // Hiding the own calendar removes native from the alarm set, but it cancels none of the four
    // armed meetings, which all come from the calendar folder.
    pane->setCalendarShown(native, false);
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, 10000));
    EXPECT_EQ(finished.at(0).at(1).toInt(), 0);
    EXPECT_EQ(AlarmEnabledCalendarsStore::load(), QSet<QString>{"Work/main"});
    EXPECT_EQ(HiddenCalendarsStore::load(), QSet<QString>{native});
    for (const auto &meet : {review, retro, offsite, dinner})
        EXPECT_TRUE(isArmed(meet)) << qPrintable(meet.metName);
}

TEST_F(CalendarDeactivationTest, NoPaneWritesBackAStaleAlarmSet)
{
    // A logout clears the set while a pane shows it; the pane's next change
    // does not bring the cleared calendars back.
    auto pane = openPane();
    // Cleared behind the open pane's back, the way a logout clears it.
    AlarmEnabledCalendarsStore::clear();
    pane->setAlarmEnabled("Home/personal", true);
    settle(*pane, 1);
    EXPECT_EQ(AlarmEnabledCalendarsStore::load(), QSet<QString>{"Home/personal"});
    // The pane now shows the stored set too, not its own snapshot from before the clear.
    EXPECT_FALSE(rowAlarmEnabled(*pane, "Work/main"));

    // A deactivation that outlives its pane keeps what a pane opened
    // meanwhile stored.
    AlarmEnabledCalendarsStore::save({"Work/main", "Home/family"});
    pane = openPane();
    QSignalSpy finished(writer(), &CalendarVisibilityWriter::deactivationFinished);
    // Starts a one-second deactivation for Work/main, and the pane is destroyed right after.
    pane->setCalendarShown("Work/main", false);
    pane.reset();
    auto later = openPane();
    later->setAlarmEnabled("Home/personal", true);
    later->setAlarmEnabled("Home/family", false);
    // Before the deactivation runs, the store holds Work/main and Home/personal. The deactivation
    // then removes only Work/main and leaves Home/personal, which the later pane stored.
    settle(*later, 2);
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, 10000));
    EXPECT_EQ(AlarmEnabledCalendarsStore::load(), QSet<QString>{"Home/personal"});
    EXPECT_EQ(later->alarmEnabledIdentifiers(), QSet<QString>{"Home/personal"});
    EXPECT_FALSE(isArmed(review));
}

} // namespace
