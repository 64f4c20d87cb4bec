// The settings window in the real application window under the virtual
// display: the profile chip, Ctrl+, the tabs by click and keys, Escape and a
// fresh reopening, the account forms over the real stores, a logout that
// fails, the help mail, the panes of the other tabs, what assistive
// technology is told, and pictures of the states a user meets.
#include "AccessibilityCheck.h"
#include "AccountFixtures.h"
#include "MainWindowFixture.h"
#include "ScreenChecks.h"
#include "UserProfileChipViewModel.h"
#include "UserSettingsViewModel.h"

#include <AlarmMessageApplication.h>
#include <CalendarFolders.h>
#include <Defaults/Defaults.h>
#include <LocalAlarmMessageTemplateRepositoryImpl.h>

#include <Notifications/NotificationCenter.h>
#include <QtPrinting.h>

#include <QAbstractItemModel>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

// Links the statically built QML plugin into the test binary so the windows' QML types can be
// created.
Q_IMPORT_QML_PLUGIN(TollisPlugin)

using tollis::app::UserAccountServices;
using tollis::test::AccessibilityCheck;
using tollis::app::UserProfileChipViewModel;
using tollis::app::UserSettingsSectionEnum;
using tollis::app::UserSettingsViewModel;
using tollis::login::UserEntity;
using tollis::platform::NotificationCenter;
using tollis::test::findItem;
using tollis::test::isShown;

namespace {

// The identifier of the local profile several tests store. The deletion test also turns it into a
// QUuid to count that user's projects.
const QString localUserId = QStringLiteral("6F1C3A52-3B8E-4C1D-9E51-0A7D2B4C8E11");

// Opens the real main window with recorded account services. It counts each userAccountDidChange
// post and offers helpers that find, open and wait on the settings window.
class UserSettingsWindowTest : public tollis::test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Accessibility is switched on before any window opens, so queryAccessibleInterface can
        // answer for the items the tests inspect.
        QAccessible::setActive(true);
        // Counts every account-change post for the whole test. m_guard, a member living as long as
        // the fixture, is passed as the observer.
        NotificationCenter::instance()->observe(NotificationCenter::userAccountDidChange, &m_guard,
                                                [this](const QVariant &) { ++accountPosts; });
    }

    void TearDown() override
    {
        // A settings window left open, for instance by a failed assertion, is closed before the
        // main window is torn down.
        if (QQuickWindow *settings = settingsWindow())
            settings->close();
        MainWindowFixture::TearDown();
        // The services override is released only after the base teardown, so it is still held
        // while the main window closes.
        m_services.reset();
    }

    // The application's window, with the chip's collaborators recorded.
    QQuickWindow *openWith(UserAccountServices services)
    {
        // Installed before open(), so the window and its chip are built with these services. It is
        // kept until TearDown.
        m_services = std::make_unique<UserAccountServices::Override>(std::move(services));
        QQuickWindow *window = open();
        // A chip that never reports loaded yields nullptr, and each test's ASSERT_TRUE(window)
        // stops there.
        if (window && !tollis::test::waitUntil([this] { return chip() && chip()->isLoaded(); }))
            return nullptr;
        return window;
    }

    [[nodiscard]] UserProfileChipViewModel *chip() const
    {
        QQuickItem *view = item(QStringLiteral("userProfileChipView"));
        // The chip's view model is read from the view's viewModel property; null when the view is
        // not found.
        return view ? view->property("viewModel").value<UserProfileChipViewModel *>() : nullptr;
    }

    // Looked up by object name each time. It is null once the window has closed, which the tests
    // wait for.
    [[nodiscard]] static QQuickWindow *settingsWindow() { return tollis::test::findWindow(QStringLiteral("userSettingsWindow")); }

    [[nodiscard]] static UserSettingsViewModel *sheet(QQuickWindow *settings)
    {
        return settings ? settings->property("viewModel").value<UserSettingsViewModel *>() : nullptr;
    }

    // Ctrl+, in the main window; the settings window, shown and active.
    QQuickWindow *openSettings()
    {
        // The settings shortcut is sent to the main window, which must hold the keyboard.
        QTest::keyClick(m_window, Qt::Key_Comma, Qt::ControlModifier);
        return shownAndActive();
    }

    // The settings window once it is shown and holds the keyboard. A window
    // closed just before gives up the focus only a moment later (the
    // display's focus-out arrives after it), which would take it from the
    // new one: that is waited for first.
    static QQuickWindow *shownAndActive()
    {
        tollis::test::waitUntil([] {
            const QWindow *focused = QGuiApplication::focusWindow();
            // The wait passes when no window has focus, when another window has it, or when the
            // focused settings window is visible. It only waits while a hidden settings window
            // still holds focus.
            return !focused || focused->objectName() != QStringLiteral("userSettingsWindow") || focused->isVisible();
        });
        QQuickWindow *settings = nullptr;
        // The assignment inside the condition keeps the window found. nullptr is returned if none
        // appears or it is never exposed within the wait limit.
        if (!tollis::test::waitUntil([&] { return (settings = settingsWindow()); }) || !QTest::qWaitForWindowExposed(settings, tollis::test::waitLimitMs))
            return nullptr;
        // Key clicks go to the active window, so activation is requested and waited for, then
        // layout, before any keys or clicks are sent.
        settings->requestActivate();
        if (!QTest::qWaitForWindowActive(settings, tollis::test::waitLimitMs) || !tollis::test::waitUntilLaidOut(settings))
            return nullptr;
        return settings;
    }

    static QQuickItem *shownIn(QQuickWindow *window, const QString &name)
    {
        QQuickItem *found = nullptr;
        // Loaders create items late, so the name is looked up again on each poll. nullptr is
        // returned if nothing visible turns up in time.
        tollis::test::waitUntil([&] { return isShown(found = findItem(window->contentItem(), name)); });
        return isShown(found) ? found : nullptr;
    }

    static void typeInto(QQuickWindow *window, QQuickItem *field, const QString &text)
    {
        // The click at the centre gives the field the keyboard. In the deletion test, " King"
        // typed into "Ada" this way gives "Ada King".
        tollis::test::clickCentre(window, field);
        tollis::test::typeText(window, text);
    }

    // Shared with the recording services; it records the URLs opened and the widget reloads.
    std::shared_ptr<tollis::test::AccountRecorder> recorder = std::make_shared<tollis::test::AccountRecorder>();
    int accountPosts = 0;

