/*
 * Copies logbook entries field by field between entity and stored model. Both brace lists follow
 * the structs' field order, so a new field needs both structs and both lists changed.
 */
#pragma once

#include "BitacoraEntryEntity.h"
#include "BitacoraEntryStrovaModel.h"

namespace tollis::tasks {

class BitacoraEntryStrovaMapper
{
public:
    BitacoraEntryStrovaMapper() = delete;

    [[nodiscard]] static BitacoraEntryStrovaModel toStrovaModel(const BitacoraEntryEntity &entry)
    {
        return {entry.bteId, entry.bteUserId, entry.prjId, entry.bteDate, entry.bteContent};
    }
    [[nodiscard]] static BitacoraEntryEntity toEntity(const BitacoraEntryStrovaModel &model)
    {
        return {model.bteId, model.bteUserId, model.prjId, model.bteDate, model.bteContent};
    }
};

} // namespace tollis::tasks
