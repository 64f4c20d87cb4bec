// The settings window's state and rules, with a host played by the test:
// which profile may be saved and how, the remove-account texts, the reset
// on a different user, and the help message with its mail fallback.
#include "LinkOpener.h"
#include "UserSettingsViewModel.h"

#include <TestEnvironment.h>

#include <QFuture>
#include <QPromise>

#include <QCoro/QCoroFuture>

#include <gtest/gtest.h>

using tollis::app::UserSettingsSection;
using tollis::app::UserSettingsSectionEnum;
using tollis::app::UserSettingsViewModel;
using tollis::login::UserEntity;

namespace {

// A local profile: identifier, first and last name, an empty address and usrIsGoogleAccount false.
// Most tests store it, so "Ada" and "Lovelace" are the values that typed names are compared
// against.
const UserEntity ada{QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001"), QStringLiteral("Ada"), QStringLiteral("Lovelace"),
                     QString(), false};
// A Google account: it has an address and the flag set. It is used where the kind of account
// changes the texts, and where a save must carry the identifier, address and flag through
// unchanged.
const UserEntity grace{QStringLiteral("google-sub-7"), QStringLiteral("Grace"), QStringLiteral("Hopper"),
                       QStringLiteral("grace@example.test"), true};

// Builds the Inputs a host would hand the model. stored becomes hasExistingUser, which the tests
// show decides whether removal is offered and whether the back button shows. Google sign-in is
// marked available in every case.
UserSettingsViewModel::Inputs inputsFor(const UserEntity &user, bool stored, bool hasLocalData = false)
{
    UserSettingsViewModel::Inputs inputs;
    inputs.user = user;
    inputs.hasExistingUser = stored;
    inputs.isGoogleSignInAvailable = true;
    // Only the local account's confirmation title depends on this flag; the remove-account table
    // shows Google accounts ignore it.
    inputs.hasLocalData = hasLocalData;
    return inputs;
}

// What the host was asked to do.
struct HostRecord
{
    QList<UserEntity> saved;
    int logouts = 0;
    int signIns = 0;
    QStringList sent;
    QList<QUrl> opened;
    QFuture<bool> answer; // the send's result, when the test gives it
    // Records each URL it is asked to open and reports success. The mail-fallback test reads the
    // mailto link from opened, so the model's link opening is expected to land here while the
    // record exists.
    tollis::app::LinkOpener::Override links{[this](const QUrl &url) {
        opened << url;
        return true;
    }};

