/*
 * Succeeds only when the stored entry's bteUserId equals the given user id, and otherwise returns
 * a domain failure.
 */
#include "BitacoraDomain.h"

namespace tollis::tasks {

ResultEntity BitacoraDomain::validateOwnership(const BitacoraEntryEntity &storedEntry, const QUuid &userId)
{
    if (storedEntry.bteUserId != userId)
        return ResultEntity::domainFailure(QStringLiteral("This bitacora entry does not belong to the given user"));
    return ResultEntity::success();
}

} // namespace tollis::tasks
