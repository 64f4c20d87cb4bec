#pragma once

#include "KeyedRowsListModel.h"
#include "DailyScheduleGeometry.h"
#include "DailyScheduleLayoutUtil.h"
#include "MeetAlarmEligibility.h"

#include <AppClock.h>

#include <QDateTime>
#include <QRectF>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// The state of the day timeline (DailyScheduleTimelineView.qml): its hour
// labels, grid height and current-time line, and one row per card, placed
// by the overlap layout and the timeline's geometry.
//
// The screen owns the data and sets it here: the day's timed meetings
// (`meets`), the visible hours (as stored, never corrected) and any
// instant of the day shown. Each change asks for one rebuild, made once
// the current event has been handled, so that several changes at once
// cost one. A rebuild changes rows in place: a card keeps its row, and so
// its delegate and an open detail, while its meeting (its id and its rank
// among meetings of that id) stays in the list. The lane's width moves
// the cards without a rebuild.
//
// While the day shown is today a timer moves the current-time line at each
// minute; on any other day only a midnight check runs. "Now" is AppClock.
// Main thread.
class DailyScheduleTimelineModel : public KeyedRowsListModel
{
    Q_OBJECT
    QML_ELEMENT
    // A QList<MeetEntity>, or a list of MeetEntity values.
    Q_PROPERTY(QVariant meets READ meetsVariant WRITE setMeetsVariant NOTIFY meetsChanged)
    Q_PROPERTY(int startHour READ startHour WRITE setStartHour NOTIFY hoursChanged)
    Q_PROPERTY(int endHour READ endHour WRITE setEndHour NOTIFY hoursChanged)
    Q_PROPERTY(QDateTime selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectedDateChanged)
    Q_PROPERTY(double laneWidth READ laneWidth WRITE setLaneWidth NOTIFY laneWidthChanged)
    Q_PROPERTY(QStringList hourLabels READ hourLabels NOTIFY gridChanged)
    Q_PROPERTY(double gridHeight READ gridHeight NOTIFY gridChanged)
    Q_PROPERTY(double hourHeight READ hourHeight CONSTANT)
    Q_PROPERTY(double hourLabelWidth READ hourLabelWidth CONSTANT)
    Q_PROPERTY(double labelSpacing READ labelSpacing CONSTANT)
    Q_PROPERTY(bool isToday READ isToday NOTIFY currentTimeChanged)
    Q_PROPERTY(bool showsCurrentTime READ showsCurrentTime NOTIFY currentTimeChanged)
    // The line's height in the lane; its label is centred on it.
    Q_PROPERTY(double currentTimeY READ currentTimeY NOTIFY currentTimeChanged)
    Q_PROPERTY(QString currentTimeText READ currentTimeText NOTIFY currentTimeChanged)
    // The heights the view draws an hour label and the current-time capsule
    // at, and from them each label's top: a label the capsule would cover
    // steps down below it.
    Q_PROPERTY(double hourLabelHeight READ hourLabelHeight WRITE setHourLabelHeight NOTIFY hourLabelTopsChanged)
    Q_PROPERTY(double currentTimeCapsuleHeight READ currentTimeCapsuleHeight WRITE setCurrentTimeCapsuleHeight
                   NOTIFY hourLabelTopsChanged)
    Q_PROPERTY(QList<double> hourLabelTops READ hourLabelTops NOTIFY hourLabelTopsChanged)
    // The quarter hour the keyboard has chosen in the lane, for creating an
    // event without the mouse: its height and its start.
    Q_PROPERTY(double keyboardSlotY READ keyboardSlotY NOTIFY keyboardSlotChanged)
    Q_PROPERTY(QString keyboardSlotText READ keyboardSlotText NOTIFY keyboardSlotChanged)

public:
    enum Role {
        MeetRole = Qt::UserRole + 1,
        MetIdRole,
        ColumnRole,
        CardXRole,
        CardYRole,
        CardWidthRole,
        CardHeightRole,
        TitleRole,
        CompactStartTextRole,
        TimeRangeTextRole,
        IsFifteenMinutesRole,
        ShowsAlarmIconRole,
    };
    Q_ENUM(Role)

    // One card: its placement and what it shows.
    struct Row
    {
        LayoutedMeet placed;
        // The frame in a lane of width 0; x and width scale with the lane.
        double y = 0;
        double height = 0;
        QString compactStartText;
        QString timeRangeText;
        bool showsAlarmIcon = false;

        [[nodiscard]] const QUuid &id() const { return placed.id(); }
        friend bool operator==(const Row &, const Row &) = default;
    };

