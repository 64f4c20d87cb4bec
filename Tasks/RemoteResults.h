#pragma once

// How the remote repositories turn the API client's results into results
// of the task layer: failures in infrastructureMessage only, a record whose
// identifiers are not UUID text as the endpoint's invalid-id text, lists
// that leave such records out, deletes that read no body.

#include "TaskResult.h"

#include "APIError.h"
#include "APIResult.h"

#include <QList>

#include <vector>

namespace tollis::tasks::detail {

[[nodiscard]] inline ResultEntity describedFailure(const networking::APIError &error, const QString &notFoundMessage)
{
    return ResultEntity::infrastructureFailure(networking::APIErrorMessageEnum::describe(error, notFoundMessage));
}

template<typename Record>
[[nodiscard]] ResultEntity toResultEntity(const networking::APIResult<Record> &answer, const QString &notFoundMessage,
                                          const QString &invalidIDMessage)
{
    if (!answer.ok())
        return describedFailure(answer.error(), notFoundMessage);
    auto entity = answer.value().toEntity();
    if (!entity)
        return ResultEntity::infrastructureFailure(invalidIDMessage);
    return ResultEntity::success(std::move(*entity));
}

template<typename Record>
[[nodiscard]] ResultEntity listToResultEntity(const networking::APIResult<std::vector<Record>> &answer, const QString &notFoundMessage)
{
    if (!answer.ok())
        return describedFailure(answer.error(), notFoundMessage);
    using Entity = typename decltype(std::declval<Record>().toEntity())::value_type;
    QList<Entity> entities;
    for (const Record &record : answer.value()) {
        if (auto entity = record.toEntity())
            entities.append(std::move(*entity));
    }
    return ResultEntity::success(entities);
}

[[nodiscard]] inline ResultEntity deleteToResultEntity(const networking::APIResult<void> &answer, const QString &notFoundMessage)
{
    if (!answer.ok())
        return describedFailure(answer.error(), notFoundMessage);
    return ResultEntity::success();
}

} // namespace tollis::tasks::detail
