#pragma once

#include "MeetRepository.h"

#include <QList>

#include <memory>

namespace tollis::meetings {

enum class CompositeMeetRepositoryError { noRepositoryAvailable };

// Joins an ordered list of repositories into one. Reads ask every member in
// turn and concatenate what the successful ones give (a failing member only
// contributes nothing); writes go to the first member alone.
class CompositeMeetRepositoryImpl final : public MeetRepository
{
public:
    explicit CompositeMeetRepositoryImpl(QList<std::shared_ptr<MeetRepository>> repositories);

    // Never fails.
    [[nodiscard]] MeetResult<QList<MeetEntity>> fetchAllMeets() override;
    // noRepositoryAvailable without members, else the first member's result.
    [[nodiscard]] MeetResult<MeetEntity> create(const MeetEntity &meet) override;
    [[nodiscard]] MeetResult<MeetEntity> update(const MeetEntity &meet) override;
    [[nodiscard]] MeetResult<void> delete_(const MeetEntity &meet) override;

private:
    const QList<std::shared_ptr<MeetRepository>> m_repositories;
};

} // namespace tollis::meetings