    explicit DailyScheduleTimelineModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QList<meetings::MeetEntity> &meets() const { return m_meets; }
    void setMeets(const QList<meetings::MeetEntity> &meets);
    [[nodiscard]] QVariant meetsVariant() const;
    // Anything but a list of meetings is ignored.
    void setMeetsVariant(const QVariant &meets);

    [[nodiscard]] int startHour() const { return m_geometry.startHour; }
    void setStartHour(int hour);
    [[nodiscard]] int endHour() const { return m_geometry.endHour; }
    void setEndHour(int hour);
    [[nodiscard]] QDateTime selectedDate() const { return m_selectedDate; }
    void setSelectedDate(const QDateTime &date);
    [[nodiscard]] double laneWidth() const { return m_laneWidth; }
    void setLaneWidth(double width);
    // The calendar the day's hours are read in: the user's time zone.
    void setTimeZone(const QTimeZone &zone);

    [[nodiscard]] const DailyScheduleGeometry &geometry() const { return m_geometry; }
    [[nodiscard]] QStringList hourLabels() const { return m_hourLabels; }
    [[nodiscard]] double gridHeight() const { return m_geometry.gridHeight(); }
    [[nodiscard]] static double hourHeight() { return DailyScheduleGeometry::slotHeight * 2; }
    [[nodiscard]] static double hourLabelWidth() { return DailyScheduleGeometry::hourLabelWidth; }
    [[nodiscard]] static double labelSpacing() { return DailyScheduleGeometry::labelSpacing; }
    [[nodiscard]] bool isToday() const { return m_isToday; }
    [[nodiscard]] bool showsCurrentTime() const { return m_currentTimeY.has_value(); }
    [[nodiscard]] double currentTimeY() const { return m_currentTimeY.value_or(0); }
    [[nodiscard]] QString currentTimeText() const { return m_currentTimeText; }
    [[nodiscard]] double hourLabelHeight() const { return m_hourLabelHeight; }
    void setHourLabelHeight(double height);
    [[nodiscard]] double currentTimeCapsuleHeight() const { return m_currentTimeCapsuleHeight; }
    void setCurrentTimeCapsuleHeight(double height);
    [[nodiscard]] QList<double> hourLabelTops() const;
    // The minute timer runs only while the day shown is today.
    [[nodiscard]] bool isMinuteTimerActive() const { return m_isToday && m_clockTimer.isActive(); }

    [[nodiscard]] const QList<Row> &rows() const { return m_rows; }
    // The card's frame in the current lane.
    [[nodiscard]] QRectF cardFrame(int row) const;

    // The start a tap at height `y` of the lane asks for.
    Q_INVOKABLE [[nodiscard]] QDateTime startDateForY(double y) const;
    // A tap on an empty place of the lane: asks to create there.
    Q_INVOKABLE void requestCreate(double y);

    [[nodiscard]] double keyboardSlotY() const;
    [[nodiscard]] QString keyboardSlotText() const;
    // Up and Down in the lane: one quarter hour, within the grid.
    Q_INVOKABLE void moveKeyboardSlot(int quarters);
    // Enter in the lane: asks to create at the chosen quarter hour.
    Q_INVOKABLE void requestCreateAtKeyboardSlot();

    // Makes a pending rebuild now (tests and benchmarks).
    void rebuildNow();
    // Moves the current-time line to AppClock's now (the timer's action).
    void updateCurrentTime();
    // Judges the cards' alarm icons again (the eligibility's action).
    void updateAlarmIcons();
    // For benchmarks and tests: the alarm rules, without reading them.
    [[nodiscard]] MeetAlarmEligibility &eligibility() { return m_eligibility; }

Q_SIGNALS:
    void meetsChanged();
    void hoursChanged();
    void selectedDateChanged();
    void laneWidthChanged();
    void gridChanged();
    void currentTimeChanged();
    void hourLabelTopsChanged();
    void keyboardSlotChanged();
    void rebuilt();
    void createRequested(const QDateTime &start);

private:
    void scheduleRebuild();
    void rebuild();
    [[nodiscard]] QList<Row> buildRows() const;
    void armClockTimer();

    QList<meetings::MeetEntity> m_meets;
    QDateTime m_selectedDate;
    DailyScheduleGeometry m_geometry;
    double m_laneWidth = 0;
    QList<Row> m_rows;
    QStringList m_hourLabels;
    bool m_isToday = false;
    std::optional<double> m_currentTimeY;
    QString m_currentTimeText;
    double m_hourLabelHeight = 0;
    double m_currentTimeCapsuleHeight = 0;
    int m_keyboardSlotMinutes = 0;
    QTimer m_rebuildTimer;
    QTimer m_clockTimer;
    DayChangeWatcher m_dayWatcher;
    MeetAlarmEligibility m_eligibility;
};

} // namespace tollis::app
