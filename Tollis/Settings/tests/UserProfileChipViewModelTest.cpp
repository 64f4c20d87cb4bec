// The profile chip over the real user store, task stores, calendar-account
// registry and keyring of the test's own folders: what it shows, when a
// local account has data, saving, logout (what goes, what stays, and a
// step that fails), sign-in without a window or a backend, and a help
// message nobody can send.
#include "AccountFixtures.h"
#include "TestBackend.h"
#include "UserProfileChipViewModel.h"
#include "UserSettingsViewModel.h"

#include <EnabledCalendarAccountsStore.h>
#include <EnabledCalendarProvidersStore.h>
#include <Notifications/NotificationCenter.h>
#include <QtPrinting.h>
#include <TestEnvironment.h>

#include <QFile>
#include <QTranslator>
#include <QWindow>

#include <gtest/gtest.h>

using tollis::app::UserAccountServices;
using tollis::app::UserProfileChipViewModel;
using tollis::app::UserSettingsViewModel;
using tollis::login::UserEntity;
using tollis::platform::NotificationCenter;
using tollis::test::AccountRecorder;

namespace {

// Identifier of the shared fixture user, in upper-case hyphenated form. The logout test also turns
// it into the QUuid owner of that user's projects and daily tasks.
const QString adaId = QStringLiteral("6F1C3A52-3B8E-4C1D-9E51-0A7D2B4C8E11");
// The fixture user as a local account: both names set, the fourth field empty and the flag false.
// Compare the Google case below, which sets an address there and the flag true.
const UserEntity ada{adaId, QStringLiteral("Ada"), QStringLiteral("Lovelace"), QString(), false};

// Each test builds its chips over services that report to one shared recorder, and counts the
// posts of two notifications while it runs.
class UserProfileChipViewModelTest : public testing::Test
{
protected:
    // The observers are registered before any chip exists, so both counters start at zero and
    // include every post made during the test body.
    void SetUp() override
    {
        // Both observers use m_guard as their context object and capture this to bump the
        // fixture's counters.
        NotificationCenter::instance()->observe(NotificationCenter::userAccountDidChange, &m_guard,
                                                [this](const QVariant &) { ++accountPosts; });
        NotificationCenter::instance()->observe(NotificationCenter::calendarAccountsDidChange, &m_guard,
                                                [this](const QVariant &) { ++calendarPosts; });
    }

    // Every call builds fresh services, but all of them write to the same recorder. Log lines,
    // opened URLs and widget reloads from every chip in a test therefore collect in one place.
    UserAccountServices services() const { return tollis::test::recordingServices(recorder); }

    // A chip that has read the user store.
    std::unique_ptr<UserProfileChipViewModel> loadedChip(UserAccountServices chipServices)
    {
        // The chip reads the user store without blocking its constructor, so isLoaded has to be
        // polled before any shown value is meaningful.
        auto chip = std::make_unique<UserProfileChipViewModel>(std::move(chipServices));
        // A load that never finishes yields nullptr, and each caller's ASSERT_TRUE(chip) turns
        // that into a failure instead of a null dereference.
        if (!tollis::test::waitUntil([&] { return chip->isLoaded(); }))
            return nullptr;
        return chip;
    }
    // Shorthand for a chip over the fixture's default recording services.
    std::unique_ptr<UserProfileChipViewModel> loadedChip() { return loadedChip(services()); }

