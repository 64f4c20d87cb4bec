/*
 * Derives a meeting view's colours from the meeting's hex colour, whether its detail is open, and
 * the surface under it. It also hands the meeting on for edit or delete. setMeet, setShowingDetail
 * and setSurfaceColor each emit lookChanged, after which the view reads textColor and
 * backgroundColor again.
 */
#include "MeetDetailPopoverController.h"

#include "Color.h"
#include "PopoverPlacementUtil.h"

namespace tollis::app {

using meetings::MeetEntity;

MeetDetailPopoverController::MeetDetailPopoverController(QObject *parent)
    : QObject(parent)
    , m_color(Color::fromHex(m_meet.metColor.hexValue))
{
}

void MeetDetailPopoverController::setMeet(const MeetEntity &meet)
{
    // An equal meeting changes nothing, but the first meeting always passes, even one equal to the
    // default.
    if (m_hasMeet && meet == m_meet)
        return;
    const bool otherMeeting = !m_hasMeet || meet.metId != m_meet.metId;
    m_meet = meet;
    m_hasMeet = true;
    m_color = Color::fromHex(meet.metColor.hexValue);
    Q_EMIT meetChanged();
    Q_EMIT lookChanged();
    // Subclasses hear only of a change of id, not of edits to the same meeting.
    if (otherMeeting)
        meetIdentityChanged();
}

void MeetDetailPopoverController::setMeetVariant(const QVariant &meet)
{
    if (meet.metaType() == QMetaType::fromType<MeetEntity>())
        setMeet(meet.value<MeetEntity>());
}

void MeetDetailPopoverController::setShowingDetail(bool showing)
{
    if (showing == m_isShowingDetail)
        return;
    m_isShowingDetail = showing;
    Q_EMIT isShowingDetailChanged();
    Q_EMIT lookChanged();
}

QColor MeetDetailPopoverController::surfaceColor() const
{
    return m_surfaceColor.isValid() ? m_surfaceColor : Color::windowBackground();
}

void MeetDetailPopoverController::setSurfaceColor(const QColor &color)
{
    if (color == m_surfaceColor)
        return;
    m_surfaceColor = color;
    Q_EMIT lookChanged();
}

QColor MeetDetailPopoverController::textColor() const
{
    if (m_isShowingDetail) {
        // White where it reads on the full colour; on a light colour a deep
        // shade of the colour itself.
        const QColor white(Qt::white);
        if (Color::contrastRatio(white, m_color) >= Color::readableContrast)
            return white;
        // Here the full colour is both the hue the text is drawn from and the background it must
        // read on.
        return Color::readableText(m_color, m_color, surfaceColor());
    }
    // Closed, the text is judged against the tint, which lies over the surface colour.
    return Color::readableText(m_color, backgroundColor(), surfaceColor());
}

QColor MeetDetailPopoverController::backgroundColor() const
{
    if (m_isShowingDetail)
        return m_color;
    QColor tint = m_color;
    tint.setAlphaF(0.15f);
    return tint;
}

void MeetDetailPopoverController::requestEdit()
{
    // A copy: a listener may replace this view's meeting.
    const QVariant meet = meetVariant();
    setShowingDetail(false);
    Q_EMIT editRequested(meet);
}

void MeetDetailPopoverController::requestDelete()
{
    const QVariant meet = meetVariant();
    setShowingDetail(false);
    Q_EMIT deleteRequested(meet);
}

QPointF MeetDetailPopoverController::popoverPosition(const QRectF &anchor, const QSizeF &popup,
                                                     const QSizeF &window) const
{
    return PopoverPlacementUtil::position(anchor, popup, window);
}

} // namespace tollis::app