private:
    QObject m_guard;
    std::unique_ptr<UserAccountServices::Override> m_services;
};

QAccessibleInterface *accessible(QQuickItem *item)
{
    // Null-safe: a missing item gives nullptr, so callers can ASSERT_TRUE on the result.
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

TEST_F(UserSettingsWindowTest, firstLaunchOpensTheChooserAndTheTabsAnswerClicksAndKeys)
{
    UserAccountServices services = tollis::test::recordingServices(recorder);
    // With a client ID set, the chooser is expected to offer the Google button.
    services.googleSignIn.clientID = QStringLiteral("window-test-client");
    QQuickWindow *window = openWith(services);
    ASSERT_TRUE(window);

    // The chip: "?" and the placeholder, one button with one name.
    QQuickItem *chipView = item(QStringLiteral("userProfileChipView"));
    EXPECT_EQ(findItem(chipView, QStringLiteral("userProfileChipInitials"))->property("text").toString(), QStringLiteral("?"));
    EXPECT_EQ(chip()->fullName(), QStringLiteral("Set up your profile"));
    QAccessibleInterface *chipAccessible = accessible(chipView);
    ASSERT_TRUE(chipAccessible);
    EXPECT_EQ(chipAccessible->role(), QAccessible::Button);
    EXPECT_EQ(chipAccessible->text(QAccessible::Name), QStringLiteral("Set up your profile"));
    // Exactly one button for the screen reader; its initials and name are not separate children.
    EXPECT_EQ(chipAccessible->childCount(), 0) << "the initials and the name are not announced apart";

    QQuickWindow *settings = openSettings();
    ASSERT_TRUE(settings);
    // A child of the main window, modal for the whole application, with a fixed size of 900 by
    // 840.
    EXPECT_EQ(settings->transientParent(), window);
    EXPECT_EQ(settings->modality(), Qt::ApplicationModal);
    EXPECT_EQ(settings->size(), QSize(900, 840));
    UserSettingsViewModel *model = sheet(settings);
    ASSERT_TRUE(model);
    ASSERT_TRUE(shownIn(settings, QStringLiteral("googleSignInButton")));
    EXPECT_TRUE(isShown(findItem(settings->contentItem(), QStringLiteral("localSetupButton"))));
    EXPECT_FALSE(isShown(findItem(settings->contentItem(), QStringLiteral("googleSignInErrorText"))));
    tollis::test::saveArtifact(settings, QStringLiteral("settings-setup-chooser"));

    // Six tabs, announced as tabs of one tab list, the selected one checked.
    QAccessibleInterface *tabList = accessible(findItem(settings->contentItem(), QStringLiteral("settingsTabRow")));
    ASSERT_TRUE(tabList);
    EXPECT_EQ(tabList->role(), QAccessible::PageTabList);
    // Tab object names carry these symbol names after "settingsTab-"; names are the spoken labels
    // in the same order.
    const QStringList tabs = {QStringLiteral("person.crop.circle.fill"), QStringLiteral("clock"), QStringLiteral("at"),
                              QStringLiteral("calendar"), QStringLiteral("bell.fill"), QStringLiteral("questionmark.circle")};
    const QStringList names = {QStringLiteral("My account"), QStringLiteral("Schedule"), QStringLiteral("Accounts"),
                               QStringLiteral("Calendars"), QStringLiteral("Alarm"), QStringLiteral("Help")};
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        QAccessibleInterface *tab = accessible(findItem(settings->contentItem(), QStringLiteral("settingsTab-") + tabs[i]));
        ASSERT_TRUE(tab) << qPrintable(tabs[i]);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->text(QAccessible::Name), names[i]);
        // Only My account, the first tab, is checked when the window opens.
        EXPECT_EQ(tab->state().checked, i == 0) << qPrintable(tabs[i]);
    }

    // The close control has a name and a press action.
    QAccessibleInterface *close = accessible(findItem(settings->contentItem(), QStringLiteral("settingsCloseButton")));
    ASSERT_TRUE(close);
    EXPECT_EQ(close->role(), QAccessible::Button);
    EXPECT_EQ(close->text(QAccessible::Name), QStringLiteral("Close settings"));
    ASSERT_TRUE(close->actionInterface());
    EXPECT_TRUE(close->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    // The local path, names typed, then another tab and back: kept.
    tollis::test::clickCentre(settings, findItem(settings->contentItem(), QStringLiteral("localSetupButton")));
    QQuickItem *first = shownIn(settings, QStringLiteral("firstNameFieldInput"));
    ASSERT_TRUE(first);
    EXPECT_TRUE(isShown(findItem(settings->contentItem(), QStringLiteral("backToChooserButton"))));
    EXPECT_FALSE(isShown(findItem(settings->contentItem(), QStringLiteral("removeAccountButton"))))
        << "nothing to remove before a profile is stored";
    EXPECT_FALSE(isShown(findItem(settings->contentItem(), QStringLiteral("emailField"))));
    typeInto(settings, first, QStringLiteral("Grace"));
    EXPECT_EQ(model->firstName(), QStringLiteral("Grace"));

    tollis::test::clickCentre(settings, findItem(settings->contentItem(), QStringLiteral("settingsTab-clock")));
    EXPECT_EQ(model->selectedSection(), UserSettingsSectionEnum::Schedule);
    ASSERT_TRUE(shownIn(settings, QStringLiteral("scheduleSettings")));
    tollis::test::saveArtifact(settings, QStringLiteral("settings-schedule"));
    EXPECT_FALSE(isShown(findItem(settings->contentItem(), QStringLiteral("personalInfoForm"))));
    QQuickItem *scheduleTab = findItem(settings->contentItem(), QStringLiteral("settingsTab-clock"));
    // A clicked tab takes the keyboard, so the arrow keys below move between tabs.
    EXPECT_TRUE(scheduleTab->hasActiveFocus());
    // From Schedule: Right gives Accounts. Left twice gives My account. Left again wraps to Help,
    // and Right comes back to My account.
    QTest::keyClick(settings, Qt::Key_Right);
    EXPECT_EQ(model->selectedSection(), UserSettingsSectionEnum::Accounts);
    EXPECT_TRUE(findItem(settings->contentItem(), QStringLiteral("settingsTab-at"))->hasActiveFocus());
    QTest::keyClick(settings, Qt::Key_Left);
    QTest::keyClick(settings, Qt::Key_Left);
    EXPECT_EQ(model->selectedSection(), UserSettingsSectionEnum::MyAccount);
    QTest::keyClick(settings, Qt::Key_Left);
    EXPECT_EQ(model->selectedSection(), UserSettingsSectionEnum::Help) << "the keys wrap around";
    QTest::keyClick(settings, Qt::Key_Right);
    EXPECT_EQ(model->selectedSection(), UserSettingsSectionEnum::MyAccount);
    ASSERT_TRUE(shownIn(settings, QStringLiteral("firstNameFieldInput")));
    // The name typed before leaving the tab is still in the field.
    EXPECT_EQ(findItem(settings->contentItem(), QStringLiteral("firstNameFieldInput"))->property("text").toString(),
              QStringLiteral("Grace"));

    // Tab goes from the tabs to the fields, then to the buttons.
    QTest::keyClick(settings, Qt::Key_Tab);
    QStringList order;
    for (int i = 0; i < 4; ++i) {
        order << settings->activeFocusItem()->objectName();
        QTest::keyClick(settings, Qt::Key_Tab);
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("settingsTab-clock"), QStringLiteral("settingsTab-at"),
                                  QStringLiteral("settingsTab-calendar"), QStringLiteral("settingsTab-bell.fill")}));
    QTest::keyClick(settings, Qt::Key_Tab);
    EXPECT_EQ(settings->activeFocusItem()->objectName(), QStringLiteral("backToChooserButton"));
    QTest::keyClick(settings, Qt::Key_Tab);
    EXPECT_EQ(settings->activeFocusItem()->objectName(), QStringLiteral("firstNameFieldInput"));
    QTest::keyClick(settings, Qt::Key_Tab);
    EXPECT_EQ(settings->activeFocusItem()->objectName(), QStringLiteral("lastNameFieldInput"));
    QTest::keyClick(settings, Qt::Key_Tab);
    // After the last name the chain wraps to the close control.
    EXPECT_EQ(settings->activeFocusItem()->objectName(), QStringLiteral("settingsCloseButton"))
        << "the save button, disabled without a last name, is passed over and the chain starts again";

    // The close control's press action closes the window, as a click would.
    close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(tollis::test::waitUntil([] { return !settingsWindow(); }));
    EXPECT_FALSE(chip()->isShowingSettings());

    // A fresh window: back on "my account", the chooser, nothing typed.
    tollis::test::clickCentre(window, chipView);
    settings = shownAndActive();
    ASSERT_TRUE(settings);
    model = sheet(settings);
    EXPECT_EQ(model->selectedSection(), UserSettingsSectionEnum::MyAccount);
    EXPECT_TRUE(model->isShowingSetupChooser());
    EXPECT_TRUE(model->firstName().isEmpty());

    // Escape closes it.
    QTest::keyClick(settings, Qt::Key_Escape);
    ASSERT_TRUE(tollis::test::waitUntil([] { return !settingsWindow(); }));
    // Only opening and closing happened, so no account change was posted.
    EXPECT_EQ(accountPosts, 0);
}

