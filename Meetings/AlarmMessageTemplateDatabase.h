#pragma once

#include "AlarmMessageTemplateEntity.h"
#include "MeetResult.h"

#include "Defaults/Defaults.h"

namespace tollis::meetings {

// Why the stored template could not be read or written.
struct AlarmMessageTemplateStoreError
{
    enum class Kind { decodingFailed, encodingFailed, writeFailed };
    Kind kind = Kind::decodingFailed;
    QString description;
};

// The template in the standard defaults: the compact UTF-8 JSON
// {"amtText": "..."} stored as data (bytes) under userDefaultsKey.
class AlarmMessageTemplateDatabase
{
public:
    explicit AlarmMessageTemplateDatabase(platform::Defaults userDefaults = platform::Defaults());

    static constexpr const char *userDefaultsKey = "Meetings.AlarmMessageTemplateDatabase.template";

    // The empty template when nothing (or no data value) is stored; a
    // decodingFailed error when the data is not that JSON object.
    [[nodiscard]] MeetResult<AlarmMessageTemplateEntity> get() const;
    [[nodiscard]] MeetResult<void> save(const AlarmMessageTemplateEntity &entity) const;

private:
    platform::Defaults m_userDefaults;
};

} // namespace tollis::meetings
