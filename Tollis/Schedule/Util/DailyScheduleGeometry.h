#pragma once

#include "LayoutedMeet.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QTimeZone>

#include <optional>

namespace tollis::app {

// The geometry of the day timeline, in logical pixels measured down from the
// line of the first visible hour: where a meeting's card goes, where the
// current-time line is, and which start a tap on the lane asks for. Hours
// and minutes are read in `timeZone`, the user's calendar; seconds and the
// day of an instant are ignored when it is placed.
struct DailyScheduleGeometry
{
    static constexpr double slotHeight = 34;       // 30 minutes; an hour is 68
    static constexpr double hourLabelWidth = 48;
    static constexpr double labelSpacing = 8;      // between the labels and the lane
    static constexpr double columnSpacing = 4;     // at the right of every card
    static constexpr double cardVerticalInset = 0.75;
    static constexpr double minimumCardHeight = 2;
    static constexpr int snapMinutes = 15;
    static constexpr int maximumHourCount = 24;

    // As stored: never clamped. The grid shows at least one hour.
    int startHour = 5;
    int endHour = 21;
    QTimeZone timeZone = QTimeZone::systemTimeZone();

    // startHour up to, not including, max(startHour + 1, endHour); never
    // more than a day's 24 hours, whatever was stored.
    [[nodiscard]] QList<int> hours() const;
    [[nodiscard]] double gridHeight() const;

    [[nodiscard]] int minutesFromGridStart(const QDateTime &instant) const;
    // Top of a meeting's slot, before the inset.
    [[nodiscard]] double offset(const meetings::MeetEntity &meet) const;
    // The exact duration as a height; may be zero or negative.
    [[nodiscard]] static double cardHeight(const meetings::MeetEntity &meet);
    // The card's frame in a lane `laneWidth` wide: its column's width less
    // the spacing, its slot less the insets, never under 2 high.
    [[nodiscard]] QRectF cardFrame(const LayoutedMeet &placed, double laneWidth) const;

    // Where the current-time line goes at `instant`; nothing outside the
    // stored hours [startHour, endHour).
    [[nodiscard]] std::optional<double> currentTimeOffset(const QDateTime &instant) const;

    // The top of hour label `index`, `labelHeight` high: at its hour's
    // line, or, where the current-time capsule (`capsuleHeight` high,
    // centred on `currentTimeY`) would cover it, just below the capsule.
    [[nodiscard]] static double hourLabelTop(int index, double labelHeight, std::optional<double> currentTimeY,
                                             double capsuleHeight);

    // The start a tap at height `y` asks for: the selected day at the
    // nearest quarter hour (halves up), never before the grid's start and
    // never after its last quarter hour, so the new event starts where the
    // grid shows something. The selected day itself when that time does
    // not exist in the calendar.
    [[nodiscard]] QDateTime startDate(double y, const QDateTime &selectedDate) const;
    // The height of a start `minutes` after the grid's start, for the
    // keyboard's chosen quarter hour.
    [[nodiscard]] static double offset(int minutes);
    // The snapped minutes after the grid's start of a tap at `y`.
    [[nodiscard]] int snappedMinutes(double y) const;
    [[nodiscard]] int lastSnappedMinutes() const;
};

} // namespace tollis::app