TEST_F(UserSettingsWindowTest, scheduleAccountsCalendarsAndAlarmTabsShowTheirPanes)
{
    // One calendar account and two calendars give the accounts and calendars panes content.
    ASSERT_TRUE(tollis::test::addCalendarAccounts(1));
    tollis::test::makeCalendar(QStringLiteral("Home/family"), QStringLiteral("Family"), QStringLiteral("#FF9500"));
    tollis::test::makeCalendar(QStringLiteral("Work/main"), QStringLiteral("Main"), QStringLiteral("#0A84FF"));
    QQuickWindow *window = openWith(tollis::test::recordingServices(recorder));
    ASSERT_TRUE(window);
    QQuickWindow *settings = openSettings();
    ASSERT_TRUE(settings);
    UserSettingsViewModel *model = sheet(settings);
    ASSERT_TRUE(model);

    // Which of the three panes are made: only the shown tab's.
    const auto madePanes = [settings] {
        QStringList made;
        for (const QString &loader : {QStringLiteral("accountsPaneLoader"), QStringLiteral("calendarsPaneLoader"),
                                      QStringLiteral("alarmPaneLoader")}) {
            QQuickItem *found = findItem(settings->contentItem(), loader);
            if (found && found->property("item").value<QQuickItem *>())
                made << loader;
        }
        return made;
    };
    // On My account none of the three panes has been made.
    EXPECT_TRUE(madePanes().isEmpty()) << qPrintable(madePanes().join(u' '));

    // The schedule tab's visible hours: a step is stored at once.
    tollis::test::clickCentre(settings, findItem(settings->contentItem(), QStringLiteral("settingsTab-clock")));
    QQuickItem *later = shownIn(settings, QStringLiteral("visibleHoursStartLater"));
    ASSERT_TRUE(later);
    tollis::test::clickCentre(settings, later);
    // One click on the later step is expected to store 6 at once. The fallback of -1 makes a
    // missing value fail.
    EXPECT_EQ(tollis::platform::Defaults().integer(QStringLiteral("dailyEventsStartHour"), -1), 6);
    EXPECT_TRUE(madePanes().isEmpty()) << qPrintable(madePanes().join(u' '));

    struct Pane {
        QString tab;
        UserSettingsSectionEnum section;
        QString view;
        QString loader;
        QString artifact;
    };
    // Each row is the tab to click, the section it selects, the pane's view, its Loader and the
    // picture's name.
    const QList<Pane> panes = {
        {QStringLiteral("settingsTab-at"), UserSettingsSectionEnum::Accounts, QStringLiteral("calendarProvidersView"),
         QStringLiteral("accountsPaneLoader"), QStringLiteral("settings-window-accounts")},
        {QStringLiteral("settingsTab-calendar"), UserSettingsSectionEnum::Calendars,
         QStringLiteral("calendarVisibilitySettingsView"), QStringLiteral("calendarsPaneLoader"), QStringLiteral("settings-window-calendars")},
        {QStringLiteral("settingsTab-bell.fill"), UserSettingsSectionEnum::Alarm, QStringLiteral("alarmSettingsView"),
         QStringLiteral("alarmPaneLoader"), QStringLiteral("settings-window-alarm")},
    };
    for (const Pane &pane : panes) {
        tollis::test::clickCentre(settings, findItem(settings->contentItem(), pane.tab));
        EXPECT_EQ(model->selectedSection(), pane.section) << qPrintable(pane.tab);
        QQuickItem *view = shownIn(settings, pane.view);
        ASSERT_TRUE(view) << qPrintable(pane.view);
        // Only the shown tab's loader holds a pane; the one visited before has been unloaded.
        EXPECT_EQ(madePanes(), QStringList{pane.loader});
        // The pane fills the area under the tabs.
        const QQuickItem *content = findItem(settings->contentItem(), QStringLiteral("settingsContent"));
        EXPECT_EQ(view->size(), content->size()) << qPrintable(pane.view);
        if (pane.section == UserSettingsSectionEnum::Accounts) {
            const auto *accounts = view->property("viewModel").value<QObject *>();
            ASSERT_TRUE(accounts);
            auto *rows = accounts->property("accounts").value<QAbstractItemModel *>();
            ASSERT_TRUE(rows);
            // The pane's row count must reach the one account added above.
            EXPECT_TRUE(tollis::test::waitUntil([rows] { return rows->rowCount() == 1; }))
                << "the accounts pane lists the registry's account";
        }
        // The pane finishes loading before the keyboard walk and the picture; the wait's result is
        // not checked.
        tollis::test::waitUntil([view] { return !view->property("viewModel").value<QObject *>()->property("isLoading").toBool(); });
        // Tab goes from the tabs into the pane.
        QQuickItem *focused = settings->activeFocusItem();
        // At most six presses, one per tab, while the keyboard is still on a tab. After that it
        // must be inside the pane.
        for (int i = 0; i < 6 && focused && focused->objectName().startsWith(QStringLiteral("settingsTab-")); ++i) {
            QTest::keyClick(settings, Qt::Key_Tab);
            focused = settings->activeFocusItem();
        }
        EXPECT_TRUE(focused && view->isAncestorOf(focused)) << qPrintable(pane.view) << " "
                                                            << qPrintable(focused ? focused->objectName() : QString());
        tollis::test::saveArtifact(settings, pane.artifact);
    }

    // Back on "my account" no pane is left; the accounts pane is made anew
    // on the next visit. There Escape closes the pane's open overlay first,
    // then the window.
    tollis::test::clickCentre(settings, findItem(settings->contentItem(), QStringLiteral("settingsTab-person.crop.circle.fill")));
    EXPECT_TRUE(madePanes().isEmpty()) << qPrintable(madePanes().join(u' '));
    tollis::test::clickCentre(settings, findItem(settings->contentItem(), QStringLiteral("settingsTab-at")));
    ASSERT_TRUE(shownIn(settings, QStringLiteral("calendarProvidersView")));
    QQuickItem *remove = shownIn(settings, QStringLiteral("accountsRemoveButton"));
    ASSERT_TRUE(remove);
    // The remove button turns enabled only after the pane has loaded its account.
    ASSERT_TRUE(tollis::test::waitUntil([remove] { return remove->isEnabled(); }));
    tollis::test::clickCentre(settings, remove);
    ASSERT_TRUE(shownIn(settings, QStringLiteral("accountDeleteConfirmation")));
    // The first Escape is taken by the open confirmation; the window closes only on the second.
    QTest::keyClick(settings, Qt::Key_Escape);
    EXPECT_TRUE(tollis::test::waitUntil(
        [settings] { return !isShown(findItem(settings->contentItem(), QStringLiteral("accountDeleteConfirmation"))); }));
    EXPECT_TRUE(settingsWindow()) << "the overlay took the Escape";
    QTest::keyClick(settings, Qt::Key_Escape);
    ASSERT_TRUE(tollis::test::waitUntil([] { return !settingsWindow(); }));
    // Neither Escape removed the registry's single account.
    EXPECT_EQ(tollis::test::registryController().getAllAccounts().size(), 1) << "nothing was removed";
}

