/*
 * Keeps the alarm-settings pane's state on the main thread while every store read and write, the
 * style reading, the sample and the removal run on worker threads through QCoro coroutines.
 * Preference reads and writes share one single-thread pool, which runs them strictly in the order
 * queued. After each await, a `QPointer` check stops a coroutine whose view model is gone.
 * Generation counters drop results that a newer call has superseded. Setters emit only on real
 * change, and those that feed the warning go through `changingWarning`.
 */
#include "AlarmSettingsViewModel.h"

#include "DesktopSettings.h"
#include "MeetAlarmUtil.h"

#include <AlarmMessageApplication.h>
#include <AlarmPreferenceStores.h>
#include <LocalAlarmMessageTemplateRepositoryImpl.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>

#include <chrono>

namespace tollis::app {

using meetings::MeetAlarmModeEnum;
using meetings::MeetAlarmModeStore;
using meetings::MeetAlarmVoiceLanguageEnum;
using meetings::MeetAlarmVoiceLanguageStore;

namespace {

// For example, a preview that returns after 150 ms is kept busy for 250 ms more; one that takes
// 500 ms is not paused.
constexpr std::chrono::milliseconds minimumSampleBusyTime{400};

// Reads and writes of the alarm preferences, one at a time and in the
// order asked: a choice made twice quickly stores the second, and a pane
// opened right after another reads what that one stored.
QThreadPool &preferenceWrites()
{
    static QThreadPool pool;
    // The comma expression runs `setMaxThreadCount(1)` only when the static is first initialised,
    // which C++ makes thread-safe. Later calls just return the same pool.
    static const bool oneAtATime = (pool.setMaxThreadCount(1), true);
    Q_UNUSED(oneAtATime);
    return pool;
}

meetings::AlarmMessageApplication alarmMessageApplication()
{
    // A fresh use case over the standard defaults on each call; it is built inside the pool's
    // tasks, so construction also happens off the main thread.
    return meetings::AlarmMessageApplication(std::make_shared<meetings::LocalAlarmMessageTemplateRepositoryImpl>(
        meetings::AlarmMessageTemplateDatabase(platform::Defaults::standard())));
}

MeetAlarmModeEnum toStored(AlarmSettingsViewModel::AlarmMode mode)
{
    switch (mode) {
    case AlarmSettingsViewModel::AlarmMode::Hero:
        return MeetAlarmModeEnum::hero;
    case AlarmSettingsViewModel::AlarmMode::Funk:
        return MeetAlarmModeEnum::funk;
    case AlarmSettingsViewModel::AlarmMode::Voice:
        // `Voice` falls through to the final return, as does any value outside the listed cases.
        break;
    }
    return MeetAlarmModeEnum::voice;
}

AlarmSettingsViewModel::AlarmMode fromStored(MeetAlarmModeEnum mode)
{
    switch (mode.value()) {
    case MeetAlarmModeEnum::hero:
        return AlarmSettingsViewModel::AlarmMode::Hero;
    case MeetAlarmModeEnum::funk:
        return AlarmSettingsViewModel::AlarmMode::Funk;
    case MeetAlarmModeEnum::voice:
        break;
    }
    return AlarmSettingsViewModel::AlarmMode::Voice;
}

MeetAlarmVoiceLanguageEnum toStored(AlarmSettingsViewModel::VoiceLanguage language)
{
    // Anything but English is stored as Spanish.
    return language == AlarmSettingsViewModel::VoiceLanguage::English ? MeetAlarmVoiceLanguageEnum::english
                                                                       : MeetAlarmVoiceLanguageEnum::spanish;
}

AlarmSettingsViewModel::VoiceLanguage fromStored(MeetAlarmVoiceLanguageEnum language)
{
    return language == MeetAlarmVoiceLanguageEnum::english ? AlarmSettingsViewModel::VoiceLanguage::English
                                                           : AlarmSettingsViewModel::VoiceLanguage::Spanish;
}

AlarmSettingsViewModel::AlertStyle fromPlatform(platform::NotificationAlertStyle style)
{
    switch (style) {
    case platform::NotificationAlertStyle::Alert:
        return AlarmSettingsViewModel::AlertStyle::Alert;
    case platform::NotificationAlertStyle::Banner:
        return AlarmSettingsViewModel::AlertStyle::Banner;
    // `None`, and any value not listed, map to `None`.
    case platform::NotificationAlertStyle::None:
        break;
    }
    return AlarmSettingsViewModel::AlertStyle::None;
}

// Lets one pool task return both stored choices together.
struct StoredChoices
{
    MeetAlarmModeEnum mode = MeetAlarmModeEnum::voice;
    MeetAlarmVoiceLanguageEnum language = MeetAlarmVoiceLanguageEnum::spanish;
};

} // namespace

AlarmSettingsViewModel::AlarmSettingsViewModel(QObject *parent)
    : QObject(parent)
{
    // The cast fails under a plain `QCoreApplication`; then nothing re-reads the style on
    // activation unless `applicationBecameActive` is called directly.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                applicationBecameActive();
        });
    }
}

