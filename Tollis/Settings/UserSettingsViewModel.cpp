/*
 * Holds the settings window's state and form rules. setHost wires the profile chip in:
 * readInputsFromHost copies the chip's getters into Inputs through setInputs, and its operations
 * become Actions closures. QML reads the properties, edits the fields and calls the invokable
 * methods, which check the rules before calling an action. The help message goes out through a
 * coroutine that writes its result back only if this model still exists.
 */
#include "UserSettingsViewModel.h"

#include "UserProfileChipViewModel.h"

#include <QPointer>

namespace tollis::app {

using login::UserEntity;

UserSettingsViewModel::UserSettingsViewModel(QObject *parent)
    : QObject(parent)
{
}

void UserSettingsViewModel::setHost(UserProfileChipViewModel *host)
{
    // Setting the same host again does nothing; otherwise every connection from the old host to
    // this model is dropped, so its signals stop rewriting the inputs.
    if (m_host == host)
        return;
    if (m_host)
        disconnect(m_host, nullptr, this, nullptr);
    m_host = host;
    // Without a host the actions are emptied, so the buttons do nothing; the inputs and fields
    // keep their last values.
    if (!host) {
        m_actions = {};
        return;
    }
    Actions actions;
    // Each closure checks the QPointer, so an action run after the chip is gone does nothing, and
    // the help send reports false.
    QPointer<UserProfileChipViewModel> chip(host);
    actions.onSaveUser = [chip](const UserEntity &user) {
        if (chip)
            chip->save(user);
    };
    actions.onSignInWithGoogle = [chip] {
        if (chip)
            chip->signInWithGoogle();
    };
    actions.onLogout = [chip] {
        if (chip)
            chip->logout();
    };
    actions.onSendHelpMessage = [chip](const QString &message) -> QCoro::Task<bool> {
        if (!chip)
            co_return false;
        QCoro::Task<bool> sending = chip->sendHelpMessage(message);
        const bool sent = co_await sending;
        co_return sent;
    };
    // Read once here; the address is not followed afterwards.
    actions.supportEmail = host->services().supportEmail;
    m_actions = std::move(actions);

    // Any of the four chip signals rereads every input at once.
    for (auto signal : {&UserProfileChipViewModel::userChanged, &UserProfileChipViewModel::signInStateChanged,
                        &UserProfileChipViewModel::saveStateChanged, &UserProfileChipViewModel::logoutStateChanged})
        connect(host, signal, this, &UserSettingsViewModel::readInputsFromHost);
    // Reading at once fills the fields before the chip emits anything.
    readInputsFromHost();
}

void UserSettingsViewModel::readInputsFromHost()
{
    if (!m_host)
        return;
    Inputs inputs;
    inputs.user = m_host->user();
    inputs.hasExistingUser = m_host->hasExistingUser();
    inputs.isGoogleSignInAvailable = m_host->isGoogleSignInAvailable();
    inputs.isSigningInWithGoogle = m_host->isSigningInWithGoogle();
    inputs.hasGoogleSignInError = m_host->hasGoogleSignInError();
    inputs.hasLocalData = m_host->hasLocalData();
    inputs.hasSaveError = m_host->hasSaveError();
    inputs.isLoggingOut = m_host->isLoggingOut();
    inputs.logoutFailureText = m_host->logoutFailureText();
    setInputs(inputs);
}

void UserSettingsViewModel::setInputs(const Inputs &inputs)
{
    // The profile fields start from the first user and follow a different
    // user; a change of the flags alone resets nothing.
    const bool newUser = !m_hasInputs || inputs.user != m_inputs.user;
    m_inputs = inputs;
    m_hasInputs = true;
    if (newUser) {
        m_firstName = inputs.user.usrFirstName;
        m_lastName = inputs.user.usrLastName;
        m_email = inputs.user.usrEmail;
    }
    // Both are emitted on every call, since isValid, hasChanges and canSave read m_inputs.user
    // even when the fields are kept.
    Q_EMIT inputsChanged();
    Q_EMIT formChanged();
}

QVariantList UserSettingsViewModel::sections() const
{
    QVariantList sections;
    for (const UserSettingsSectionEnum section : UserSettingsSection::allCases())
        sections << QVariant::fromValue(UserSettingsSection::of(section));
    return sections;
}

void UserSettingsViewModel::setSelectedSection(UserSettingsSectionEnum section)
{
    if (m_selectedSection == section)
        return;
    m_selectedSection = section;
    Q_EMIT selectedSectionChanged();
}

void UserSettingsViewModel::selectAdjacentSection(int step)
{
    const QList<UserSettingsSectionEnum> all = UserSettingsSection::allCases();
    const qsizetype count = all.size();
    // With 6 sections, step +1 from Help (index 5) gives (5 + 1 + 6) % 6 = 0, MyAccount. Step -1
    // from MyAccount gives (0 - 1 + 6) % 6 = 5, Help. step % count keeps larger steps in range,
    // e.g. -13 becomes -1.
    const qsizetype index = (all.indexOf(m_selectedSection) + step % count + count) % count;
    setSelectedSection(all.at(index));
}

void UserSettingsViewModel::setFirstName(const QString &name)
{
    if (m_firstName == name)
        return;
    m_firstName = name;
    Q_EMIT formChanged();
}

void UserSettingsViewModel::setLastName(const QString &name)
{
    if (m_lastName == name)
        return;
    m_lastName = name;
    Q_EMIT formChanged();
}

bool UserSettingsViewModel::isValid() const
{
    // trimmed() drops spaces and line breaks, so a name of only "  " fails.
    return !m_firstName.trimmed().isEmpty() && !m_lastName.trimmed().isEmpty();
}

bool UserSettingsViewModel::hasChanges() const
{
    const UserEntity &user = m_inputs.user;
    return m_firstName != user.usrFirstName || m_lastName != user.usrLastName || m_email != user.usrEmail;
}

QString UserSettingsViewModel::removeAccountButtonLabelKey() const
{
    return isGoogleAccount() ? QStringLiteral("user-settings-logout-button")
                             : QStringLiteral("user-settings-delete-local-account-button");
}

QString UserSettingsViewModel::removeAccountConfirmTitleKey() const
{
    return isGoogleAccount() ? QStringLiteral("user-settings-logout-confirm-button")
                             : QStringLiteral("user-settings-delete-local-account-confirm-button");
}

QString UserSettingsViewModel::removeAccountConfirmationTitle() const
{
    if (isGoogleAccount())
        return qtTrId("user-settings-logout-confirmation-title");
    // Only a local account that owns data gets the warning title; a Google account gets the logout
    // title whatever it holds.
    if (m_inputs.hasLocalData)
        return qtTrId("user-settings-delete-local-account-with-data-confirmation-title");
    return qtTrId("user-settings-delete-local-account-confirmation-title");
}

void UserSettingsViewModel::setHelpMessage(const QString &message)
{
    if (m_helpMessage == message)
        return;
    m_helpMessage = message;
    Q_EMIT helpChanged();
}

void UserSettingsViewModel::chooseLocalSetup()
{
    if (m_hasSelectedLocalSetup)
        return;
    m_hasSelectedLocalSetup = true;
    Q_EMIT formChanged();
}

void UserSettingsViewModel::backToChooser()
{
    if (!m_hasSelectedLocalSetup)
        return;
    m_hasSelectedLocalSetup = false;
    Q_EMIT formChanged();
}

void UserSettingsViewModel::save()
{
    if (!canSave() || !m_actions.onSaveUser)
        return;
    const UserEntity &user = m_inputs.user;
    // The identifier and the Google flag come from the host's user; only the names and e-mail come
    // from the form.
    m_actions.onSaveUser(UserEntity{user.usrId, m_firstName, m_lastName, m_email, user.usrIsGoogleAccount});
}

void UserSettingsViewModel::signInWithGoogle()
{
    // A click while a sign-in is running, or while none is offered, starts nothing.
    if (!m_inputs.isGoogleSignInAvailable || m_inputs.isSigningInWithGoogle || !m_actions.onSignInWithGoogle)
        return;
    m_actions.onSignInWithGoogle();
}

void UserSettingsViewModel::requestRemoveAccount()
{
    // Repeated requests change nothing and emit nothing.
    if (!showsRemoveAccountButton() || m_isShowingLogoutConfirmation)
        return;
    m_isShowingLogoutConfirmation = true;
    Q_EMIT confirmationChanged();
}

void UserSettingsViewModel::confirmRemoveAccount()
{
    if (!m_isShowingLogoutConfirmation)
        return;
    // The confirmation closes before the logout action runs, so it is gone even if the action
    // changes the inputs at once.
    m_isShowingLogoutConfirmation = false;
    Q_EMIT confirmationChanged();
    if (m_actions.onLogout)
        m_actions.onLogout();
}

void UserSettingsViewModel::cancelRemoveAccount()
{
    if (!m_isShowingLogoutConfirmation)
        return;
    m_isShowingLogoutConfirmation = false;
    Q_EMIT confirmationChanged();
}

void UserSettingsViewModel::sendHelpMessage()
{
    if (!canSendHelpMessage())
        return;
    // The text is passed by value, so edits made during the send do not change what is sent.
    runSendHelpMessage(m_helpMessage);
}

QCoro::Task<> UserSettingsViewModel::runSendHelpMessage(QString message)
{
    // Checked after the await: if the model was destroyed during the send, nothing of it is
    // touched.
    QPointer<UserSettingsViewModel> self(this);
    m_isSendingHelpMessage = true;
    Q_EMIT helpChanged();
    // A copy keeps the called function alive if setHost or setActions replaces m_actions during
    // the await.
    const auto send = m_actions.onSendHelpMessage;
    bool sent = false;
    // With no action, sent stays false and the mail path follows.
    if (send) {
        QCoro::Task<bool> sending = send(message);
        sent = co_await sending;
    }
    if (!self)
        co_return;
    m_isSendingHelpMessage = false;
    if (sent) {
        // Clears whatever the editor holds now, text typed during the send included.
        m_helpMessage.clear();
        m_isShowingHelpSentAlert = true;
    }
    // Emitted before the mail opens, so the UI sees the sending end first.
    Q_EMIT helpChanged();
    if (!sent)
        sendHelpEmail();
}

void UserSettingsViewModel::dismissHelpSentAlert()
{
    if (!m_isShowingHelpSentAlert)
        return;
    m_isShowingHelpSentAlert = false;
    Q_EMIT helpChanged();
}

bool UserSettingsViewModel::sendHelpEmail()
{
    // Opens the mail with the editor's current text, which may differ from the text that failed to
    // send, and returns what SupportMail::open reports.
    return SupportMail::open(m_actions.supportEmail, m_helpMessage);
}

} // namespace tollis::app
