#pragma once

#include "MeetEntity.h"
#include "MeetResult.h"

#include <QList>

namespace tollis::meetings {

// The one interface of every meeting source. Operations are synchronous and
// may block (disk, network): callers run them on a worker thread. Each fails
// with the implementation's own error, which callers pass on unchanged.
class MeetRepository
{
public:
    virtual ~MeetRepository() = default;

    // Every meeting the source sees, in the source's own order.
    [[nodiscard]] virtual MeetResult<QList<MeetEntity>> fetchAllMeets() = 0;
    // Stores a new meeting; gives it back as the source now holds it (its
    // id, original identifier, calendar and colour come from the source).
    [[nodiscard]] virtual MeetResult<MeetEntity> create(const MeetEntity &meet) = 0;
    // Finds the stored record by metOriginalIdentifier, writes the meeting's
    // editable values into it and gives it back as stored.
    [[nodiscard]] virtual MeetResult<MeetEntity> update(const MeetEntity &meet) = 0;
    // Finds the record the same way and removes it ("delete" is taken).
    [[nodiscard]] virtual MeetResult<void> delete_(const MeetEntity &meet) = 0;
};

} // namespace tollis::meetings
