#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

namespace tollis::app {

// The state of the alarm tab of the settings sheet: the alarm sound and the
// voice language, the custom spoken message with its validation line, the
// notification alert style as last read, the busy states of the sample
// alarm and of the removal of all alarms, and the delete-all confirmation.
//
// The stores are the source of truth and are only touched off the main
// thread: the mode and the language are read once, when the pane first
// comes on screen; the alert style and then the stored message are read on
// every start, the style again whenever the application becomes active
// (the latest reading wins). Every choice and every edit of the message is
// stored at once, in the order made, by one writer thread; nothing is
// stored by opening the pane. A message typed before the stored one arrives
// is never replaced by it. Work that outlives the pane (a sample, the
// removal) runs to its end and leaves the pane alone.
class AlarmSettingsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    // In the order the pickers list them.
    enum class AlarmMode { Voice, Hero, Funk };
    Q_ENUM(AlarmMode)
    enum class VoiceLanguage { Spanish, English };
    Q_ENUM(VoiceLanguage)
    enum class AlertStyle { None, Banner, Alert };
    Q_ENUM(AlertStyle)

private:
    Q_PROPERTY(AlarmMode alarmMode READ alarmMode NOTIFY alarmModeChanged)
    Q_PROPERTY(VoiceLanguage alarmVoiceLanguage READ alarmVoiceLanguage NOTIFY alarmVoiceLanguageChanged)
    // Localisation keys of the pickers' options, in enum order.
    Q_PROPERTY(QStringList alarmModeTitleKeys READ alarmModeTitleKeys CONSTANT)
    Q_PROPERTY(QStringList voiceLanguageTitleKeys READ voiceLanguageTitleKeys CONSTANT)
    // The voice-language row and the message section belong to the voice.
    Q_PROPERTY(bool showsVoiceOptions READ showsVoiceOptions NOTIFY alarmModeChanged)
    Q_PROPERTY(QString alarmMessageTemplate READ alarmMessageTemplate NOTIFY alarmMessageTemplateChanged)
    // The localised error under the message field; empty when there is none.
    Q_PROPERTY(QString alarmMessageError READ alarmMessageError NOTIFY alarmMessageErrorChanged)
    Q_PROPERTY(AlertStyle alertStyle READ alertStyle NOTIFY alertStyleChanged)
    Q_PROPERTY(bool showsBannerStyleWarning READ showsBannerStyleWarning NOTIFY bannerStyleWarningChanged)
    // What the warning says: banners that close by themselves, or no
    // notification service at all.
    Q_PROPERTY(QString bannerStyleWarningKey READ bannerStyleWarningKey NOTIFY alertStyleChanged)
    Q_PROPERTY(bool isPreviewingSample READ isPreviewingSample NOTIFY isPreviewingSampleChanged)
    Q_PROPERTY(bool isDeletingAllAlarms READ isDeletingAllAlarms NOTIFY isDeletingAllAlarmsChanged)
    Q_PROPERTY(bool isShowingDeleteAllConfirmation READ isShowingDeleteAllConfirmation NOTIFY
                   isShowingDeleteAllConfirmationChanged)

public:
    explicit AlarmSettingsViewModel(QObject *parent = nullptr);
    ~AlarmSettingsViewModel() override;

    [[nodiscard]] AlarmMode alarmMode() const { return m_alarmMode; }
    [[nodiscard]] VoiceLanguage alarmVoiceLanguage() const { return m_alarmVoiceLanguage; }
    [[nodiscard]] static QStringList alarmModeTitleKeys();
    [[nodiscard]] static QStringList voiceLanguageTitleKeys();
    [[nodiscard]] bool showsVoiceOptions() const { return m_alarmMode == AlarmMode::Voice; }
    [[nodiscard]] QString alarmMessageTemplate() const { return m_alarmMessageTemplate; }
    [[nodiscard]] QString alarmMessageError() const { return m_alarmMessageError; }
    [[nodiscard]] AlertStyle alertStyle() const { return m_alertStyle; }
    // Notifications not shown as alerts, the voice mode, and a message with
    // visible characters. Never before the first reading of the style.
    [[nodiscard]] bool showsBannerStyleWarning() const;
    [[nodiscard]] QString bannerStyleWarningKey() const;
    [[nodiscard]] bool isPreviewingSample() const { return m_isPreviewingSample; }
    [[nodiscard]] bool isDeletingAllAlarms() const { return m_isDeletingAllAlarms; }
    [[nodiscard]] bool isShowingDeleteAllConfirmation() const { return m_isShowingDeleteAllConfirmation; }

