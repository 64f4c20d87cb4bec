#pragma once

#include <JsonCoding.h>

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

namespace tollis::login {

// The body of POST "/v0/support".
struct SupportRequestDTO
{
    QString supMessage;
};

// The answer of POST "/v0/support"; every member is required, although
// nothing reads it.
struct SupportResponseDTO
{
    QString supId;
    QString supUserId;
    QString supType;
    QDateTime supDate;
    QString supMessage;
};

inline void to_json(nlohmann::json &j, const SupportRequestDTO &record)
{
    j = nlohmann::json{{"supMessage", record.supMessage}};
}

inline void from_json(const nlohmann::json &j, SupportResponseDTO &record)
{
    j.at("supId").get_to(record.supId);
    j.at("supUserId").get_to(record.supUserId);
    j.at("supType").get_to(record.supType);
    j.at("supDate").get_to(record.supDate);
    j.at("supMessage").get_to(record.supMessage);
}

} // namespace tollis::login