    // Shared ownership lets every services copy made by services() keep the same recorder alive.
    std::shared_ptr<AccountRecorder> recorder = std::make_shared<AccountRecorder>();
    int accountPosts = 0;
    int calendarPosts = 0;

private:
    // Private because it only serves as the observers' context object.
    QObject m_guard;
};

// Only the first word of each name is used, after any leading blanks are skipped, and the initials
// are their upper-cased first letters. With no names at all, the chip shows the placeholder key
// and "?".
TEST_F(UserProfileChipViewModelTest, showsTheFirstWordOfEachNameAndTheirInitials)
{
    struct Case
    {
        const char *name;
        QString first;
        QString last;
        QString fullName;
        QString initials;
    };
    // For example, "  ab cd" with "ef gh" gives "ab ef" and "AE", and "émile" upper-cases to "É",
    // beyond ASCII. A last name of only blanks counts as no name.
    const Case cases[] = {
        {"blanks before the first name", QStringLiteral("  ab cd"), QStringLiteral("ef gh"), QStringLiteral("ab ef"), QStringLiteral("AE")},
        {"no last name", QStringLiteral("ab"), QString(), QStringLiteral("ab"), QStringLiteral("A")},
        {"no names", QString(), QStringLiteral("  "), QStringLiteral("user-settings-placeholder-text"), QStringLiteral("?")},
        {"an accented first letter", QStringLiteral("émile"), QStringLiteral("zola"), QStringLiteral("émile zola"), QStringLiteral("ÉZ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case stores a user under the same identifier, replacing the previous case's user,
        // and then builds a new chip that reads it.
        ASSERT_TRUE(tollis::test::storeUser(UserEntity{adaId, c.first, c.last, QString(), false}));
        const auto chip = loadedChip();
        ASSERT_TRUE(chip);
        // A stored record counts as an existing user even when its names are empty.
        EXPECT_TRUE(chip->hasExistingUser());
        EXPECT_EQ(chip->fullName(), c.fullName);
        EXPECT_EQ(chip->initials(), c.initials);
    }
}

// Local data means a non-Google user whose identifier the chip accepts, and who owns a project or
// a daily task. The lower-case identifier still counts; the braced form does not, even with a
// project added under the QUuid made from it.
TEST_F(UserProfileChipViewModelTest, localDataMeansProjectsOrDailyTasksOfALocalUser)
{
    struct Case
    {
        const char *name;
        UserEntity user;
        bool project;
        bool dailyTask;
        bool hasLocalData;
    };
    const Case cases[] = {
        {"a project", UserEntity{QStringLiteral("0B3E7C1A-0000-4000-8000-000000000001"), QStringLiteral("A"), QStringLiteral("B"), {}, false},
         true, false, true},
        {"a daily task only",
         UserEntity{QStringLiteral("0b3e7c1a-0000-4000-8000-000000000002"), QStringLiteral("A"), QStringLiteral("B"), {}, false}, false, true,
         true},
        {"nothing", UserEntity{QStringLiteral("0B3E7C1A-0000-4000-8000-000000000003"), QStringLiteral("A"), QStringLiteral("B"), {}, false},
         false, false, false},
        {"an identifier that is no UUID",
         UserEntity{QStringLiteral("{0B3E7C1A-0000-4000-8000-000000000004}"), QStringLiteral("A"), QStringLiteral("B"), {}, false}, true,
         false, false},
        {"a Google account", UserEntity{QStringLiteral("0B3E7C1A-0000-4000-8000-000000000005"), QStringLiteral("A"), QStringLiteral("B"),
                                        QStringLiteral("a@example.test"), true},
         true, true, false},
    };
    // Data from earlier cases stays in the task stores, but every case uses its own identifier, so
    // no case sees another's projects or tasks.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QUuid owner(c.user.usrId);
        if (c.project) {
            ASSERT_TRUE(tollis::test::addProject(owner));
        }
        if (c.dailyTask) {
            ASSERT_TRUE(tollis::test::addDailyTask(owner));
        }
        // The user is stored only after the task data, so the chip's first read finds both.
        ASSERT_TRUE(tollis::test::storeUser(c.user));
        const auto chip = loadedChip();
        ASSERT_TRUE(chip);
        EXPECT_EQ(chip->hasLocalData(), c.hasLocalData);
    }
}

// Nothing is stored here, so the chip holds an empty user and shows the placeholder key.
TEST_F(UserProfileChipViewModelTest, settingsCommandOpensTheWindowOnceAndTheWindowClosesItself)
{
    const auto chip = loadedChip();
    ASSERT_TRUE(chip);
    EXPECT_FALSE(chip->hasExistingUser());
    EXPECT_EQ(chip->fullName(), QStringLiteral("user-settings-placeholder-text"));
    int shown = 0;
    // Counts change signals, not requests to show, so a second request for an already open window
    // adds nothing.
    QObject::connect(chip.get(), &UserProfileChipViewModel::isShowingSettingsChanged, chip.get(), [&] { ++shown; });
    NotificationCenter::instance()->post(NotificationCenter::showUserSettings);
    // The second post finds the window already shown; the count below stays at one.
    NotificationCenter::instance()->post(NotificationCenter::showUserSettings);
    EXPECT_TRUE(chip->isShowingSettings());
    EXPECT_EQ(shown, 1);
    // Dismissing resets the flag directly, with no notification involved.
    chip->dismissSettings();
    EXPECT_FALSE(chip->isShowingSettings());
}

// The chip holds an empty user with a generated identifier, and the sheet keeps its own typed
// names apart from the chip's user.
TEST_F(UserProfileChipViewModelTest, aRefusedFirstSaveKeepsTheEmptyUserAndTheTypedNames)
{
    const auto chip = loadedChip();
    ASSERT_TRUE(chip);
    chip->showSettings();
    UserSettingsViewModel sheet;
    sheet.setHost(chip.get());
    sheet.chooseLocalSetup();
    sheet.setFirstName(QStringLiteral("Ada"));
    sheet.setLastName(QStringLiteral("Lovelace"));
    // This identifier must survive the refused save and end up as the key of the profile stored
    // later.
    const QString emptyUserId = chip->user().usrId;

    // A save the use case refuses (its last name is blank).
    chip->save(UserEntity{emptyUserId, QStringLiteral("Ada"), QStringLiteral(" "), QString(), false});
    // The refusal is reported asynchronously, so the error flag is polled.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return chip->hasSaveError(); }));
    EXPECT_EQ(chip->user().usrId, emptyUserId);
    EXPECT_FALSE(chip->hasExistingUser());
    EXPECT_TRUE(sheet.hasSaveError());
    EXPECT_EQ(sheet.firstName(), QStringLiteral("Ada")) << "what was typed stays";
    EXPECT_EQ(sheet.lastName(), QStringLiteral("Lovelace"));
    // A refused save announces nothing, and writes exactly one log line carrying the controller
    // prefix and the use case's reason.
    EXPECT_EQ(accountPosts, 0);
    EXPECT_EQ(recorder->logLines(), QStringList{QStringLiteral("UserSettingsController.save failed: The last name cannot be empty")});

    // The window's own save stores the profile under the same identifier.
    sheet.save();
    // The account post is the sign that the sheet's save went through.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return accountPosts == 1; }));
    EXPECT_TRUE(chip->hasExistingUser());
    EXPECT_FALSE(chip->hasSaveError());
    EXPECT_EQ(tollis::test::storedUser(), (UserEntity{emptyUserId, QStringLiteral("Ada"), QStringLiteral("Lovelace"), QString(), false}));
    EXPECT_EQ(chip->fullName(), QStringLiteral("Ada Lovelace"));
    // Once a user exists, the sheet switches to its existing-user layout: no back button, and a
    // button to remove the account.
    EXPECT_FALSE(sheet.showsBackButton());
    EXPECT_TRUE(sheet.showsRemoveAccountButton());
}

// Seeds every kind of state a logout touches: the user, two task stores, two calendar accounts,
// and both calendar lists.
TEST_F(UserProfileChipViewModelTest, logoutRemovesTheAccountAndCalendarChoicesAndKeepsTheTaskStores)
{
    const QUuid owner(adaId);
    ASSERT_TRUE(tollis::test::storeUser(ada));
    ASSERT_TRUE(tollis::test::addProject(owner));
    ASSERT_TRUE(tollis::test::addDailyTask(owner));
    ASSERT_TRUE(tollis::test::addCalendarAccounts(2));
    ASSERT_EQ(tollis::test::registryController().getAllAccounts().size(), 2);
    // The hidden-calendars list lives in a file, and the alarm list under a Defaults key (see the
    // checks after logout).
    tollis::meetings::HiddenCalendarsStore::save({QStringLiteral("Work/holidays")});
    tollis::meetings::AlarmEnabledCalendarsStore::save({QStringLiteral("Work/meetings")});
    // Confirms the file exists first, so its absence afterwards proves that logout deleted it.
    ASSERT_TRUE(QFile::exists(tollis::meetings::HiddenCalendarsStore::filePath()));

    const auto chip = loadedChip();
    ASSERT_TRUE(chip);
    EXPECT_TRUE(chip->hasLocalData());
    chip->showSettings();
    // Seeding the calendar accounts may already have posted, so only posts made after this point
    // are attributed to logout.
    const int calendarPostsBefore = calendarPosts;
    const QString oldId = chip->user().usrId;
    chip->logout();
    // Logout runs its steps without blocking; isLoggingOut drops once all of them have finished.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !chip->isLoggingOut(); }));

    // Gone: the user, every calendar account (the mirrors say none), the
    // hidden and the alarm-enabled calendars.
    EXPECT_FALSE(tollis::test::storedUser());
    EXPECT_TRUE(tollis::test::registryController().getAllAccounts().isEmpty());
    // The providers mirror is rewritten as an empty JSON array rather than deleted, so it must
    // still open for reading.
    QFile providers(tollis::calendarproviders::EnabledCalendarProvidersStore::fileURL());
    ASSERT_TRUE(providers.open(QIODevice::ReadOnly));
    EXPECT_EQ(providers.readAll().trimmed(), QByteArrayLiteral("[]"));
    EXPECT_TRUE(tollis::calendarproviders::EnabledCalendarAccountsStore::load().isEmpty());
    EXPECT_FALSE(QFile::exists(tollis::meetings::HiddenCalendarsStore::filePath()));
    EXPECT_FALSE(tollis::platform::Defaults().contains(QString::fromLatin1(tollis::meetings::AlarmEnabledCalendarsStore::key)));
    // Only "at least one more" calendar post is required, not an exact count.
    EXPECT_GT(calendarPosts, calendarPostsBefore);

    // Kept: the local task stores, still readable with their keys.
    EXPECT_EQ(tollis::test::projectCount(owner), 1);
    // A freshly made daily-tasks database must still read the owner's tasks, showing that logout
    // kept what that store needs to open them.
    const auto dailyTasks = tollis::tasks::DailyTasksDatabase::make().dataAs<tollis::tasks::DailyTasksDatabase>();
    ASSERT_TRUE(dailyTasks);
    EXPECT_EQ(dailyTasks->hasAnyDailyTasks(owner).dataAs<bool>(), true);

    // The chip: closed, a new empty user, one post, one widget reload.
    EXPECT_FALSE(chip->isShowingSettings());
    EXPECT_FALSE(chip->hasExistingUser());
    EXPECT_FALSE(chip->hasLocalData());
    // After logout the chip holds a new empty user with a fresh identifier, not the old one.
    EXPECT_NE(chip->user().usrId, oldId);
    EXPECT_TRUE(chip->logoutFailureText().isEmpty());
    // Exactly one account post and one widget reload per logout.
    EXPECT_EQ(accountPosts, 1);
    EXPECT_EQ(recorder->widgetReloads(), 1);
}

// Blocks removal of the hidden-calendars file, so one logout step fails while the others can still
// succeed.
TEST_F(UserProfileChipViewModelTest, logoutWithAStepThatFailsKeepsTheWindowOpenAndNamesWhatStayed)
{
    ASSERT_TRUE(tollis::test::storeUser(ada));
    ASSERT_TRUE(tollis::test::addCalendarAccounts(1));
    ASSERT_TRUE(tollis::test::blockHiddenCalendarsFile());

    const auto chip = loadedChip();
    ASSERT_TRUE(chip);
    chip->showSettings();
    chip->logout();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !chip->isLoggingOut(); }));

    // Unlike a full logout, a partial one leaves the settings window open so the failure text can
    // be shown.
    EXPECT_TRUE(chip->isShowingSettings());
    EXPECT_EQ(chip->logoutFailureText(), QStringLiteral("user-settings-logout-failed-text"))
        << "without translations the sentence is its key";
    // Every other step still ran.
    EXPECT_FALSE(tollis::test::storedUser());
    EXPECT_TRUE(tollis::test::registryController().getAllAccounts().isEmpty());
    // The blocked file survives, and it is the only seeded item that does.
    EXPECT_TRUE(QFile::exists(tollis::meetings::HiddenCalendarsStore::filePath()));
    // A partial logout still announces the account change once and reloads the widgets once.
    EXPECT_EQ(accountPosts, 1);
    EXPECT_EQ(recorder->widgetReloads(), 1);

    // Closing the window forgets the failure.
    chip->dismissSettings();
    // The failure text belongs to the open window and is cleared when the window is dismissed.
    EXPECT_TRUE(chip->logoutFailureText().isEmpty());
}

