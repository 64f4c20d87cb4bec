#pragma once

#include "ScheduleTimelineProvider.h"
#include "ScheduleWidgetFamily.h"
#include "ScheduleWidgetViewModel.h"

#include <WidgetCenter/WidgetReloadWatcher.h>

#include <QDateTime>
#include <QObject>
#include <QThreadPool>
#include <QTimeZone>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class QQmlEngine;
class QQuickItem;
class QQuickView;
class QQuickWindow;

namespace tollis::widget {

// Plays the widget host for one placed schedule widget: a small frameless
// window kept below other windows and out of the task bar, in the size of
// its family. It draws the placeholder at once, then asks the timeline
// provider for an entry on a worker thread and draws only the newest
// result. It asks again at the entry's reload date (checked against the
// wall clock, so a suspend is noticed), whenever the application or another
// widget requests a reload of all timelines, and after a chevron's intent
// has run. The intents run on a pool of one thread, so steps never overlap.
// Dragging the window moves it; its context menu offers "Start at login"
// and "Close". Every entry drawn is logged with its day, offset, number of
// meetings and access flag, never a title.
class ScheduleWidgetHost : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        ScheduleWidgetFamily family = ScheduleWidgetFamily::systemMedium;
        QTimeZone calendar = QTimeZone::systemTimeZone();
        // The current moment; the clock when empty.
        std::function<QDateTime()> now;
        // How often the reload date is compared with the clock.
        int clockCheckIntervalMs = 15000;
        // Reload requests closer together than this make one rebuild.
        int reloadCoalesceMs = 150;
        // The program written into the "Start at login" entry; this
        // process's own executable when empty.
        QString program;
    };

    static inline const QString kind = QStringLiteral("ScheduleWidget");

    explicit ScheduleWidgetHost(Options options, QObject *parent = nullptr);
    ~ScheduleWidgetHost() override;

    // Loads the view into `engine`'s window and shows it with the
    // placeholder, then starts the first rebuild. False when the view could
    // not be loaded.
    bool show(QQmlEngine &engine);

    [[nodiscard]] QQuickWindow *window() const;
    // The view's root item; null before show().
    [[nodiscard]] QQuickItem *rootItem() const;
    [[nodiscard]] ScheduleWidgetViewModel *viewModel() { return &m_viewModel; }
    [[nodiscard]] ScheduleWidgetFamily family() const { return m_options.family; }
    // The moment after which the drawn entry is rebuilt; invalid before the
    // first timeline.
    [[nodiscard]] QDateTime reloadDate() const { return m_reloadDate; }
    // Entries drawn so far, the placeholder included.
    [[nodiscard]] int drawnEntryCount() const { return m_drawnEntryCount; }
    [[nodiscard]] bool isWatchingReloadRequests() const { return m_watcher.isWatching(); }

    // Engines made by others need the widget's module import path.
    static void prepareEngine(QQmlEngine &engine);
    // Names, style: before the application object exists.
    static void prepareProcess();

public Q_SLOTS:
    // Builds a new timeline now; an older one still running is dropped.
    void reload();
    void showPreviousDay();
    void showNextDay();

Q_SIGNALS:
    void entryDrawn();
    // The user chose "Close".
    void closeRequested();

private:
    QCoro::Task<> rebuild();
    QCoro::Task<> runDayStep(qint64 step);
    void draw(const ScheduleWidgetEntry &entry, bool placeholder);
    void checkReloadDate();
    void toggleStartAtLogin();
    void followAppearance();
    [[nodiscard]] QDateTime currentMoment() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

    Options m_options;
    std::shared_ptr<const ScheduleTimelineProvider> m_provider;
    ScheduleWidgetViewModel m_viewModel;
    platform::WidgetReloadWatcher m_watcher;
    QThreadPool m_intentPool;
    QTimer m_clockCheck;
    QDateTime m_reloadDate;
    quint64 m_generation = 0;
    int m_drawnEntryCount = 0;
    std::unique_ptr<QQuickView> m_view;
};

} // namespace tollis::widget