AlarmSettingsViewModel::~AlarmSettingsViewModel() = default;

QStringList AlarmSettingsViewModel::alarmModeTitleKeys()
{
    QStringList keys;
    // Keys follow `allCases()` order; their count is also the bound that `chooseAlarmMode` checks.
    for (const MeetAlarmModeEnum mode : MeetAlarmModeEnum::allCases())
        keys << mode.titleKey();
    return keys;
}

QStringList AlarmSettingsViewModel::voiceLanguageTitleKeys()
{
    QStringList keys;
    for (const MeetAlarmVoiceLanguageEnum language : MeetAlarmVoiceLanguageEnum::allCases())
        keys << language.titleKey();
    return keys;
}

bool AlarmSettingsViewModel::showsBannerStyleWarning() const
{
    // For example, Banner style with Voice mode and a message of only spaces gives false, because
    // the trimmed message is empty.
    return m_alertStyle != AlertStyle::Alert && m_alarmMode == AlarmMode::Voice
        && !m_alarmMessageTemplate.trimmed().isEmpty();
}

QString AlarmSettingsViewModel::bannerStyleWarningKey() const
{
    // `Alert` also yields the banner key, but the warning is hidden then.
    return m_alertStyle == AlertStyle::None ? QStringLiteral("meet-alarm-no-notifications-warning")
                                            : QStringLiteral("meet-alarm-banner-style-warning");
}

template<typename Change>
void AlarmSettingsViewModel::changingWarning(Change &&change)
{
    const bool before = showsBannerStyleWarning();
    change();
    // Emits only when the warning flips, not on every change of its inputs.
    if (showsBannerStyleWarning() != before)
        Q_EMIT bannerStyleWarningChanged();
}

void AlarmSettingsViewModel::start()
{
    // The returned task is discarded; the coroutine runs up to its first await now and finishes on
    // its own.
    load();
}

QCoro::Task<> AlarmSettingsViewModel::load()
{
    QPointer<AlarmSettingsViewModel> self(this);
    // The choices are read once per object; later starts go straight to the style and the message.
    if (!m_choicesRead) {
        // Held in a variable: GCC 12 destroys a temporary awaited in place twice.
        QFuture<StoredChoices> reading = QtConcurrent::run(&preferenceWrites(), [] {
            // Queued on the writer pool, so any choice saved before this read is stored before it
            // runs.
            return StoredChoices{MeetAlarmModeStore::load(), MeetAlarmVoiceLanguageStore::load()};
        });
        const StoredChoices choices = co_await reading;
        // A null pointer means the view model was destroyed during the wait; returning here keeps
        // the resumed coroutine off its members.
        if (!self)
            co_return;
        // Set even when both choices were already made, so no later start reads them again.
        m_choicesRead = true;
        // A choice made before the stored one arrived stands.
        if (!m_modeChosen)
            setAlarmMode(fromStored(choices.mode));
        if (!m_languageChosen)
            setAlarmVoiceLanguage(fromStored(choices.language));
    }

    // The style first, then the message, as the pane shows them.
    co_await readAlertStyle();
    if (!self)
        co_return;

    // On the writer pool as well, so edits saved before this point are stored before it reads.
    QFuture<QString> readingMessage =
        QtConcurrent::run(&preferenceWrites(), [] { return alarmMessageApplication().getTemplate(); });
    const QString stored = co_await readingMessage;
    if (!self)
        co_return;
    // For example, if the user typed "x" while this read ran, `m_messageEdited` is set and the
    // stored text is discarded. An equal text changes nothing and emits nothing.
    if (!m_messageEdited && stored != m_alarmMessageTemplate) {
        changingWarning([&] { m_alarmMessageTemplate = stored; });
        Q_EMIT alarmMessageTemplateChanged();
    }
    // Still emitted when the style reading was superseded: `readAlertStyle` then returns early,
    // but this coroutine carries on.
    Q_EMIT startFinished();
}