    // The pane came on screen.
    Q_INVOKABLE void start();

    // The pickers: the user chose an option (by its index in enum order).
    Q_INVOKABLE void chooseAlarmMode(int index);
    Q_INVOKABLE void chooseVoiceLanguage(int index);

    // The message field: every edit, and Return.
    Q_INVOKABLE void editAlarmMessage(const QString &text);
    Q_INVOKABLE void submitAlarmMessage();

    // A sample alarm three seconds ahead; busy for at least 0.4 s.
    Q_INVOKABLE void previewSample();
    // The warning's button: the desktop's notification settings, then a
    // sample (no minimum busy time). Nothing at all when no settings
    // program could be opened.
    Q_INVOKABLE void openNotificationSettings();

    Q_INVOKABLE void requestDeleteAll();
    // Hides the confirmation at once, then removes every alarm.
    Q_INVOKABLE void confirmDeleteAll();
    Q_INVOKABLE void cancelDeleteAll();

public Q_SLOTS:
    // The application became active again: the style may have changed in
    // the desktop's settings meanwhile. Connected to the application's
    // state; tests call it or drive the application's signal.
    void applicationBecameActive();

Q_SIGNALS:
    void alarmModeChanged();
    void alarmVoiceLanguageChanged();
    void alarmMessageTemplateChanged();
    void alarmMessageErrorChanged();
    void alertStyleChanged();
    void bannerStyleWarningChanged();
    void isPreviewingSampleChanged();
    void isDeletingAllAlarmsChanged();
    void isShowingDeleteAllConfirmationChanged();
    // The start's readings are done (tests wait for it).
    void startFinished();
    // A save of the message ended and its outcome shows.
    void alarmMessageSaved();

private:
    QCoro::Task<> load();
    QCoro::Task<> readAlertStyle();
    QCoro::Task<> saveAlarmMessage();
    QCoro::Task<> runSamplePreview(bool withMinimumDuration);
    QCoro::Task<> deleteAllAlarms();
    void storeChoice(AlarmMode mode);
    void storeChoice(VoiceLanguage language);

    void setAlarmMode(AlarmMode mode);
    void setAlarmVoiceLanguage(VoiceLanguage language);
    void setAlarmMessageError(const QString &error);
    void setAlertStyle(AlertStyle style);
    void setPreviewingSample(bool previewing);
    void setDeletingAllAlarms(bool deleting);
    void setShowingDeleteAllConfirmation(bool showing);
    // Runs `change` and announces the warning when it came or went.
    template<typename Change>
    void changingWarning(Change &&change);

    AlarmMode m_alarmMode = AlarmMode::Voice;
    VoiceLanguage m_alarmVoiceLanguage = VoiceLanguage::Spanish;
    QString m_alarmMessageTemplate;
    QString m_alarmMessageError;
    // Alert until the first reading, so the warning never shows before it.
    AlertStyle m_alertStyle = AlertStyle::Alert;
    bool m_isPreviewingSample = false;
    bool m_isDeletingAllAlarms = false;
    bool m_isShowingDeleteAllConfirmation = false;

    bool m_choicesRead = false;
    bool m_modeChosen = false;
    bool m_languageChosen = false;
    bool m_messageEdited = false;
    quint64 m_styleGeneration = 0;
    quint64 m_saveGeneration = 0;
};

} // namespace tollis::app
