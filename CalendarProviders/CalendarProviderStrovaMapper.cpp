/*
 * Converts between the account entity and its stored row, turning the kind into its raw value and
 * back.
 */
#include "CalendarProviderStrovaMapper.h"

namespace tollis::calendarproviders {

CalendarProviderStrovaModel CalendarProviderStrovaMapper::toStrovaModel(const CalendarProviderEntity &entity)
{
    // The fields map one to one in declaration order, so this aggregate initialisation depends on
    // both structs keeping that order.
    return CalendarProviderStrovaModel{entity.capId,          entity.capProvider.rawValue(), entity.capDisplayName,
                                       entity.capDescription, entity.capEmail,               entity.capIsEnabled,
                                       entity.capRegisteredAt};
}

std::optional<CalendarProviderEntity> CalendarProviderStrovaMapper::toEntity(const CalendarProviderStrovaModel &model)
{
    const std::optional<AccountProviderEnum> kind = AccountProviderEnum::fromRawValue(model.capProvider);
    // An unknown stored kind drops the whole row instead of guessing a kind.
    if (!kind)
        return std::nullopt;
    return CalendarProviderEntity{model.capId,    *kind,              model.capDisplayName, model.capDescription,
                                  model.capEmail, model.capIsEnabled, model.capRegisteredAt};
}

} // namespace tollis::calendarproviders