TEST_F(UserProfileChipViewModelTest, logoutFailureNamesEveryPartThatStayedInOrder)
{
    // A default report marks every part as removed, which gives an empty text.
    UserProfileChipViewModel::LogoutReport report;
    EXPECT_TRUE(UserProfileChipViewModel::logoutFailureText(report).isEmpty());
    report.googleSignInRemoved = false;
    report.alarmCalendarsCleared = false;
    // The keys stand for their texts; the list is joined as the locale joins.
    EXPECT_EQ(UserProfileChipViewModel::logoutFailureText(report), QStringLiteral("user-settings-logout-failed-text"));
    // The default locale and the translators are global state, so both are restored at the end for
    // later tests.
    const QLocale before;
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/i18n/tollis_en.qm")));
    // The default locale is set before the translator is installed. The join of the part list
    // follows the locale, using "and" in English and "y" in Spanish.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCoreApplication::installTranslator(&english);
    // The parts appear in a fixed order, Google sign-in before the alarm calendars, not in the
    // order the flags were cleared.
    EXPECT_EQ(UserProfileChipViewModel::logoutFailureText(report),
              QStringLiteral("Logging out did not remove everything: the Google sign-in and the calendars chosen for alarms could "
                             "not be removed. Please try again."));
    // Removed before the Spanish one is installed, so only one translator answers each lookup.
    QCoreApplication::removeTranslator(&english);
    QTranslator spanish;
    ASSERT_TRUE(spanish.load(QStringLiteral(":/i18n/tollis_es.qm")));
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    QCoreApplication::installTranslator(&spanish);
    // The verb agrees with what stayed: one part, one plural part, several.
    report = {};
    report.userRemoved = false;
    // A single singular part takes "pudo".
    EXPECT_EQ(UserProfileChipViewModel::logoutFailureText(report),
              QStringLiteral("No se pudo quitar todo al cerrar la sesión: no se pudo quitar tu perfil. Inténtalo de nuevo."));
    report = {};
    report.calendarAccountsRemoved = false;
    // A single plural part, the calendar accounts, already takes "pudieron".
    EXPECT_EQ(UserProfileChipViewModel::logoutFailureText(report),
              QStringLiteral("No se pudo quitar todo al cerrar la sesión: no se pudieron quitar las cuentas de calendario. "
                             "Inténtalo de nuevo."));
    report.userRemoved = false;
    report.hiddenCalendarsCleared = false;
    // This resets calendar accounts to removed, leaving two singular parts, profile then hidden
    // calendars; together they take the plural verb.
    report.calendarAccountsRemoved = true;
    EXPECT_EQ(UserProfileChipViewModel::logoutFailureText(report),
              QStringLiteral("No se pudo quitar todo al cerrar la sesión: no se pudieron quitar tu perfil y la lista de "
                             "calendarios ocultos. Inténtalo de nuevo."));
    // Restores the global translator and locale state changed above.
    QCoreApplication::removeTranslator(&spanish);
    QLocale::setDefault(before);
}