TEST_F(UserSettingsWindowTest, localProfileIsEditedWithEnterAndDeletedAfterConfirmation)
{
    const QUuid userId(localUserId);
    // A stored local user with one project, so the removal question uses the wording for an
    // account with data.
    ASSERT_TRUE(tollis::test::storeUser(UserEntity{localUserId, QStringLiteral("Ada"), QStringLiteral("Lovelace"), QString(), false}));
    ASSERT_TRUE(tollis::test::addProject(userId));
    QQuickWindow *window = openWith(tollis::test::recordingServices(recorder));
    ASSERT_TRUE(window);
    EXPECT_EQ(findItem(item(QStringLiteral("userProfileChipView")), QStringLiteral("userProfileChipName"))->property("text").toString(),
              QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(accessible(item(QStringLiteral("userProfileChipView")))->text(QAccessible::Name), QStringLiteral("Ada Lovelace"));
    tollis::test::saveArtifact(window, QStringLiteral("main-window-chip"));

    QQuickWindow *settings = openSettings();
    ASSERT_TRUE(settings);
    UserSettingsViewModel *model = sheet(settings);
    QQuickItem *first = shownIn(settings, QStringLiteral("firstNameFieldInput"));
    ASSERT_TRUE(first);
    EXPECT_FALSE(isShown(findItem(settings->contentItem(), QStringLiteral("backToChooserButton"))));
    EXPECT_FALSE(isShown(findItem(settings->contentItem(), QStringLiteral("emailField"))));
    EXPECT_FALSE(findItem(settings->contentItem(), QStringLiteral("saveButton"))->isEnabled()) << "nothing changed yet";
    tollis::test::saveArtifact(settings, QStringLiteral("settings-local-profile"));

    // Enter in a name field saves once something changed.
    typeInto(settings, first, QStringLiteral(" King"));
    ASSERT_TRUE(model->canSave());
    QTest::keyClick(settings, Qt::Key_Return);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return accountPosts == 1; }));
    EXPECT_EQ(tollis::test::storedUser()->usrFirstName, QStringLiteral("Ada King"));
    // The chip keeps "Ada Lovelace" although the first name is now "Ada King": it shows only the
    // first word of each name.
    EXPECT_EQ(chip()->fullName(), QStringLiteral("Ada Lovelace")) << "the chip shows the first word of each name";
    // After the save the fields hold the stored values, so there is nothing left to save.
    EXPECT_FALSE(model->canSave()) << "the fields follow the stored user";

    // The removal asks first, in the stronger words of an account with data;
    // Escape closes the question, not the window.
    QQuickItem *remove = findItem(settings->contentItem(), QStringLiteral("removeAccountButton"));
    ASSERT_TRUE(isShown(remove));
    EXPECT_EQ(remove->property("text").toString(), QStringLiteral("Delete local account"));
    tollis::test::clickCentre(settings, remove);
    QQuickItem *question = shownIn(settings, QStringLiteral("deleteConfirmationTitle"));
    ASSERT_TRUE(question);
    // The title opens with the wording for an account with projects, since one was added above.
    EXPECT_TRUE(question->property("text").toString().startsWith(QStringLiteral("Delete your local account? Its projects")));
    tollis::test::saveArtifact(settings, QStringLiteral("settings-delete-confirmation"));
    // Escape closes the question but leaves the window.
    QTest::keyClick(settings, Qt::Key_Escape);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !model->isShowingLogoutConfirmation(); }));
    EXPECT_TRUE(settingsWindow());

    tollis::test::clickCentre(settings, remove);
    ASSERT_TRUE(shownIn(settings, QStringLiteral("deleteConfirmationConfirm")));
    // Confirming closes the window, removes the stored user and resets the chip. It makes the
    // second account post and one widget reload, while the user's project stays.
    tollis::test::clickCentre(settings, findItem(settings->contentItem(), QStringLiteral("deleteConfirmationConfirm")));
    ASSERT_TRUE(tollis::test::waitUntil([] { return !settingsWindow(); }));
    EXPECT_FALSE(tollis::test::storedUser());
    EXPECT_EQ(chip()->fullName(), QStringLiteral("Set up your profile"));
    EXPECT_EQ(accountPosts, 2);
    EXPECT_EQ(recorder->widgetReloads(), 1);
    EXPECT_EQ(tollis::test::projectCount(userId), 1) << "local projects stay in their store";
}

