#pragma once

#include "AlarmMessageDomain.h"
#include "AlarmMessageTemplateRepository.h"

#include <memory>

namespace tollis::meetings {

// The use cases of the spoken-alarm template.
class AlarmMessageApplication
{
public:
    explicit AlarmMessageApplication(std::shared_ptr<AlarmMessageTemplateRepository> repository);

    // The stored template; the empty text when none is stored or it cannot
    // be read.
    [[nodiscard]] QString getTemplate() const;
    // Trims Unicode white space and line breaks from both ends, validates
    // (AlarmMessageDomainError) and stores; a blank text stores the empty
    // template. A store failure is passed on.
    [[nodiscard]] MeetResult<void> saveTemplate(const QString &text) const;
    // The rendered template, or `fallback` when the template is empty.
    [[nodiscard]] QString renderedText(const QString &meetName, const QString &fallback) const;

private:
    std::shared_ptr<AlarmMessageTemplateRepository> m_repository;
};

} // namespace tollis::meetings