QCoro::Task<> AlarmSettingsViewModel::readAlertStyle()
{
    // Each call bumps the generation. If a start reads as 1 and an activation then reads as 2, the
    // first reading to finish is ignored, whichever order they finish in.
    const quint64 generation = ++m_styleGeneration;
    QPointer<AlarmSettingsViewModel> self(this);
    QFuture<platform::NotificationAlertStyle> reading =
        QtConcurrent::run([] { return MeetAlarmUtil::currentAlertStyle(); });
    const platform::NotificationAlertStyle style = co_await reading;
    if (!self || generation != m_styleGeneration)
        co_return;
    setAlertStyle(fromPlatform(style));
}

void AlarmSettingsViewModel::applicationBecameActive()
{
    // Discarded task; it runs to its end by itself.
    readAlertStyle();
}

void AlarmSettingsViewModel::chooseAlarmMode(int index)
{
    // Out-of-range indices, such as -1, are ignored.
    if (index < 0 || index >= alarmModeTitleKeys().size())
        return;
    const auto mode = static_cast<AlarmMode>(index);
    // Set before the value changes, so a `load` still waiting on the store will not overwrite this
    // choice.
    m_modeChosen = true;
    setAlarmMode(mode);
    storeChoice(mode);
}

void AlarmSettingsViewModel::chooseVoiceLanguage(int index)
{
    if (index < 0 || index >= voiceLanguageTitleKeys().size())
        return;
    const auto language = static_cast<VoiceLanguage>(index);
    m_languageChosen = true;
    setAlarmVoiceLanguage(language);
    storeChoice(language);
}

void AlarmSettingsViewModel::storeChoice(AlarmMode mode)
{
    // Nothing waits for a choice to be stored; what reads it next queues behind it.
    (void)QtConcurrent::run(&preferenceWrites(), [stored = toStored(mode)] { MeetAlarmModeStore::save(stored); });
}

void AlarmSettingsViewModel::storeChoice(VoiceLanguage language)
{
    (void)QtConcurrent::run(&preferenceWrites(),
                            [stored = toStored(language)] { MeetAlarmVoiceLanguageStore::save(stored); });
}

void AlarmSettingsViewModel::editAlarmMessage(const QString &text)
{
    // Marked even when the text is unchanged, so a stored message read later never replaces what
    // is in the field.
    m_messageEdited = true;
    if (text != m_alarmMessageTemplate) {
        changingWarning([&] { m_alarmMessageTemplate = text; });
        Q_EMIT alarmMessageTemplateChanged();
    }
    // Saved on every edit, whether or not the text changed.
    saveAlarmMessage();
}

void AlarmSettingsViewModel::submitAlarmMessage()
{
    // Saves the current text again, without marking it edited.
    saveAlarmMessage();
}

QCoro::Task<> AlarmSettingsViewModel::saveAlarmMessage()
{
    // The field's text as typed; the use case trims, checks the placeholder
    // and stores, or stores nothing. Only the latest save's outcome shows.
    const quint64 generation = ++m_saveGeneration;
    QPointer<AlarmSettingsViewModel> self(this);
    // The text is captured at call time, so later edits do not alter this save. Saves run in call
    // order on the writer pool.
    QFuture<bool> saving = QtConcurrent::run(&preferenceWrites(), [text = m_alarmMessageTemplate] {
        return alarmMessageApplication().saveTemplate(text).ok();
    });
    const bool saved = co_await saving;
    // For example, edits "a" then "ab" give generations 1 and 2; the first result is dropped, and
    // only the second sets the error and emits `alarmMessageSaved`.
    if (!self || generation != m_saveGeneration)
        co_return;
    //% "The message must contain {event}."
    setAlarmMessageError(saved ? QString() : qtTrId("meet-alarm-message-error"));
    Q_EMIT alarmMessageSaved();
}

void AlarmSettingsViewModel::previewSample()
{
    // A second press while busy is ignored; `openNotificationSettings` does not check this and can
    // start a preview beside a running one.
    if (m_isPreviewingSample)
        return;
    runSamplePreview(true);
}

void AlarmSettingsViewModel::openNotificationSettings()
{
    // The sample is there to show the new setting at work: with no settings
    // opened (none known for this desktop, or it did not start), nothing.
    if (!DesktopSettings::openNotificationSettings())
        return;
    runSamplePreview(false);
}