// Actions that hide or turn off the control holding the keyboard leave it
// on the next control that makes sense, never on nothing.
TEST_F(UserSettingsWindowTest, theKeyboardStaysOnAControlWhenTheFocusedOneGoes)
{
    QQuickWindow *window = openWith(tollis::test::recordingServices(recorder));
    ASSERT_TRUE(window);
    QQuickWindow *settings = openSettings();
    ASSERT_TRUE(settings);
    const auto focusedName = [settings] {
        QQuickItem *focused = settings->activeFocusItem();
        return focused ? focused->objectName() : QString();
    };
    const auto tabTo = [&](const QString &name) {
        // Moves the keyboard to the named control with at most 16 Tab presses.
        return tollis::test::tabTo(settings, findItem(settings->contentItem(), name), 16);
    };

    // "Use a local profile" goes; the first name takes the keyboard.
    ASSERT_TRUE(tabTo(QStringLiteral("localSetupButton"))) << tollis::test::keyboardAt(settings);
    // Return on the local-setup button hides it; the keyboard is expected on the first name, not
    // on nothing.
    QTest::keyClick(settings, Qt::Key_Return);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return focusedName() == QStringLiteral("firstNameFieldInput"); }))
        << qPrintable(focusedName());

    // Back goes; the chooser's button takes it.
    ASSERT_TRUE(tabTo(QStringLiteral("backToChooserButton"))) << tollis::test::keyboardAt(settings);
    // Enter on Back hides the form; the keyboard lands on the chooser's local-setup button.
    QTest::keyClick(settings, Qt::Key_Enter);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return focusedName() == QStringLiteral("localSetupButton"); }))
        << qPrintable(focusedName());

    // Save turns off once saved; the first name takes the keyboard again.
    QTest::keyClick(settings, Qt::Key_Space);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return focusedName() == QStringLiteral("firstNameFieldInput"); }));
    tollis::test::typeText(settings, QStringLiteral("Grace"));
    // Tab moves from the first name to the last name before "Hopper" is typed.
    QTest::keyClick(settings, Qt::Key_Tab);
    tollis::test::typeText(settings, QStringLiteral("Hopper"));
    ASSERT_TRUE(tabTo(QStringLiteral("saveButton"))) << tollis::test::keyboardAt(settings);
    // Saving turns the save button off, and the keyboard returns to the first name.
    QTest::keyClick(settings, Qt::Key_Return);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return accountPosts == 1; }));
    EXPECT_EQ(tollis::test::storedUser()->usrLastName, QStringLiteral("Hopper"));
    EXPECT_TRUE(tollis::test::waitUntil([&] { return focusedName() == QStringLiteral("firstNameFieldInput"); }))
        << qPrintable(focusedName());
}

TEST_F(UserSettingsWindowTest, googleAccountShowsItsAddressReadOnlyAndOffersLogout)
{
    // A stored Google user. The test expects its address shown read-only, no back button and "Log
    // out" on the remove button.
    ASSERT_TRUE(tollis::test::storeUser(UserEntity{QStringLiteral("google-sub-7"), QStringLiteral("Grace"), QStringLiteral("Hopper"),
                                                   QStringLiteral("grace@example.test"), true}));
    UserAccountServices services = tollis::test::recordingServices(recorder);
    services.googleSignIn.clientID = QStringLiteral("window-test-client");
    QQuickWindow *window = openWith(services);
    ASSERT_TRUE(window);
    QQuickWindow *settings = openSettings();
    ASSERT_TRUE(settings);
    ASSERT_TRUE(shownIn(settings, QStringLiteral("emailField")));
    EXPECT_EQ(findItem(settings->contentItem(), QStringLiteral("emailValue"))->property("text").toString(),
              QStringLiteral("grace@example.test"));
    EXPECT_FALSE(isShown(findItem(settings->contentItem(), QStringLiteral("backToChooserButton"))));
    EXPECT_EQ(findItem(settings->contentItem(), QStringLiteral("removeAccountButton"))->property("text").toString(),
              QStringLiteral("Log out"));
    tollis::test::saveArtifact(settings, QStringLiteral("settings-google-account"));
}

