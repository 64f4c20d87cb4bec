/*
 * Declares the storage interface for the alarm message template: reading it and saving it, each
 * reporting through a MeetResult.
 */
#pragma once

#include "AlarmMessageTemplateEntity.h"
#include "MeetResult.h"

namespace tollis::meetings {

class AlarmMessageTemplateRepository
{
public:
    virtual ~AlarmMessageTemplateRepository() = default;

    [[nodiscard]] virtual MeetResult<AlarmMessageTemplateEntity> get() const = 0;
    [[nodiscard]] virtual MeetResult<void> save(const AlarmMessageTemplateEntity &entity) const = 0;
};

} // namespace tollis::meetings
