/*
 * Converts logbook entries to the backend's JSON bodies and back: requests are built from an
 * entity and written by to_json, and responses are read key by key by from_json and turned into an
 * entity by toEntity.
 */
#include "RemoteBitacoraRecords.h"

#include "UUIDText.h"

#include "JsonCoding.h"

namespace tollis::tasks {

CreateBitacoraEntryRequestDTO::CreateBitacoraEntryRequestDTO(const BitacoraEntryEntity &entry)
    : prjId(UUIDText::lowercaseUUIDString(entry.prjId))
    , bteDate(entry.bteDate)
    , bteContent(entry.bteContent)
{
}

void to_json(nlohmann::json &j, const CreateBitacoraEntryRequestDTO &record)
{
    j = nlohmann::json{{"prjId", record.prjId}, {"bteDate", record.bteDate}, {"bteContent", record.bteContent}};
}

UpdateBitacoraEntryRequestDTO::UpdateBitacoraEntryRequestDTO(const BitacoraEntryEntity &entry)
    : bteContent(entry.bteContent)
{
}

void to_json(nlohmann::json &j, const UpdateBitacoraEntryRequestDTO &record)
{
    j = nlohmann::json{{"bteContent", record.bteContent}};
}

void from_json(const nlohmann::json &j, BitacoraEntryResponseDTO &record)
{
    // json::at throws when a key is missing, so a response lacking any of the five keys is not
    // decoded.
    record.bteId = j.at("bteId").get<QString>();
    record.bteUserId = j.at("bteUserId").get<QString>();
    record.prjId = j.at("prjId").get<QString>();
    record.bteDate = j.at("bteDate").get<QDateTime>();
    record.bteContent = j.at("bteContent").get<QString>();
}

std::optional<BitacoraEntryEntity> BitacoraEntryResponseDTO::toEntity() const
{
    const auto id = UUIDText::parse(bteId);
    const auto userId = UUIDText::parse(bteUserId);
    const auto projectId = UUIDText::parse(prjId);
    // Any identifier that does not parse rejects the whole entry.
    if (!id || !userId || !projectId)
        return std::nullopt;
    return BitacoraEntryEntity{*id, *userId, *projectId, bteDate, bteContent};
}

} // namespace tollis::tasks
