#pragma once

#include <QString>

#include <optional>

namespace tollis::meetings {

enum class AlarmMessageDomainError { missingEventPlaceholder };

// The rules of the alarm message template.
class AlarmMessageDomain
{
public:
    AlarmMessageDomain() = delete;

    static constexpr const char *eventPlaceholder = "{event}";

    // The empty text passes; any other must contain "{event}" exactly.
    [[nodiscard]] static std::optional<AlarmMessageDomainError> validate(const QString &text);
    // Every "{event}" replaced by the name, left to right; an inserted name
    // is not scanned again.
    [[nodiscard]] static QString render(const QString &templateText, const QString &meetName);
};

} // namespace tollis::meetings
