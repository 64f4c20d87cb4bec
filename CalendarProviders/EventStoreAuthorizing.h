#pragma once

#include <QString>

#include <optional>

namespace tollis::calendarproviders {

// The two calls of the system calendar that the access request needs.
class EventStoreAuthorizing
{
public:
    // Status codes: 0 not determined, 1 restricted, 2 denied, 3 full access,
    // 4 write only.
    struct Request
    {
        bool granted = false;
        std::optional<QString> error; // the request failed with this description
    };

    virtual ~EventStoreAuthorizing() = default;
    [[nodiscard]] virtual int authorizationStatus() = 0;
    virtual Request requestFullAccessToEvents() = 0;
};

} // namespace tollis::calendarproviders
