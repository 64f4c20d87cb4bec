/*
 * Runs one widget window. The constructor wires the view model's requests, the reload watcher and
 * the clock-check timer to slots. show() loads the QML view and draws the placeholder, and
 * rebuild() builds timelines on a worker thread. m_generation is shared by all rebuilds: each
 * takes a new number and drops its result if a newer one has started. Day steps run on a
 * one-thread pool and then redraw through the watcher, or through a direct reload.
 */
#include "ScheduleWidgetHost.h"

#include "ScheduleWidgetAutostart.h"
#include "ShowNextScheduleDayIntent.h"
#include "ShowPreviousScheduleDayIntent.h"
#include "WidgetLog.h"

#include <SystemAppearance.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace tollis::widget {

namespace {
const QUrl viewUrl(QStringLiteral("qrc:/TollisWidget/ScheduleWidgetView.qml"));
} // namespace

ScheduleWidgetHost::ScheduleWidgetHost(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_provider(std::make_shared<const ScheduleTimelineProvider>(
          ScheduleTimelineProvider::Options{m_options.calendar, m_options.now}))
    , m_watcher(nullptr, m_options.reloadCoalesceMs)
{
    // One thread makes day steps run one after another. Each step's load-then-save then sees the
    // offset the previous step wrote.
    m_intentPool.setMaxThreadCount(1);

    m_viewModel.setFamily(m_options.family);
    m_viewModel.setCalendar(m_options.calendar);
    m_viewModel.setNow(m_options.now);
    m_viewModel.setStartsAtLogin(ScheduleWidgetAutostart::isEnabled(m_options.family));
    // Runs before any view exists, so the first drawn colours already match the palette.
    followAppearance();
    connect(&m_viewModel, &ScheduleWidgetViewModel::previousDayRequested, this, &ScheduleWidgetHost::showPreviousDay);
    connect(&m_viewModel, &ScheduleWidgetViewModel::nextDayRequested, this, &ScheduleWidgetHost::showNextDay);
    connect(&m_viewModel, &ScheduleWidgetViewModel::startAtLoginToggleRequested, this,
            &ScheduleWidgetHost::toggleStartAtLogin);
    connect(&m_viewModel, &ScheduleWidgetViewModel::closeRequested, this, &ScheduleWidgetHost::closeRequested);

    connect(&m_watcher, &platform::WidgetReloadWatcher::reloadRequested, this, &ScheduleWidgetHost::reload);
    // When the watcher cannot watch, runDayStep reloads this widget itself after a step.
    if (!m_watcher.isWatching())
        qCWarning(lcWidget) << "reload requests cannot be watched; the widget rebuilds on its own schedule";

    m_clockCheck.setInterval(m_options.clockCheckIntervalMs);
    connect(&m_clockCheck, &QTimer::timeout, this, &ScheduleWidgetHost::checkReloadDate);

    // The filter on the application object delivers palette and language changes to eventFilter.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

ScheduleWidgetHost::~ScheduleWidgetHost()
{
    // A step that is running finishes its write before the host goes.
    m_intentPool.waitForDone();
}

void ScheduleWidgetHost::prepareProcess()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tollis"));
    QCoreApplication::setApplicationName(QStringLiteral("tollis-widget"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tollis"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tollis-widget"));
    // The same look with or without a desktop's platform theme.
    static bool styleChosen = false;
    // The static flag limits the style choice to the first call. A style set through the
    // environment is left alone.
    if (!styleChosen && qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
    styleChosen = true;
}

void ScheduleWidgetHost::prepareEngine(QQmlEngine &engine)
{
    // The module's files live below ":/TollisWidget".
    engine.addImportPath(QStringLiteral("qrc:/"));
}

bool ScheduleWidgetHost::show(QQmlEngine &engine)
{
    prepareEngine(engine);
    // Owned by m_view alone, with no parent window. show() resets it when loading fails, so
    // rootItem() returns null then.
    m_view = std::make_unique<QQuickView>(&engine, nullptr);
    m_view->setTitle(qtTrId("schedule-widget-display-name"));
    // Frameless, on the desktop below other windows, and no task-bar entry
    // (a tool window).
    m_view->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    const QSize size = ScheduleWidgetFamilies::windowSize(m_options.family);
    m_view->resize(size);
    // Equal minimum and maximum sizes fix the window at the family's size.
    m_view->setMinimumSize(size);
    m_view->setMaximumSize(size);
    m_view->setColor(m_viewModel.backgroundColor());
    // Passed as an initial property so the root object has the view model before its bindings
    // first evaluate.
    m_view->setInitialProperties({{QStringLiteral("viewModel"), QVariant::fromValue(&m_viewModel)}});
    m_view->setSource(viewUrl);
    if (m_view->status() != QQuickView::Ready) {
        for (const QQmlError &error : m_view->errors())
            qCCritical(lcWidget).noquote() << error.toString();
        m_view.reset();
        return false;
    }
    // Connected only after loading succeeds. The view is the context object, so the connection
    // ends when m_view is destroyed.
    connect(&m_viewModel, &ScheduleWidgetViewModel::changed, m_view.get(),
            [this] { m_view->setColor(m_viewModel.backgroundColor()); });

    // The placeholder is drawn before the window is shown, so the window never appears empty while
    // the first timeline builds.
    draw(m_provider->placeholder(), true);
    m_view->show();
    m_clockCheck.start();
    reload();
    return true;
}

QQuickWindow *ScheduleWidgetHost::window() const
{
    return m_view.get();
}

QQuickItem *ScheduleWidgetHost::rootItem() const
{
    return m_view ? m_view->rootObject() : nullptr;
}

QDateTime ScheduleWidgetHost::currentMoment() const
{
    return m_options.now ? m_options.now() : QDateTime::currentDateTime();
}

void ScheduleWidgetHost::reload()
{
    rebuild();
}

QCoro::Task<> ScheduleWidgetHost::rebuild()
{
    // Example: two quick reloads take generations 1 and 2. When the first timeline arrives,
    // m_generation is already 2, so that result returns without drawing.
    const quint64 generation = ++m_generation;
    // Lets the coroutine notice that the host was destroyed while it was suspended.
    QPointer<ScheduleWidgetHost> self(this);
    // Held in a variable: GCC 12 destroys a temporary awaited in place twice.
    QFuture<ScheduleTimelineProvider::Timeline> building =
        QtConcurrent::run([provider = m_provider] { return provider->timeline(); });
    const ScheduleTimelineProvider::Timeline timeline = co_await building;
    // Only the newest request draws; an older one that finishes later is
    // dropped.
    if (!self || generation != m_generation)
        co_return;
    m_reloadDate = timeline.reloadDate;
    draw(timeline.entry, false);
}

void ScheduleWidgetHost::draw(const ScheduleWidgetEntry &entry, bool placeholder)
{
    m_viewModel.setEntry(entry);
    ++m_drawnEntryCount;
    qCInfo(lcWidget).noquote() << QStringLiteral("%1 entry drawn: family=%2 day=%3 offset=%4 meetings=%5 accessError=%6")
                                      .arg(placeholder ? QStringLiteral("placeholder") : QStringLiteral("timeline"),
                                           ScheduleWidgetFamilies::name(m_options.family),
                                           entry.date.toTimeZone(m_options.calendar).date().toString(Qt::ISODate))
                                      .arg(entry.dayOffset)
                                      .arg(entry.meetings.size())
                                      .arg(entry.hasAccessError ? QStringLiteral("true") : QStringLiteral("false"));
    Q_EMIT entryDrawn();
}

void ScheduleWidgetHost::checkReloadDate()
{
    // Compared with the clock rather than timed, so a machine that slept
    // past the reload date rebuilds at the first check after it wakes.
    if (m_reloadDate.isValid() && currentMoment() >= m_reloadDate) {
        // Cleared first, so later checks do nothing until a new timeline sets another reload date.
        m_reloadDate = QDateTime();
        reload();
    }
}

void ScheduleWidgetHost::showPreviousDay()
{
    runDayStep(ShowPreviousScheduleDayIntent::step);
}

void ScheduleWidgetHost::showNextDay()
{
    runDayStep(ShowNextScheduleDayIntent::step);
}

QCoro::Task<> ScheduleWidgetHost::runDayStep(qint64 step)
{
    QPointer<ScheduleWidgetHost> self(this);
    // The sign of step picks the intent. A true result means a request was written that the
    // watcher passes back to reload.
    QFuture<bool> performing = QtConcurrent::run(&m_intentPool, [step] {
        return step < 0 ? ShowPreviousScheduleDayIntent().perform() : ShowNextScheduleDayIntent().perform();
    });
    const bool requested = co_await performing;
    if (!self)
        co_return;
    // Every running widget, this one included, rebuilds on the request the
    // intent wrote. Without it (no container) this one still rebuilds.
    if (!requested || !m_watcher.isWatching())
        reload();
}

void ScheduleWidgetHost::toggleStartAtLogin()
{
    // The autostart state is read from storage rather than from the view model. It is read again
    // after writing, so the menu shows what was actually stored.
    const bool wanted = !ScheduleWidgetAutostart::isEnabled(m_options.family);
    const QString program = m_options.program.isEmpty() ? QCoreApplication::applicationFilePath() : m_options.program;
    ScheduleWidgetAutostart::setEnabled(m_options.family, wanted, program);
    m_viewModel.setStartsAtLogin(ScheduleWidgetAutostart::isEnabled(m_options.family));
}

void ScheduleWidgetHost::followAppearance()
{
    // Decided as the application decides it: a dark window colour is the
    // dark appearance.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    const QPalette palette = QGuiApplication::palette();
    // Example: a window colour with lightness 40 is below 128 and counts as dark; lightness 200
    // counts as light.
    const bool dark = palette.color(QPalette::Window).lightness() < 128;
    // Set on the meetings library as well as the view model, so both colour from the same
    // decision.
    meetings::SystemAppearance::setDark(dark);
    m_viewModel.setDark(dark);
    m_viewModel.setAccentColor(palette.color(QPalette::Active, QPalette::Highlight));
}

bool ScheduleWidgetHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance()) {
        if (event->type() == QEvent::ApplicationPaletteChange)
            followAppearance();
        else if (event->type() == QEvent::LanguageChange)
            m_viewModel.refresh();
    }
    // The event is always passed on; the filter only observes.
    return QObject::eventFilter(watched, event);
}

} // namespace tollis::widget