TEST_F(UserSettingsWindowTest, logoutThatLeavesHiddenCalendarsKeepsTheWindowOpenAndSaysSo)
{
    ASSERT_TRUE(tollis::test::storeUser(UserEntity{localUserId, QStringLiteral("Ada"), QStringLiteral("Lovelace"), QString(), false}));
    // Makes removing the hidden-calendars list fail, so the logout cannot finish cleanly.
    ASSERT_TRUE(tollis::test::blockHiddenCalendarsFile());
    QQuickWindow *window = openWith(tollis::test::recordingServices(recorder));
    ASSERT_TRUE(window);
    QQuickWindow *settings = openSettings();
    ASSERT_TRUE(settings);
    QQuickItem *remove = shownIn(settings, QStringLiteral("removeAccountButton"));
    ASSERT_TRUE(remove);
    tollis::test::clickCentre(settings, remove);
    ASSERT_TRUE(shownIn(settings, QStringLiteral("deleteConfirmationConfirm")));
    tollis::test::clickCentre(settings, findItem(settings->contentItem(), QStringLiteral("deleteConfirmationConfirm")));

    // The failure is told in the window, which stays open. The profile is already gone, so the
    // chooser shows, and one account change was posted.
    QQuickItem *failure = shownIn(settings, QStringLiteral("logoutFailureText"));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->property("text").toString(),
              QStringLiteral("Logging out did not remove everything: the list of hidden calendars could not be removed. Please try "
                             "again."));
    EXPECT_TRUE(settingsWindow()) << "the window stays open to say what stayed";
    EXPECT_TRUE(isShown(findItem(settings->contentItem(), QStringLiteral("accountSetupChooser")))) << "the profile is gone";
    EXPECT_EQ(accountPosts, 1);
    tollis::test::saveArtifact(settings, QStringLiteral("settings-logout-failed"));
}

TEST_F(UserSettingsWindowTest, helpWithoutGoogleSignInOpensAMailAndKeepsTheText)
{
    // No client ID is set in these services; sending then falls back to a mail link.
    QQuickWindow *window = openWith(tollis::test::recordingServices(recorder));
    ASSERT_TRUE(window);
    QQuickWindow *settings = openSettings();
    ASSERT_TRUE(settings);
    tollis::test::clickCentre(settings, findItem(settings->contentItem(), QStringLiteral("settingsTab-questionmark.circle")));
    QQuickItem *editor = shownIn(settings, QStringLiteral("helpMessageEditor"));
    ASSERT_TRUE(editor);
    QQuickItem *send = findItem(settings->contentItem(), QStringLiteral("helpSendButton"));
    // An empty editor cannot send.
    EXPECT_FALSE(send->isEnabled());

    // Tab and Shift+Tab leave the message, with or without something to
    // send, and never write a tab into it.
    const auto tabLeaves = [&] {
        const QString typed = sheet(settings)->helpMessage();
        tollis::test::clickCentre(settings, editor);
        EXPECT_TRUE(editor->hasActiveFocus());
        QTest::keyClick(settings, Qt::Key_Tab);
        EXPECT_TRUE(tollis::test::waitUntil([&] { return !editor->hasActiveFocus(); }));
        EXPECT_EQ(settings->activeFocusItem() == send, send->isEnabled()) << "to Send when it can send";
        tollis::test::clickCentre(settings, editor);
        QTest::keyClick(settings, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(tollis::test::waitUntil([&] { return !editor->hasActiveFocus(); }));
        EXPECT_EQ(sheet(settings)->helpMessage(), typed) << "no tab written";
    };
    // Run once with an empty editor and once with text, so both Send states are covered.
    tabLeaves();
    typeInto(settings, editor, QStringLiteral("The schedule shows no meetings since Monday."));
    ASSERT_TRUE(send->isEnabled());
    tabLeaves();
    tollis::test::saveArtifact(settings, QStringLiteral("settings-help"));

    // The mail opens with the support address, the text stays, and no sent alert shows.
    tollis::test::clickCentre(settings, send);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !recorder->openedUrls().isEmpty(); }));
    const QUrl mail = recorder->openedUrls().constFirst();
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_TRUE(mail.toEncoded().startsWith("mailto:help@example.test?body=Hola%20estoy%20usando%20Tollis"));
    EXPECT_EQ(sheet(settings)->helpMessage(), QStringLiteral("The schedule shows no meetings since Monday."));
    EXPECT_FALSE(isShown(findItem(settings->contentItem(), QStringLiteral("helpSentAlert"))));
}

