#pragma once

#include "MeetDetailPopoverController.h"

#include <QCoro/QCoroTask>

#include <QQmlParserStatus>

namespace tollis::app {

// The state of one card of the day timeline (DailyEventCardView.qml), made
// by the card: the one-line or two-line layout for the height the timeline
// gives it, and the meeting's armed alarm as last read from the alarm
// engine. Whether the alarm icon shows at all (eligibility) comes from the
// timeline's row.
//
// The armed state is read on the worker pool when the card is first shown,
// each time its detail opens or closes (the detail's own alarm button tells
// no one) and on every `alarmScheduleDidChange`; the latest read started
// wins and no read writes into a card that is gone. The card never arms or
// cancels anything itself. Main thread.
class DailyEventCardController : public MeetDetailPopoverController, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(double frameHeight READ frameHeight WRITE setFrameHeight NOTIFY frameHeightChanged)
    Q_PROPERTY(bool isCompact READ isCompact NOTIFY frameHeightChanged)
    Q_PROPERTY(bool isAlarmSet READ isAlarmSet NOTIFY isAlarmSetChanged)
    // "alarm.fill" while armed, else "alarm".
    Q_PROPERTY(QString alarmSymbol READ alarmSymbol NOTIFY isAlarmSetChanged)
    // The compact layout's time, left out for a meeting of exactly 15 minutes.
    Q_PROPERTY(bool showsCompactTime READ showsCompactTime NOTIFY meetChanged)

public:
    explicit DailyEventCardController(QObject *parent = nullptr);

    [[nodiscard]] double frameHeight() const { return m_frameHeight; }
    void setFrameHeight(double height);
    [[nodiscard]] bool isCompact() const;
    [[nodiscard]] bool isAlarmSet() const { return m_isAlarmSet; }
    [[nodiscard]] QString alarmSymbol() const;
    [[nodiscard]] bool showsCompactTime() const;

    // Reads the armed state again.
    void refreshAlarmState();
    // Whether a read is under way (tests wait for it to end).
    [[nodiscard]] bool isReadingAlarm() const { return m_readsRunning > 0; }

    void classBegin() override { m_isComplete = false; }
    void componentComplete() override;

Q_SIGNALS:
    void frameHeightChanged();
    void isAlarmSetChanged();

protected:
    void meetIdentityChanged() override;

private:
    QCoro::Task<> readAlarmState();

    double m_frameHeight = 0;
    bool m_isAlarmSet = false;
    bool m_isComplete = true;
    int m_readsRunning = 0;
    quint64 m_generation = 0;
};

} // namespace tollis::app
