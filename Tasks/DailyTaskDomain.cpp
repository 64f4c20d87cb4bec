/*
 * Accepts a daily task only when something is left of its title after trimming whitespace;
 * otherwise it returns a domain failure.
 */
#include "DailyTaskDomain.h"

#include "BlankText.h"

namespace tollis::tasks {

ResultEntity DailyTaskDomain::validate(const DailyTaskEntity &dailyTask)
{
    if (isBlankText(dailyTask.dtaTitle))
        return ResultEntity::domainFailure(QStringLiteral("The daily task title cannot be empty"));
    return ResultEntity::success();
}

} // namespace tollis::tasks
