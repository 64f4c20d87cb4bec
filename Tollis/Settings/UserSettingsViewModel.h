#pragma once

#include "SupportMail.h"
#include "UserProfileChipViewModel.h"
#include "UserSettingsSectionEnum.h"

#include <UserEntity.h>

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace tollis::app {

// The state of one presentation of the settings window
// (UserSettingsView.qml): the selected tab, the editable copy of the
// profile, the set-up choice, the help message and its sending, the
// remove-account confirmation, and the rules the forms follow. A new one is
// made each time the window opens, so the window always opens on "my
// account" with the profile as stored and nothing typed.
//
// Its inputs (the user, whether one is stored, the sign-in flags, whether a
// local account owns data) and its four actions come from the host, the
// profile chip; the window performs no account operation itself. When the
// host hands over a different user (any of the five fields, the identifier
// alone included), the three profile fields are reset to it; nothing else
// is. (The schedule tab's visible hours keep their own state:
// DailyEventsTimeRangeControl.)
class UserSettingsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tollis::app::UserProfileChipViewModel *host READ host WRITE setHost NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList sections READ sections CONSTANT)
    Q_PROPERTY(tollis::app::settings::UserSettingsSectionEnum selectedSection READ selectedSection WRITE setSelectedSection NOTIFY selectedSectionChanged)

    // Inputs.
    Q_PROPERTY(bool hasExistingUser READ hasExistingUser NOTIFY inputsChanged)
    Q_PROPERTY(bool isGoogleSignInAvailable READ isGoogleSignInAvailable NOTIFY inputsChanged)
    Q_PROPERTY(bool isSigningInWithGoogle READ isSigningInWithGoogle NOTIFY inputsChanged)
    Q_PROPERTY(bool hasGoogleSignInError READ hasGoogleSignInError NOTIFY inputsChanged)
    Q_PROPERTY(bool hasLocalData READ hasLocalData NOTIFY inputsChanged)
    Q_PROPERTY(bool isGoogleAccount READ isGoogleAccount NOTIFY inputsChanged)
    Q_PROPERTY(bool hasSaveError READ hasSaveError NOTIFY inputsChanged)
    Q_PROPERTY(bool isLoggingOut READ isLoggingOut NOTIFY inputsChanged)
    Q_PROPERTY(QString logoutFailureText READ logoutFailureText NOTIFY inputsChanged)

    // The account forms.
    Q_PROPERTY(bool hasSelectedLocalSetup READ hasSelectedLocalSetup NOTIFY formChanged)
    Q_PROPERTY(QString firstName READ firstName WRITE setFirstName NOTIFY formChanged)
    Q_PROPERTY(QString lastName READ lastName WRITE setLastName NOTIFY formChanged)
    Q_PROPERTY(QString email READ email NOTIFY formChanged)
    Q_PROPERTY(bool isShowingSetupChooser READ isShowingSetupChooser NOTIFY formChanged)
    Q_PROPERTY(bool isValid READ isValid NOTIFY formChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY formChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY formChanged)
    Q_PROPERTY(bool showsBackButton READ showsBackButton NOTIFY inputsChanged)
    Q_PROPERTY(bool showsEmailField READ showsEmailField NOTIFY inputsChanged)
    Q_PROPERTY(bool showsRemoveAccountButton READ showsRemoveAccountButton NOTIFY inputsChanged)
    Q_PROPERTY(QString removeAccountButtonLabelKey READ removeAccountButtonLabelKey NOTIFY inputsChanged)
    Q_PROPERTY(QString removeAccountConfirmTitleKey READ removeAccountConfirmTitleKey NOTIFY inputsChanged)
    Q_PROPERTY(QString removeAccountConfirmationTitle READ removeAccountConfirmationTitle NOTIFY inputsChanged)
    Q_PROPERTY(bool isShowingLogoutConfirmation READ isShowingLogoutConfirmation NOTIFY confirmationChanged)

    // The help tab.
    Q_PROPERTY(QString helpMessage READ helpMessage WRITE setHelpMessage NOTIFY helpChanged)
    Q_PROPERTY(bool isSendingHelpMessage READ isSendingHelpMessage NOTIFY helpChanged)
    Q_PROPERTY(bool canSendHelpMessage READ canSendHelpMessage NOTIFY helpChanged)
    Q_PROPERTY(bool isShowingHelpSentAlert READ isShowingHelpSentAlert NOTIFY helpChanged)

