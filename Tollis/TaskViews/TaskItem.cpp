/*
 * Gives task identifiers their canonical upper-case, brace-less text and maps a task's stored
 * Eisenhower tag to its display quadrant.
 */
#include "TaskItem.h"

namespace tollis::app {

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QString TaskItem::idText() const
{
    return uuidText(m_entity.tasId);
}

EisenhowerQuadrant TaskItem::quadrant() const
{
    return EisenhowerTagDisplay::quadrant(m_entity.tasEisenhowerTag);
}

} // namespace tollis::app