    // Every callback captures this. Each test declares its HostRecord before the model, so the
    // record is destroyed after the model and outlives any callback the model still holds.
    UserSettingsViewModel::Actions actions()
    {
        UserSettingsViewModel::Actions actions;
        actions.onSaveUser = [this](const UserEntity &user) { saved << user; };
        actions.onLogout = [this] { ++logouts; };
        actions.onSignInWithGoogle = [this] { ++signIns; };
        // Records the message at once, then suspends on the test's future. The send therefore
        // stays pending until the test finishes the promise, which lets a test see the model in
        // its sending state.
        actions.onSendHelpMessage = [this](const QString &message) -> QCoro::Task<bool> {
            sent << message;
            QFuture<bool> pending = answer;
            const bool ok = co_await pending;
            co_return ok;
        };
        // The address the mail fallback writes to; it appears right after "mailto:" in the
        // expected URL.
        actions.supportEmail = QStringLiteral("help@example.test");
        return actions;
    }
};

// Each case starts from a fresh model holding ada as stored. Validity needs at least one non-blank
// character in each name. Change is an exact comparison, with no trimming and no case folding.
// canSave is the two combined.
TEST(UserSettingsViewModelTest, profileCanBeSavedOnlyWhenBothNamesHoldTextAndSomethingChanged)
{
    struct Case
    {
        const char *name;
        QString first;
        QString last;
        bool valid;
        bool changes;
    };
    // Worked cases: "Ada " is valid and counts as changed, because the comparison keeps the space.
    // " \t" is changed but invalid. A lone U+2028 counts as blank. " \tKing\n" is valid because
    // letters sit among the blanks.
    const Case cases[] = {
        {"as stored", QStringLiteral("Ada"), QStringLiteral("Lovelace"), true, false},
        {"a space added counts as a change", QStringLiteral("Ada "), QStringLiteral("Lovelace"), true, true},
        {"case counts", QStringLiteral("ada"), QStringLiteral("Lovelace"), true, true},
        {"spaces and tabs only", QStringLiteral(" \t"), QStringLiteral("Lovelace"), false, true},
        {"line breaks only", QStringLiteral("\n\r\n"), QStringLiteral("Lovelace"), false, true},
        {"a line separator only", QString(QChar(0x2028)), QStringLiteral("Lovelace"), false, true},
        {"empty last name", QStringLiteral("Ada"), QString(), false, true},
        {"a name among blanks", QStringLiteral("Ada"), QStringLiteral(" \tKing\n"), true, true},
    };
    for (const Case &c : cases) {
        // Labels any failure with the case's name, since the loop shares one set of assertions.
        SCOPED_TRACE(c.name);
        UserSettingsViewModel model;
        model.setInputs(inputsFor(ada, true));
        model.setFirstName(c.first);
        model.setLastName(c.last);
        EXPECT_EQ(model.isValid(), c.valid);
        EXPECT_EQ(model.hasChanges(), c.changes);
        EXPECT_EQ(model.canSave(), c.valid && c.changes);
    }
}

// Saving passes the names on untrimmed. The identifier, address and Google flag come from the
// stored user, not from the form.
TEST(UserSettingsViewModelTest, saveHandsOverTheNamesAsTypedWithTheUsersIdentityAndAddress)
{
    HostRecord host;
    UserSettingsViewModel model;
    model.setActions(host.actions());
    model.setInputs(inputsFor(grace, true));
    // With no change, save does nothing: onSaveUser is never called.
    model.save();
    EXPECT_TRUE(host.saved.isEmpty()) << "nothing changed";

    // The leading and trailing spaces survive into the saved first name; everything else equals
    // grace.
    model.setFirstName(QStringLiteral(" Grace B. "));
    model.save();
    ASSERT_EQ(host.saved.size(), 1);
    EXPECT_EQ(host.saved.constFirst(), (UserEntity{QStringLiteral("google-sub-7"), QStringLiteral(" Grace B. "), QStringLiteral("Hopper"),
                                                   QStringLiteral("grace@example.test"), true}));
}

// Google accounts get the logout keys whatever hasLocalData says. Local accounts get the delete
// keys, and only the confirmation title tells an account with local data from one without.
TEST(UserSettingsViewModelTest, removeAccountWordsFollowTheKindOfAccountAndItsData)
{
    struct Case
    {
        const char *name;
        UserEntity user;
        bool hasLocalData;
        QString button;
        QString confirm;
        QString title;
    };
    const Case cases[] = {
        {"Google account", grace, false, QStringLiteral("user-settings-logout-button"), QStringLiteral("user-settings-logout-confirm-button"),
         QStringLiteral("user-settings-logout-confirmation-title")},
        {"Google account, data flag ignored", grace, true, QStringLiteral("user-settings-logout-button"),
         QStringLiteral("user-settings-logout-confirm-button"), QStringLiteral("user-settings-logout-confirmation-title")},
        {"local account", ada, false, QStringLiteral("user-settings-delete-local-account-button"),
         QStringLiteral("user-settings-delete-local-account-confirm-button"),
         QStringLiteral("user-settings-delete-local-account-confirmation-title")},
        {"local account with data", ada, true, QStringLiteral("user-settings-delete-local-account-button"),
         QStringLiteral("user-settings-delete-local-account-confirm-button"),
         QStringLiteral("user-settings-delete-local-account-with-data-confirmation-title")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserSettingsViewModel model;
        model.setInputs(inputsFor(c.user, true, c.hasLocalData));
        EXPECT_EQ(model.removeAccountButtonLabelKey(), c.button);
        // In every case this getter is expected to give the confirm button's key.
        EXPECT_EQ(model.removeAccountConfirmTitleKey(), c.confirm);
        // No translation is loaded here, so the text is its key.
        EXPECT_EQ(model.removeAccountConfirmationTitle(), c.title);
        // The address field shows exactly for Google accounts.
        EXPECT_EQ(model.showsEmailField(), c.user.usrIsGoogleAccount);
    }
}

TEST(UserSettingsViewModelTest, confirmationLogsOutOnceAndOnlyWhenAnAccountIsStored)
{
    HostRecord host;
    UserSettingsViewModel model;
    model.setActions(host.actions());

    // A first local profile being entered: nothing to remove yet.
    model.setInputs(inputsFor(ada, false));
    // Leaving the chooser for a first, unstored profile shows the back button and hides removal.
    // Requesting and confirming a removal then do nothing: no question shows and there is no
    // logout.
    model.chooseLocalSetup();
    EXPECT_FALSE(model.isShowingSetupChooser());
    EXPECT_TRUE(model.showsBackButton());
    EXPECT_FALSE(model.showsRemoveAccountButton());
    model.requestRemoveAccount();
    EXPECT_FALSE(model.isShowingLogoutConfirmation());
    model.confirmRemoveAccount();
    EXPECT_EQ(host.logouts, 0);

    // Once the profile is stored, the back button goes and a request opens the question.
    // Cancelling closes it without logging out.
    model.setInputs(inputsFor(ada, true));
    EXPECT_FALSE(model.showsBackButton());
    model.requestRemoveAccount();
    EXPECT_TRUE(model.isShowingLogoutConfirmation());
    model.cancelRemoveAccount();
    EXPECT_FALSE(model.isShowingLogoutConfirmation());
    EXPECT_EQ(host.logouts, 0);
    // The second confirm arrives after the first has closed the question, so it is ignored and
    // logouts stays at 1.
    model.requestRemoveAccount();
    model.confirmRemoveAccount();
    model.confirmRemoveAccount();
    EXPECT_FALSE(model.isShowingLogoutConfirmation());
    EXPECT_EQ(host.logouts, 1);
}

TEST(UserSettingsViewModelTest, aDifferentUserResetsTheProfileFieldsAndNothingElse)
{
    UserSettingsViewModel model;
    model.setInputs(inputsFor(ada, false));
    model.chooseLocalSetup();
    model.setSelectedSection(UserSettingsSectionEnum::Help);
    model.setHelpMessage(QStringLiteral("draft"));
    model.setFirstName(QStringLiteral("Typed"));

    // New flags, same user: typed text stays.
    auto flagsOnly = inputsFor(ada, false, true);
    flagsOnly.hasGoogleSignInError = true;
    model.setInputs(flagsOnly);
    EXPECT_EQ(model.firstName(), QStringLiteral("Typed"));

    // Only the identifier differs: the fields follow the new user.
    UserEntity renamed = ada;
    renamed.usrId = QStringLiteral("AAAAAAAA-0000-4000-8000-000000000002");
    model.setInputs(inputsFor(renamed, true));
    EXPECT_EQ(model.firstName(), QStringLiteral("Ada"));
    EXPECT_EQ(model.lastName(), QStringLiteral("Lovelace"));
    EXPECT_FALSE(model.canSave());
    EXPECT_EQ(model.selectedSection(), UserSettingsSectionEnum::Help);
    EXPECT_TRUE(model.hasSelectedLocalSetup());
    EXPECT_EQ(model.helpMessage(), QStringLiteral("draft"));

    // Going back to the chooser and forth keeps what was typed.
    model.setInputs(inputsFor(renamed, false));
    model.setFirstName(QStringLiteral("Again"));
    model.backToChooser();
    EXPECT_TRUE(model.isShowingSetupChooser());
    model.chooseLocalSetup();
    EXPECT_EQ(model.firstName(), QStringLiteral("Again"));
}

TEST(UserSettingsViewModelTest, tabsComeInTheirOrderAndTheKeysWrapAround)
{
    UserSettingsViewModel model;
    // sections() lists all six tabs in display order; their title keys are checked below.
    const QVariantList sections = model.sections();
    ASSERT_EQ(sections.size(), 6);
    QStringList keys;
    for (const QVariant &section : sections)
        keys << section.value<UserSettingsSection>().titleKey;
    EXPECT_EQ(keys, (QStringList{QStringLiteral("user-settings-my-account-section-title"),
                                 QStringLiteral("user-settings-schedule-section-title"), QStringLiteral("accounts-screen-title"),
                                 QStringLiteral("user-settings-calendars-section-title"),
                                 QStringLiteral("user-settings-alarm-section-title"), QStringLiteral("user-settings-help-section-title")}));
    // The model starts on MyAccount. Moving -1 from the first tab wraps to Help, the last. Then +1
    // twice goes Help → MyAccount → Schedule.
    EXPECT_EQ(model.selectedSection(), UserSettingsSectionEnum::MyAccount);
    model.selectAdjacentSection(-1);
    EXPECT_EQ(model.selectedSection(), UserSettingsSectionEnum::Help);
    model.selectAdjacentSection(1);
    model.selectAdjacentSection(1);
    EXPECT_EQ(model.selectedSection(), UserSettingsSectionEnum::Schedule);
}

TEST(UserSettingsViewModelTest, helpMessageSentEmptiesTheEditorEvenOfTextTypedMeanwhile)
{
    HostRecord host;
    QPromise<bool> answer;
    host.answer = answer.future();
    // Started but not finished, so the host's coroutine stays suspended until addResult and finish
    // below.
    answer.start();
    UserSettingsViewModel model;
    model.setActions(host.actions());
    model.setInputs(inputsFor(ada, true));

    // A message of blanks only cannot be sent, and sendHelpMessage leaves the host untouched.
    model.setHelpMessage(QStringLiteral(" \n\t"));
    EXPECT_FALSE(model.canSendHelpMessage());
    model.sendHelpMessage();
    EXPECT_TRUE(host.sent.isEmpty());

    model.setHelpMessage(QStringLiteral("  The alarm is silent.\n"));
    // The message is sent untrimmed. While the answer is pending the model reports sending,
    // refuses a second send, and still accepts edits.
    model.sendHelpMessage();
    EXPECT_EQ(host.sent, QStringList{QStringLiteral("  The alarm is silent.\n")}) << "sent as typed";
    EXPECT_TRUE(model.isSendingHelpMessage());
    EXPECT_FALSE(model.canSendHelpMessage());
    model.sendHelpMessage();
    EXPECT_EQ(host.sent.size(), 1) << "one send at a time";
    model.setHelpMessage(QStringLiteral("  The alarm is silent.\nAlso"));

    // Completing the promise resumes the host's coroutine with true. waitUntil spins the event
    // loop until sending ends. The editor is then emptied, the "Also" typed meanwhile included,
    // the sent alert shows, and no mail is opened.
    answer.addResult(true);
    answer.finish();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !model.isSendingHelpMessage(); }));
    EXPECT_TRUE(model.helpMessage().isEmpty());
    EXPECT_TRUE(model.isShowingHelpSentAlert());
    EXPECT_TRUE(host.opened.isEmpty());
    model.dismissHelpSentAlert();
    EXPECT_FALSE(model.isShowingHelpSentAlert());
}

