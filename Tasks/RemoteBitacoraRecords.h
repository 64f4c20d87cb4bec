#pragma once

#include "BitacoraEntryEntity.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace tollis::tasks {

// Body of a logbook create: neither identifier nor owner.
struct CreateBitacoraEntryRequestDTO
{
    explicit CreateBitacoraEntryRequestDTO(const BitacoraEntryEntity &entry);
    QString prjId;
    QDateTime bteDate;
    QString bteContent;
};
void to_json(nlohmann::json &j, const CreateBitacoraEntryRequestDTO &record);

// Body of a logbook update: the content alone.
struct UpdateBitacoraEntryRequestDTO
{
    explicit UpdateBitacoraEntryRequestDTO(const BitacoraEntryEntity &entry);
    QString bteContent;
};
void to_json(nlohmann::json &j, const UpdateBitacoraEntryRequestDTO &record);

// A logbook entry as the backend sends it; every key required.
struct BitacoraEntryResponseDTO
{
    QString bteId;
    QString bteUserId;
    QString prjId;
    QDateTime bteDate;
    QString bteContent;

    [[nodiscard]] std::optional<BitacoraEntryEntity> toEntity() const;
};
void from_json(const nlohmann::json &j, BitacoraEntryResponseDTO &record);

} // namespace tollis::tasks
