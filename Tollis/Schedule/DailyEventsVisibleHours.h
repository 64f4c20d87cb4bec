#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// The schedule's visible hours, as stored in the standard defaults:
// "dailyEventsStartHour" (5 when absent) and "dailyEventsEndHour" (21 when
// absent, exclusive). Every instance follows changes made anywhere in the
// process (DefaultsNotifier), so the schedule redraws while the settings
// control is used. Values are read as they are stored, never corrected;
// reading never writes. Main thread.
class DailyEventsVisibleHours : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int startHour READ startHour WRITE setStartHour NOTIFY startHourChanged)
    Q_PROPERTY(int endHour READ endHour WRITE setEndHour NOTIFY endHourChanged)

public:
    static constexpr const char *startHourKey = "dailyEventsStartHour";
    static constexpr const char *endHourKey = "dailyEventsEndHour";

    explicit DailyEventsVisibleHours(QObject *parent = nullptr);

    [[nodiscard]] int startHour() const { return m_startHour; }
    [[nodiscard]] int endHour() const { return m_endHour; }
    // Each writes its key at once.
    void setStartHour(int hour);
    void setEndHour(int hour);

Q_SIGNALS:
    void startHourChanged();
    void endHourChanged();

private:
    void read(const QString &key);
    void readInto(const char *key, int fallback, int &hour, void (DailyEventsVisibleHours::*changed)());

    int m_startHour = 0;
    int m_endHour = 0;
};

} // namespace tollis::app