// The shared accessibility check over the chip and over the settings window
// in its two account forms, as a screen reader meets them.
TEST_F(UserSettingsWindowTest, chipAndWindowPassTheAccessibilityCheck)
{
    ASSERT_TRUE(AccessibilityCheck::activate());
    UserAccountServices services = tollis::test::recordingServices(recorder);
    services.googleSignIn.clientID = QStringLiteral("window-test-client");
    QQuickWindow *window = openWith(services);
    ASSERT_TRUE(window);

    // The chooser: close control, six tabs, the two ways in. (The window is
    // checked before the chip, whose presses open and close windows.)
    QQuickWindow *settings = openSettings();
    ASSERT_TRUE(settings);
    UserSettingsViewModel *model = sheet(settings);
    AccessibilityCheck check(settings);
    // Pressing the close control would close the window under check, so it is left out of the
    // presses.
    check.skipPress(findItem(settings->contentItem(), QStringLiteral("settingsCloseButton")));
    // Run after each press, this returns to My account and the chooser, so every control is tried
    // from the same state.
    check.setReset([model] {
        model->setSelectedSection(UserSettingsSectionEnum::MyAccount);
        model->backToChooser();
    });
    const QStringList tabs = {QStringLiteral("My account"), QStringLiteral("Schedule"), QStringLiteral("Accounts"),
                              QStringLiteral("Calendars"), QStringLiteral("Alarm"), QStringLiteral("Help")};
    const tollis::test::AccessibilityReport chooser = check.run();
    EXPECT_TRUE(chooser.isClean()) << chooser.describe();
    // Close control, the six tabs, then the chooser's two buttons.
    const QStringList chooserOrder = QStringList{QStringLiteral("Close settings")} + tabs
        + QStringList{QStringLiteral("Sign in with Google"), QStringLiteral("Use a local profile")};
    EXPECT_EQ(chooser.tabOrderNames(), chooserOrder) << chooser.describe();
    EXPECT_TRUE(chooser.pressedNames().contains(QStringLiteral("Use a local profile"))) << chooser.describe();
    EXPECT_TRUE(chooser.pressedNames().contains(QStringLiteral("Help"))) << chooser.describe();

    // The first local profile: back, the two names; nothing to save yet.
    model->chooseLocalSetup();
    // The reset now returns to the local form instead of the chooser.
    check.setReset([model] {
        model->setSelectedSection(UserSettingsSectionEnum::MyAccount);
        model->chooseLocalSetup();
    });
    const tollis::test::AccessibilityReport form = check.run();
    EXPECT_TRUE(form.isClean()) << form.describe();
    // Save is missing from the Tab order because it is disabled until both names hold text.
    const QStringList formOrder = QStringList{QStringLiteral("Close settings")} + tabs
        + QStringList{QStringLiteral("Back"), QStringLiteral("First name"), QStringLiteral("Last name")};
    EXPECT_EQ(form.tabOrderNames(), formOrder) << form.describe();
    // Save looks unavailable until both names are there, and reads so.
    QQuickItem *save = findItem(settings->contentItem(), QStringLiteral("saveButton"));
    EXPECT_TRUE(AccessibilityCheck::itemFor(save).state.disabled);
    model->setFirstName(QStringLiteral("Grace"));
    model->setLastName(QStringLiteral("Hopper"));
    // Once both names are set, Save reads as enabled to assistive technology.
    EXPECT_TRUE(tollis::test::waitUntil([save] { return !AccessibilityCheck::itemFor(save).state.disabled; }));

    // The chip: one name; its press opens the settings window.
    chip()->dismissSettings();
    ASSERT_TRUE(tollis::test::waitUntil([] { return !settingsWindow(); }));
    AccessibilityCheck chipCheck(window);
    chipCheck.setScope(item(QStringLiteral("userProfileChipView")));
    // Each press of the chip opens the settings window, so the reset closes it and waits.
    chipCheck.setReset([this] {
        chip()->dismissSettings();
        tollis::test::waitUntil([] { return !settingsWindow(); });
    });
    const tollis::test::AccessibilityReport chipReport = chipCheck.run();
    EXPECT_TRUE(chipReport.isClean()) << chipReport.describe();
    EXPECT_EQ(chipReport.pressedNames(), QStringList{QStringLiteral("Set up your profile")}) << chipReport.describe();
}

// Every tab of the window as a screen reader meets it, in each language:
// each page named as its tab, every control named, Tab through the header
// into the page and round again.
struct WindowNames
{
    const char *language;
    QLocale locale;
    QString window;
    QString close;
    QStringList tabs;
    QString helpSent;
};

// Names each parameter by its language code in gtest's failure output.
void PrintTo(const WindowNames &names, std::ostream *out)
{
    *out << names.language;
}

class UserSettingsTabsAccessibilityTest : public UserSettingsWindowTest, public testing::WithParamInterface<WindowNames>
{
protected:
    void TearDown() override
    {
        UserSettingsWindowTest::TearDown();
        // The default locale is restored after the window has gone; m_locale captured it when the
        // fixture was built.
        QLocale::setDefault(m_locale);
    }

private:
    QLocale m_locale;
};

