#pragma once

#include "EisenhowerTagEnum.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace tollis::tasks {

// One task in a list. `prjId` is the caller's and is never compared with the
// list's own project.
struct TaskEntity
{
    QUuid tasId = QUuid::createUuid();
    QUuid prjId{};
    QUuid talId{};
    QString tasTitle{};
    bool tasIsDone = false;
    std::optional<QDateTime> tasDueDate{};
    std::optional<EisenhowerTagEnum> tasEisenhowerTag{};
};

} // namespace tollis::tasks
