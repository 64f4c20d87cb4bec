/*
 * Holds the sidebar's fixed 260 minimum and a maximum that never drops below that minimum.
 */
#include "ProjectsLayout.h"

#include <algorithm>

namespace tollis::app {

namespace {
constexpr qreal sidebarMinimum = 260;
}

ProjectsLayout::ProjectsLayout(QObject *parent)
    : QObject(parent)
{
}

qreal ProjectsLayout::sidebarMinimumWidth(qreal) const
{
    return sidebarMinimum;
}

qreal ProjectsLayout::sidebarMaximumWidth(qreal splitWidth) const
{
    // For example, a split of 1000 gives max(260, 350) = 350, and a split of 600 gives max(260,
    // 210) = 260.
    return std::max(sidebarMinimum, 0.35 * splitWidth);
}

} // namespace tollis::app