TEST_P(UserSettingsTabsAccessibilityTest, everyTabIsNamedAndWalkedFromTheKeyboard)
{
    ASSERT_TRUE(AccessibilityCheck::activate());
    // Set before the window opens, so its texts come in this language.
    QLocale::setDefault(GetParam().locale);
    // A stored user, a calendar account with a calendar, a voice alarm mode and a saved message
    // template, so every page has controls to name and walk.
    ASSERT_TRUE(tollis::test::storeUser(UserEntity{localUserId, QStringLiteral("Ada"), QStringLiteral("Lovelace"), QString(), false}));
    ASSERT_TRUE(tollis::test::addCalendarAccounts(1));
    tollis::test::makeCalendar(QStringLiteral("Home/family"), QStringLiteral("Family"), QStringLiteral("#FF9500"));
    tollis::platform::Defaults::standard().setString(QStringLiteral("meetAlarmMode"), QStringLiteral("voice"));
    ASSERT_TRUE(tollis::meetings::AlarmMessageApplication(
                    std::make_shared<tollis::meetings::LocalAlarmMessageTemplateRepositoryImpl>())
                    .saveTemplate(QStringLiteral("Time for {event}"))
                    .ok());
    QQuickWindow *window = openWith(tollis::test::recordingServices(recorder));
    ASSERT_TRUE(window);
    QQuickWindow *settings = openSettings();
    ASSERT_TRUE(settings);
    UserSettingsViewModel *model = sheet(settings);
    EXPECT_EQ(AccessibilityCheck::itemFor(settings).name, GetParam().window);

    const QStringList pages = {QStringLiteral("personalInfoForm"), QStringLiteral("scheduleSettings"),
                               QStringLiteral("calendarProvidersView"), QStringLiteral("calendarVisibilitySettingsView"),
                               QStringLiteral("alarmSettingsView"), QStringLiteral("helpForm")};
    const QStringList header = QStringList{GetParam().close} + GetParam().tabs;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(qPrintable(pages[i]));
        // Relies on the enum's values 0 to 5 following the tabs' order in pages.
        model->setSelectedSection(UserSettingsSectionEnum(i));
        QQuickItem *page = shownIn(settings, pages[i]);
        ASSERT_TRUE(page);
        if (QObject *pane = page->property("viewModel").value<QObject *>(); pane && pane->property("isLoading").isValid()) {
            // Panes whose view model has an isLoading property may take up to 15000 ms to load.
            ASSERT_TRUE(tollis::test::waitUntil([pane] { return !pane->property("isLoading").toBool(); }, 15000));
        }
        EXPECT_EQ(AccessibilityCheck::itemFor(page).name, GetParam().tabs.at(i)) << "the page is named as its tab";

        AccessibilityCheck check(settings);
        tollis::test::AccessibilityReport report;
        report.unnamed = check.unnamedItems();
        check.checkUnseen(report);
        check.checkTabOrder(report);
        EXPECT_TRUE(report.isClean()) << report.describe();
        const QStringList order = report.tabOrderNames();
        // The Tab order starts with the header: close control, then the six tabs. More stops must
        // follow in the page.
        EXPECT_EQ(order.mid(0, header.size()), header) << report.describe();
        EXPECT_GT(order.size(), header.size()) << "Tab goes on into the page";
    }

    // Each popup and sheet while it is open, the window's overlay layer
    // included: everything named, nothing unseen in the tree, the keyboard
    // kept inside and handed back when it closes.
    AccessibilityCheck check(settings);
    // Opens the overlay and waits for it, then checks names and unseen items. checkOverlay then
    // checks the keyboard stays inside and returns on closing; its cycle must not be empty.
    const auto checkOpen = [&](const tollis::test::OverlayUnderCheck &overlay, const char *what) {
        SCOPED_TRACE(what);
        overlay.open();
        ASSERT_TRUE(tollis::test::waitUntil([&] { return isShown(overlay.item()); }));
        tollis::test::AccessibilityReport report;
        report.unnamed = check.unnamedItems();
        check.checkUnseen(report);
        EXPECT_TRUE(report.isClean()) << report.describe();
        const tollis::test::OverlayKeyboardReport keys = check.checkOverlay(overlay);
        EXPECT_TRUE(keys.isClean()) << keys.describe();
        EXPECT_FALSE(keys.cycleNames().isEmpty()) << keys.describe();
    };
    // A menu of choices keeps the keyboard on its box, as every such menu
    // does: arrows move, Escape closes it choosing nothing.
    const auto checkMenu = [&](UserSettingsSectionEnum section, const QString &name) {
        SCOPED_TRACE(qPrintable(name));
        model->setSelectedSection(section);
        QQuickItem *box = shownIn(settings, name);
        ASSERT_TRUE(box);
        QObject *popup = box->property("popup").value<QObject *>();
        const int chosen = box->property("currentIndex").toInt();
        box->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(settings, Qt::Key_Space);
        ASSERT_TRUE(tollis::test::waitUntil([&] { return isShown(tollis::test::popupItemOf(popup)); }));
        tollis::test::AccessibilityReport report;
        report.unnamed = check.unnamedItems();
        check.checkUnseen(report);
        EXPECT_TRUE(report.isClean()) << report.describe();
        QTest::keyClick(settings, Qt::Key_Down);
        QTest::keyClick(settings, Qt::Key_Escape);
        EXPECT_TRUE(tollis::test::waitUntil([&] { return !popup->property("visible").toBool(); }));
        EXPECT_EQ(box->property("currentIndex").toInt(), chosen);
        EXPECT_TRUE(box->hasActiveFocus());
        EXPECT_TRUE(settingsWindow()) << "Escape was the menu's";
    };
    checkMenu(UserSettingsSectionEnum::Alarm, QStringLiteral("alarmModePicker"));
    checkMenu(UserSettingsSectionEnum::Calendars, QStringLiteral("defaultCalendarPicker"));

    model->setSelectedSection(UserSettingsSectionEnum::Help);
    QQuickItem *help = shownIn(settings, QStringLiteral("helpForm"));
    ASSERT_TRUE(help);
    QObject *sent = help->property("sentAlert").value<QObject *>();
    ASSERT_TRUE(sent);
    // The alert's accepted signals count its confirmations for checkOverlay.
    QSignalSpy accepted(sent, SIGNAL(accepted()));
    tollis::test::OverlayUnderCheck sentAlert;
    // The alert is opened directly through its open method, with no message sent.
    sentAlert.open = [sent] { QMetaObject::invokeMethod(sent, "open"); };
    sentAlert.item = [sent] { return tollis::test::popupItemOf(sent); };
    sentAlert.confirmations = [&] { return int(accepted.count()); };
    checkOpen(sentAlert, "the help sent alert");
    // Its accessible name must be the per-language title from the parameter.
    EXPECT_EQ(AccessibilityCheck::itemFor(tollis::test::popupItemOf(sent)).name, GetParam().helpSent)
        << "the alert is named by its title";

    // Last: confirmed, the removal closes the window.
    model->setSelectedSection(UserSettingsSectionEnum::MyAccount);
    QQuickItem *remove = shownIn(settings, QStringLiteral("removeAccountButton"));
    ASSERT_TRUE(remove);
    tollis::test::OverlayUnderCheck removal;
    removal.open = [settings, remove] { tollis::test::clickCentre(settings, remove); };
    removal.item = [settings] { return findItem(settings->contentItem(), QStringLiteral("removeAccountConfirmation")); };
    removal.confirmations = [] { return tollis::test::storedUser() ? 0 : 1; };
    checkOpen(removal, "the remove-account confirmation");
    EXPECT_TRUE(tollis::test::waitUntil([] { return !settingsWindow(); }));
}

// One run per language, with the language code as the test name's suffix.
INSTANTIATE_TEST_SUITE_P(
    Languages, UserSettingsTabsAccessibilityTest,
    testing::Values(WindowNames{"en", QLocale(QLocale::English, QLocale::UnitedStates), "Settings", "Close settings",
                                {"My account", "Schedule", "Accounts", "Calendars", "Alarm", "Help"},
                                "Message sent"},
                    WindowNames{"es", QLocale(QLocale::Spanish, QLocale::Spain), "Ajustes", "Cerrar ajustes",
                                {"Mi cuenta", "Agenda", "Cuentas", "Calendarios", "Alarma", "Ayuda"},
                                "Mensaje enviado"}),
    [](const testing::TestParamInfo<WindowNames> &param) { return std::string(param.param.language); });

} // namespace