public:
    // What the host hands over; set anew whenever it changes.
    struct Inputs
    {
        login::UserEntity user;
        bool hasExistingUser = false;
        bool isGoogleSignInAvailable = false;
        bool isSigningInWithGoogle = false;
        bool hasGoogleSignInError = false;
        bool hasLocalData = false;
        bool hasSaveError = false;
        bool isLoggingOut = false;
        QString logoutFailureText;
    };

    struct Actions
    {
        std::function<void(const login::UserEntity &)> onSaveUser;
        std::function<void()> onSignInWithGoogle;
        std::function<void()> onLogout;
        std::function<QCoro::Task<bool>(const QString &)> onSendHelpMessage;
        // Where the help mail goes.
        QString supportEmail;
    };

    explicit UserSettingsViewModel(QObject *parent = nullptr);

    [[nodiscard]] UserProfileChipViewModel *host() const { return m_host; }
    // Takes the inputs and actions from the profile chip and follows it.
    void setHost(UserProfileChipViewModel *host);

    // The C++ side of the host (tests, or a host other than the chip).
    void setInputs(const Inputs &inputs);
    void setActions(Actions actions) { m_actions = std::move(actions); }
    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }

    [[nodiscard]] QVariantList sections() const;
    [[nodiscard]] UserSettingsSectionEnum selectedSection() const { return m_selectedSection; }
    void setSelectedSection(UserSettingsSectionEnum section);
    // The next (+1) or previous (-1) tab, wrapping around.
    Q_INVOKABLE void selectAdjacentSection(int step);

    [[nodiscard]] bool hasExistingUser() const { return m_inputs.hasExistingUser; }
    [[nodiscard]] bool isGoogleSignInAvailable() const { return m_inputs.isGoogleSignInAvailable; }
    [[nodiscard]] bool isSigningInWithGoogle() const { return m_inputs.isSigningInWithGoogle; }
    [[nodiscard]] bool hasGoogleSignInError() const { return m_inputs.hasGoogleSignInError; }
    [[nodiscard]] bool hasLocalData() const { return m_inputs.hasLocalData; }
    [[nodiscard]] bool isGoogleAccount() const { return m_inputs.user.usrIsGoogleAccount; }
    [[nodiscard]] bool hasSaveError() const { return m_inputs.hasSaveError; }
    [[nodiscard]] bool isLoggingOut() const { return m_inputs.isLoggingOut; }
    [[nodiscard]] QString logoutFailureText() const { return m_inputs.logoutFailureText; }

    [[nodiscard]] bool hasSelectedLocalSetup() const { return m_hasSelectedLocalSetup; }
    [[nodiscard]] QString firstName() const { return m_firstName; }
    [[nodiscard]] QString lastName() const { return m_lastName; }
    [[nodiscard]] QString email() const { return m_email; }
    void setFirstName(const QString &name);
    void setLastName(const QString &name);

    // The chooser shows while no user is stored and the local path has not
    // been chosen.
    [[nodiscard]] bool isShowingSetupChooser() const { return !m_inputs.hasExistingUser && !m_hasSelectedLocalSetup; }
    // Both names hold something besides white space and line breaks (as the
    // account use case requires).
    [[nodiscard]] bool isValid() const;
    // A field differs from the user's, compared exactly as typed.
    [[nodiscard]] bool hasChanges() const;
    [[nodiscard]] bool canSave() const { return isValid() && hasChanges(); }
    // The way back to the chooser exists only while nothing is stored.
    [[nodiscard]] bool showsBackButton() const { return !m_inputs.hasExistingUser; }
    // The e-mail, read-only, is a Google account's alone.
    [[nodiscard]] bool showsEmailField() const { return isGoogleAccount(); }
    // There is an account to remove only once one is stored.
    [[nodiscard]] bool showsRemoveAccountButton() const { return m_inputs.hasExistingUser; }
    [[nodiscard]] QString removeAccountButtonLabelKey() const;
    [[nodiscard]] QString removeAccountConfirmTitleKey() const;
    // Looked up anew on each read.
    [[nodiscard]] QString removeAccountConfirmationTitle() const;
    [[nodiscard]] bool isShowingLogoutConfirmation() const { return m_isShowingLogoutConfirmation; }

    [[nodiscard]] QString helpMessage() const { return m_helpMessage; }
    void setHelpMessage(const QString &message);
    [[nodiscard]] bool isSendingHelpMessage() const { return m_isSendingHelpMessage; }
    [[nodiscard]] bool canSendHelpMessage() const { return !m_isSendingHelpMessage && !m_helpMessage.trimmed().isEmpty(); }
    [[nodiscard]] bool isShowingHelpSentAlert() const { return m_isShowingHelpSentAlert; }

    Q_INVOKABLE void chooseLocalSetup();
    Q_INVOKABLE void backToChooser();
    // Hands the profile, names as typed, to the host; only when canSave.
    Q_INVOKABLE void save();
    Q_INVOKABLE void signInWithGoogle();
    Q_INVOKABLE void requestRemoveAccount();
    Q_INVOKABLE void confirmRemoveAccount();
    Q_INVOKABLE void cancelRemoveAccount();
    // Sends the message as typed; success empties the editor (also what was
    // typed meanwhile) and shows the alert, failure opens the help mail and
    // keeps the text.
    Q_INVOKABLE void sendHelpMessage();
    Q_INVOKABLE void dismissHelpSentAlert();
    // The help mail of the current message.
    bool sendHelpEmail();

Q_SIGNALS:
    void inputsChanged();
    void selectedSectionChanged();
    void formChanged();
    void confirmationChanged();
    void helpChanged();

private:
    QCoro::Task<> runSendHelpMessage(QString message);
    void readInputsFromHost();

    QPointer<UserProfileChipViewModel> m_host;
    Inputs m_inputs;
    Actions m_actions;
    bool m_hasInputs = false;

    UserSettingsSectionEnum m_selectedSection = UserSettingsSectionEnum::MyAccount;
    bool m_hasSelectedLocalSetup = false;
    QString m_firstName;
    QString m_lastName;
    QString m_email;
    QString m_helpMessage;
    bool m_isSendingHelpMessage = false;
    bool m_isShowingHelpSentAlert = false;
    bool m_isShowingLogoutConfirmation = false;
};

} // namespace tollis::app
