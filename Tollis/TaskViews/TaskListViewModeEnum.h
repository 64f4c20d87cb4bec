#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

namespace tollis::app::tasklistviewmode {
Q_NAMESPACE
QML_NAMED_ELEMENT(TaskListViewMode)

// How the detail pane draws one task list: as plain rows or as the
// Eisenhower matrix. QML wants upper-case case names.
enum class TaskListViewModeEnum {
    Tasks,
    Detail,
};
Q_ENUM_NS(TaskListViewModeEnum)

} // namespace tollis::app::tasklistviewmode

namespace tollis::app {

using tasklistviewmode::TaskListViewModeEnum;

// The raw values ("tasks", "detail"), which are also the modes' identities,
// and the title keys of the picker.
class TaskListViewMode
{
public:
    TaskListViewMode() = delete;

    static constexpr std::array<TaskListViewModeEnum, 2> allCases{TaskListViewModeEnum::Tasks,
                                                                  TaskListViewModeEnum::Detail};

    [[nodiscard]] static QString rawValue(TaskListViewModeEnum mode);
    [[nodiscard]] static QString id(TaskListViewModeEnum mode) { return rawValue(mode); }
    [[nodiscard]] static QString titleKey(TaskListViewModeEnum mode);
    // Exactly one of the raw values, compared whole and case-sensitively.
    [[nodiscard]] static std::optional<TaskListViewModeEnum> fromRawValue(const QString &rawValue);
};

} // namespace tollis::app