TEST_F(UserProfileChipViewModelTest, signInNeedsAWindowAndABackend)
{
    UserAccountServices chipServices = services();
    // Setting a client identifier is enough to make Google sign-in available.
    chipServices.googleSignIn.clientID = QStringLiteral("chip-test-client");
    QWindow window;
    QWindow *presenting = nullptr;
    // The callback reads presenting by reference, so the test can supply a window after the chip
    // has been built.
    chipServices.presentingWindow = [&presenting] { return presenting; };
    const auto chip = loadedChip(chipServices);
    ASSERT_TRUE(chip);
    EXPECT_TRUE(chip->isGoogleSignInAvailable());

    // No window: nothing happens.
    chip->signInWithGoogle();
    EXPECT_FALSE(chip->isSigningInWithGoogle());
    EXPECT_FALSE(chip->hasGoogleSignInError());

    // A client identifier but no backend to register with: the attempt fails
    // without opening the browser.
    presenting = &window;
    chip->signInWithGoogle();
    // The in-progress flag is raised at once; the failure arrives later.
    EXPECT_TRUE(chip->isSigningInWithGoogle());
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !chip->isSigningInWithGoogle(); }));
    EXPECT_TRUE(chip->hasGoogleSignInError());
    EXPECT_FALSE(chip->hasExistingUser());
    // A failed sign-in creates no user and announces nothing.
    EXPECT_EQ(accountPosts, 0);
}