QCoro::Task<> AlarmSettingsViewModel::runSamplePreview(bool withMinimumDuration)
{
    // Busy is shown before anything is awaited.
    setPreviewingSample(true);
    QElapsedTimer busy;
    busy.start();
    QPointer<AlarmSettingsViewModel> self(this);
    // After the choices made so far are stored: the sample speaks the
    // language just chosen.
    QFuture<void> stored = QtConcurrent::run(&preferenceWrites(), [] {});
    co_await stored;
    // On the global pool, so later preference writes do not wait for the sample.
    QFuture<void> previewing = QtConcurrent::run([] { MeetAlarmUtil::previewSampleAlarm(); });
    co_await previewing;
    if (!self)
        co_return;
    // For example, 150 ms elapsed leaves 250 ms; 500 ms elapsed gives −100 ms and no pause.
    const auto remaining = minimumSampleBusyTime - std::chrono::milliseconds(busy.elapsed());
    if (withMinimumDuration && remaining.count() > 0) {
        // Precise: a coarse timer may end a little early.
        QTimer pause;
        pause.setTimerType(Qt::PreciseTimer);
        pause.setSingleShot(true);
        pause.start(remaining);
        co_await pause;
        if (!self)
            co_return;
    }
    // Whichever preview ends first ends the busy state.
    setPreviewingSample(false);
}

void AlarmSettingsViewModel::requestDeleteAll()
{
    // No confirmation is offered while a removal is already running.
    if (m_isDeletingAllAlarms)
        return;
    setShowingDeleteAllConfirmation(true);
}

void AlarmSettingsViewModel::confirmDeleteAll()
{
    // A confirm with no confirmation on screen does nothing, so two quick confirms run the removal
    // only once.
    if (!m_isShowingDeleteAllConfirmation)
        return;
    setShowingDeleteAllConfirmation(false);
    deleteAllAlarms();
}

void AlarmSettingsViewModel::cancelDeleteAll()
{
    setShowingDeleteAllConfirmation(false);
}

QCoro::Task<> AlarmSettingsViewModel::deleteAllAlarms()
{
    setDeletingAllAlarms(true);
    QPointer<AlarmSettingsViewModel> self(this);
    // The removal runs on the global pool and is not queued behind preference writes.
    QFuture<void> removing = QtConcurrent::run([] { MeetAlarmUtil::cancelAllAlarms(); });
    co_await removing;
    if (!self)
        co_return;
    // Skipped when the view model is gone, so the busy state is never reset on a destroyed object.
    setDeletingAllAlarms(false);
}

void AlarmSettingsViewModel::setAlarmMode(AlarmMode mode)
{
    // Setters return on an equal value, so no signal fires without a change.
    if (mode == m_alarmMode)
        return;
    changingWarning([&] { m_alarmMode = mode; });
    Q_EMIT alarmModeChanged();
}

void AlarmSettingsViewModel::setAlarmVoiceLanguage(VoiceLanguage language)
{
    if (language == m_alarmVoiceLanguage)
        return;
    // The language is not an input of the warning, so it bypasses `changingWarning`.
    m_alarmVoiceLanguage = language;
    Q_EMIT alarmVoiceLanguageChanged();
}

void AlarmSettingsViewModel::setAlarmMessageError(const QString &error)
{
    if (error == m_alarmMessageError)
        return;
    m_alarmMessageError = error;
    Q_EMIT alarmMessageErrorChanged();
}

void AlarmSettingsViewModel::setAlertStyle(AlertStyle style)
{
    if (style == m_alertStyle)
        return;
    changingWarning([&] { m_alertStyle = style; });
    Q_EMIT alertStyleChanged();
}

void AlarmSettingsViewModel::setPreviewingSample(bool previewing)
{
    if (previewing == m_isPreviewingSample)
        return;
    m_isPreviewingSample = previewing;
    Q_EMIT isPreviewingSampleChanged();
}

void AlarmSettingsViewModel::setDeletingAllAlarms(bool deleting)
{
    if (deleting == m_isDeletingAllAlarms)
        return;
    m_isDeletingAllAlarms = deleting;
    Q_EMIT isDeletingAllAlarmsChanged();
}

void AlarmSettingsViewModel::setShowingDeleteAllConfirmation(bool showing)
{
    if (showing == m_isShowingDeleteAllConfirmation)
        return;
    m_isShowingDeleteAllConfirmation = showing;
    Q_EMIT isShowingDeleteAllConfirmationChanged();
}

} // namespace tollis::app
