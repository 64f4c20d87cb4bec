#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace tollis::app {

// The application's "now". Screens and their models read the time here and
// never from the wall clock directly, so that a test can pin the moment a
// model believes it is (and move it) without waiting for real time.
// Callable from any thread.
class AppClock
{
public:
    using Source = std::function<QDateTime()>;

    AppClock() = delete;

    // The current moment: the wall clock, unless a test has overridden it.
    [[nodiscard]] static QDateTime now();

    // Replaces the source of now() for as long as the guard lives; guards
    // nest, the innermost wins. Tests only.
    class Override
    {
    public:
        explicit Override(Source source);
        // A fixed moment, moved with set().
        explicit Override(const QDateTime &fixed);
        ~Override();
        Override(const Override &) = delete;
        Override &operator=(const Override &) = delete;

        // Moves a fixed clock to `moment`.
        void set(const QDateTime &moment);

    private:
        struct Fixed;
        Source m_previous;
        std::shared_ptr<Fixed> m_fixed;
    };

    // Milliseconds from now() until the next local midnight (at least 1),
    // for timers that must act when the day changes.
    [[nodiscard]] static qint64 msecsUntilNextMidnight();
};

// Tells a view that holds "today" when the local day of AppClock::now()
// changes: at midnight, and on waking from suspend. A timer does not count
// the time the machine slept, so the midnight timer alone would be late by
// it: the day is also compared with the clock when logind says the machine
// woke, and at least once per check interval (which also notices a clock
// or time zone that was set).
class DayChangeWatcher : public QObject
{
    Q_OBJECT

public:
    explicit DayChangeWatcher(QObject *parent = nullptr, int checkIntervalMs = 60'000);

    // The local day as last compared.
    [[nodiscard]] QDate today() const { return m_today; }

    // Compares the day with the clock now; dayChanged when it moved.
    void check();

Q_SIGNALS:
    void dayChanged();

private Q_SLOTS:
    void onPrepareForSleep(bool goingToSleep);

private:
    void arm();

    QDate m_today;
    QTimer m_timer;
    int m_checkIntervalMs;
};

} // namespace tollis::app
