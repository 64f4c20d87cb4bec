/*
 * Declares the static conversions between account entities and stored rows; the class cannot be
 * constructed.
 */
#pragma once

#include "CalendarProviderEntity.h"
#include "CalendarProviderStrovaModel.h"

#include <optional>

namespace tollis::calendarproviders {

class CalendarProviderStrovaMapper
{
public:
    CalendarProviderStrovaMapper() = delete;

    // Always gives a model, with the kind stored as its rawValue().
    [[nodiscard]] static CalendarProviderStrovaModel toStrovaModel(const CalendarProviderEntity &entity);
    // Nothing when the stored kind names no AccountProviderEnum.
    [[nodiscard]] static std::optional<CalendarProviderEntity> toEntity(const CalendarProviderStrovaModel &model);
};

} // namespace tollis::calendarproviders