TEST(UserSettingsViewModelTest, helpMessageNotSentOpensTheMailAndKeepsTheText)
{
    HostRecord host;
    QPromise<bool> answer;
    host.answer = answer.future();
    answer.start();
    // The answer is false and already finished before the model exists, so the send fails as soon
    // as it is awaited.
    answer.addResult(false);
    answer.finish();
    UserSettingsViewModel model;
    model.setActions(host.actions());
    // No inputs are set; sending a help message is expected to work without them.
    model.setHelpMessage(QStringLiteral("a&b+c=d?e/f:g @#%ñ"));
    model.sendHelpMessage();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !host.opened.isEmpty(); }));
    // The body is a fixed prefix, a line break (%0A), the message, and a final line break. In the
    // message, & becomes %26, + becomes %2B, a space %20, # %23, % %25, and ñ its UTF-8 bytes
    // %C3%B1; =, ?, /, : and @ stay literal.
    EXPECT_EQ(host.opened.constFirst().toEncoded(),
              QByteArrayLiteral("mailto:help@example.test?body=Hola%20estoy%20usando%20Tollis%20y%20necesito%20ayuda:"
                                "%0Aa%26b%2Bc=d?e/f:g%20@%23%25%C3%B1%0A"));
    // A failed send keeps the text, shows no alert and leaves the sending state.
    EXPECT_EQ(model.helpMessage(), QStringLiteral("a&b+c=d?e/f:g @#%ñ"));
    EXPECT_FALSE(model.isShowingHelpSentAlert());
    EXPECT_FALSE(model.isSendingHelpMessage());
}

} // namespace