TEST_F(UserProfileChipViewModelTest, helpMessageWithNobodySignedInWithGoogleSendsNothingAndOpensTheMail)
{
    // The backend stands ready to accept a support message, so the empty request list below shows
    // the chip never used it.
    tollis::login::test::TestBackend backend;
    backend.answer(200, R"({"supId":"1","supUserId":"u","supType":"t","supDate":"2026-01-02T03:04:05Z","supMessage":"m"})");
    UserAccountServices chipServices = services();
    // The API address points at a live backend, yet the stored user is local, so the help path
    // must not use it.
    chipServices.apiBaseURL = backend.baseURL().toString();
    ASSERT_TRUE(tollis::test::storeUser(ada));
    const auto chip = loadedChip(chipServices);
    ASSERT_TRUE(chip);

    UserSettingsViewModel sheet;
    sheet.setHost(chip.get());
    sheet.setHelpMessage(QStringLiteral("a&b+c=d?e/f:g @#%ñ"));
    sheet.sendHelpMessage();
    // Links go through the recording services, so the opened mailto URL shows up in the recorder.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !recorder->openedUrls().isEmpty(); }));
    EXPECT_TRUE(backend.requests().empty()) << "no request leaves the machine";
    // The mailto goes to the services' help address, and its body is encoded by the same rules as
    // SupportMail, including "&" and "+".
    EXPECT_EQ(recorder->openedUrls().constFirst().toEncoded(),
              QByteArrayLiteral("mailto:help@example.test?body=Hola%20estoy%20usando%20Tollis%20y%20necesito%20ayuda:"
                                "%0Aa%26b%2Bc=d?e/f:g%20@%23%25%C3%B1%0A"));
    // The sheet keeps the typed message after the mail is opened.
    EXPECT_EQ(sheet.helpMessage(), QStringLiteral("a&b+c=d?e/f:g @#%ñ"));

    // An API address that does not parse sends nothing either.
    chipServices.apiBaseURL = QStringLiteral("not a url");
    // The static send checks the API address first and returns false when it does not parse.
    EXPECT_FALSE(UserProfileChipViewModel::sendHelpMessageNow(chipServices, QStringLiteral("hi")));
}

TEST_F(UserProfileChipViewModelTest, aChipThatIsGoneAppliesNothing)
{
    auto chip = loadedChip();
    ASSERT_TRUE(chip);
    // The save is queued and the chip destroyed before it can apply or announce anything.
    chip->save(ada);
    chip.reset();
    // The queued store work still completes after the chip is gone.
    ASSERT_TRUE(tollis::test::waitUntil([] { return tollis::test::storedUser().has_value(); }));
    // A later chip's save: the store work of chips runs one job at a time
    // in order, so that save has its user read back and announced after
    // anything the gone chip would still have read or announced.
    auto later = loadedChip();
    ASSERT_TRUE(later);
    UserEntity renamed = ada;
    renamed.usrFirstName = QStringLiteral("Augusta");
    later->save(renamed);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return later->user().usrFirstName == QStringLiteral("Augusta"); }));
    // The gone chip's save posts nothing, so the single post belongs to the later chip.
    EXPECT_EQ(accountPosts, 1) << "only the later chip's save is announced";
}

} // namespace
