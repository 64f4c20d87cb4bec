#pragma once

#include "DailyEventsVisibleHours.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tollis::app {

// The state of the visible-hours control (DailyEventsTimeRangeControlView
// .qml): the two hours as times of day and the arrows of their steppers.
// Each click of an arrow writes one step at once (VisibleHoursUtil has the
// ranges); showing writes nothing, so stored hours outside the ranges are
// shown as they are until the user moves them. Main thread.
class DailyEventsTimeRangeControl : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int startHour READ startHour NOTIFY changed)
    Q_PROPERTY(int endHour READ endHour NOTIFY changed)
    Q_PROPERTY(QString startText READ startText NOTIFY changed)
    Q_PROPERTY(QString endText READ endText NOTIFY changed)
    Q_PROPERTY(bool canRaiseStart READ canRaiseStart NOTIFY changed)
    Q_PROPERTY(bool canLowerStart READ canLowerStart NOTIFY changed)
    Q_PROPERTY(bool canRaiseEnd READ canRaiseEnd NOTIFY changed)
    Q_PROPERTY(bool canLowerEnd READ canLowerEnd NOTIFY changed)

public:
    explicit DailyEventsTimeRangeControl(QObject *parent = nullptr);

    [[nodiscard]] int startHour() const { return m_hours.startHour(); }
    [[nodiscard]] int endHour() const { return m_hours.endHour(); }
    [[nodiscard]] QString startText() const;
    [[nodiscard]] QString endText() const;
    [[nodiscard]] bool canRaiseStart() const;
    [[nodiscard]] bool canLowerStart() const;
    [[nodiscard]] bool canRaiseEnd() const;
    [[nodiscard]] bool canLowerEnd() const;

    // The arrows; an arrow that points out of its range does nothing.
    Q_INVOKABLE void raiseStart() { moveStart(1); }
    Q_INVOKABLE void lowerStart() { moveStart(-1); }
    Q_INVOKABLE void raiseEnd() { moveEnd(1); }
    Q_INVOKABLE void lowerEnd() { moveEnd(-1); }

Q_SIGNALS:
    void changed();

private:
    // Where one click up (direction 1) or down (-1) takes the hour.
    [[nodiscard]] std::optional<int> startStep(int direction) const;
    [[nodiscard]] std::optional<int> endStep(int direction) const;
    void moveStart(int direction);
    void moveEnd(int direction);

    DailyEventsVisibleHours m_hours;
};

} // namespace tollis::app
