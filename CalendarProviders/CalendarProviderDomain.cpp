/*
 * Checks an account before it is stored: validate rejects a blank id or email, and canRegister
 * rejects a second account of a kind that allows only one.
 */
#include "CalendarProviderDomain.h"

namespace tollis::calendarproviders {

ResultEntity CalendarProviderDomain::validate(const CalendarProviderEntity &provider)
{
    // QString::trimmed() drops Unicode white space and line breaks at both ends.
    if (provider.capId.trimmed().isEmpty())
        return ResultEntity::domainFailure(QStringLiteral("The provider id cannot be empty"));
    if (provider.capEmail.trimmed().isEmpty())
        return ResultEntity::domainFailure(QStringLiteral("The provider email cannot be empty"));
    return ResultEntity::success();
}

ResultEntity CalendarProviderDomain::canRegister(const CalendarProviderEntity &provider,
                                                 const CalendarProviderEntityList &among)
{
    // Kinds that allow several accounts skip the scan. eventKit does not allow several, so any
    // stored eventKit account refuses another one, even one with the same id.
    if (provider.capProvider.allowsMultipleAccounts())
        return ResultEntity::success();
    for (const CalendarProviderEntity &existing : among) {
        if (existing.capProvider == provider.capProvider) {
            // For eventKit the message reads "A provider of type eventKit is already registered".
            return ResultEntity::domainFailure(QStringLiteral("A provider of type ") + provider.capProvider.rawValue()
                                               + QStringLiteral(" is already registered"));
        }
    }
    return ResultEntity::success();
}

} // namespace tollis::calendarproviders
