/*
 * Implements AlarmMessageTemplateRepository by forwarding get and save to an owned
 * AlarmMessageTemplateDatabase and returning its MeetResult unchanged.
 */
#pragma once

#include "AlarmMessageTemplateDatabase.h"
#include "AlarmMessageTemplateRepository.h"

namespace tollis::meetings {

// The template repository over the defaults store; passes its results on.
class LocalAlarmMessageTemplateRepositoryImpl final : public AlarmMessageTemplateRepository
{
public:
    // A default-constructed database is used when none is passed, and the argument is moved into
    // the member.
    explicit LocalAlarmMessageTemplateRepositoryImpl(AlarmMessageTemplateDatabase database = AlarmMessageTemplateDatabase())
        : m_database(std::move(database))
    {
    }

    [[nodiscard]] MeetResult<AlarmMessageTemplateEntity> get() const override { return m_database.get(); }
    [[nodiscard]] MeetResult<void> save(const AlarmMessageTemplateEntity &entity) const override
    {
        return m_database.save(entity);
    }

private:
    AlarmMessageTemplateDatabase m_database;
};

} // namespace tollis::meetings
