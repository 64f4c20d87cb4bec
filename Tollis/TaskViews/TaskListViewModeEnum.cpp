/*
 * Maps each view mode to its stored raw value and to the picker's title key, and maps a raw value
 * back by scanning allCases.
 */
#include "TaskListViewModeEnum.h"

namespace tollis::app {

QString TaskListViewMode::rawValue(TaskListViewModeEnum mode)
{
    switch (mode) {
    case TaskListViewModeEnum::Tasks:
        return QStringLiteral("tasks");
    case TaskListViewModeEnum::Detail:
        return QStringLiteral("detail");
    }
    // Reached only for a value outside the enum, such as a cast integer, and gives an empty
    // string.
    return {};
}

QString TaskListViewMode::titleKey(TaskListViewModeEnum mode)
{
    switch (mode) {
    case TaskListViewModeEnum::Tasks:
        return QStringLiteral("task-list-view-mode-tasks");
    case TaskListViewModeEnum::Detail:
        return QStringLiteral("task-list-view-mode-detail");
    }
    return {};
}

std::optional<TaskListViewModeEnum> TaskListViewMode::fromRawValue(const QString &rawValue)
{
    // A mode missing from allCases can never be parsed back, even though rawValue knows it.
    for (const TaskListViewModeEnum mode : allCases) {
        if (TaskListViewMode::rawValue(mode) == rawValue)
            return mode;
    }
    return std::nullopt;
}

} // namespace tollis::app
