/*
 * Exposes meetings to QML, one row per meeting, with roles for identity, name, colours, and
 * formatted time and duration texts. setMeetings replaces the rows and the Style together. data()
 * derives every role on demand from the stored meeting and style, so a style change alone needs
 * only dataChanged, not a reset.
 */
#include "ScheduleWidgetMeetingListModel.h"

#include "ScheduleWidgetColor.h"
#include "ScheduleWidgetFormat.h"
#include "WidgetLog.h"

#include <HexColor.h>
#include <ReadableColor.h>

namespace tollis::widget {

using meetings::ReadableColor;
using meetings::RgbColor;

ScheduleWidgetMeetingListModel::ScheduleWidgetMeetingListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ScheduleWidgetMeetingListModel::setMeetings(const QList<meetings::MeetEntity> &meetings, const Style &style)
{
    // Same meetings with a new style: the rows stay, and views only read the roles again.
    if (meetings == m_meetings) {
        if (style == m_style)
            return;
        m_style = style;
        // On an empty list, index(count() - 1) would be invalid, so nothing is emitted.
        if (!m_meetings.isEmpty())
            Q_EMIT dataChanged(index(0), index(count() - 1));
        return;
    }
    const int before = count();
    beginResetModel();
    m_meetings = meetings;
    m_style = style;
    endResetModel();
    // countChanged fires only when the row count differs. For example, replacing 3 meetings with 3
    // others resets the model without it.
    if (count() != before)
        Q_EMIT countChanged();
}

int ScheduleWidgetMeetingListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: the children of any valid index have no rows.
    return parent.isValid() ? 0 : count();
}

QVariant ScheduleWidgetMeetingListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const meetings::MeetEntity &meeting = m_meetings.at(index.row());
    switch (role) {
    case MeetingIdRole:
        return meeting.id().toString(QUuid::WithoutBraces);
    case NameRole:
        return meeting.metName;
    case ColorRole:
        return colorOf(meeting);
    case TintColorRole: {
        QColor tint = colorOf(meeting);
        tint.setAlphaF(float(tintOpacity));
        return tint;
    }
    case TextColorRole: {
        const QColor colour = colorOf(meeting);
        // The text colour is picked against the tint as it looks blended over the background at
        // tintOpacity, not against the raw meeting colour.
        const RgbColor ground = ReadableColor::over(rgbOf(colour), tintOpacity, rgbOf(m_style.background));
        return readableText(colour, QColor::fromRgb(ground.red, ground.green, ground.blue), m_style.text);
    }
    case TimeTextRole:
        return m_style.shortTime ? ScheduleWidgetFormat::timeOnlyText(meeting.metDate, m_style.zone)
                                 : ScheduleWidgetFormat::timeText(meeting.metDate, m_style.zone);
    case DurationTextRole:
        return ScheduleWidgetFormat::durationText(meeting.metDuration);
    default:
        qCWarning(lcWidget) << "unknown meeting list role" << role;
        return {};
    }
}

QColor ScheduleWidgetMeetingListModel::colorOf(const meetings::MeetEntity &meeting) const
{
    const auto rgb = meetings::HexColor::parse(meeting.metColor.hexValue);
    // A colour that does not parse as hex uses the style's fallback colour.
    return rgb ? QColor::fromRgb(rgb->red, rgb->green, rgb->blue) : m_style.fallbackColor;
}

QHash<int, QByteArray> ScheduleWidgetMeetingListModel::roleNames() const
{
    return {
        {MeetingIdRole, "meetingId"},
        {NameRole, "name"},
        {ColorRole, "rowColor"},
        {TimeTextRole, "timeText"},
        {DurationTextRole, "durationText"},
        {TintColorRole, "tintColor"},
        {TextColorRole, "textColor"},
    };
}

} // namespace tollis::widget
