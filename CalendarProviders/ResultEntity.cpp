/*
 * Builds ResultEntity values: success sets result to true and stores the payload, while each
 * failure factory leaves result false and fills only the message slot of its own layer.
 * failureText later reads those slots back in a fixed order.
 */
#include "ResultEntity.h"

namespace tollis::calendarproviders {

QString ResultEntity::failureText() const
{
    // controllerMessage has no factory here, so it is reached only when a caller sets it directly.
    for (const auto *slot : {&domainMessage, &databaseMessage, &infrastructureMessage, &applicationMessage, &controllerMessage}) {
        if (slot->has_value())
            return **slot;
    }
    return message;
}

ResultEntity ResultEntity::success(std::any payload)
{
    ResultEntity r;
    r.result = true;
    r.data = std::move(payload);
    return r;
}

ResultEntity ResultEntity::domainFailure(const QString &text)
{
    ResultEntity r;
    r.domainMessage = text;
    return r;
}

ResultEntity ResultEntity::databaseFailure(const QString &text)
{
    ResultEntity r;
    r.databaseMessage = text;
    return r;
}

ResultEntity ResultEntity::infrastructureFailure(const QString &text)
{
    ResultEntity r;
    r.infrastructureMessage = text;
    return r;
}

ResultEntity ResultEntity::applicationFailure(const QString &text)
{
    ResultEntity r;
    r.applicationMessage = text;
    return r;
}

} // namespace tollis::calendarproviders
