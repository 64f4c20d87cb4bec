/*
 * Gives QML bounds-checked access to single tasks as TaskItem values.
 */
#include "TaskArray.h"

namespace tollis::app {

TaskItem TaskArray::at(int index) const
{
    if (index < 0 || index >= m_tasks.size())
        return {};
    return TaskItem(m_tasks.at(index));
}

} // namespace tollis::app
