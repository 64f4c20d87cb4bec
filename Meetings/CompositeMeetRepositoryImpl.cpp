/*
 * Combines several repositories into one. fetchAllMeets concatenates the meetings of each non-null
 * member in list order, skipping null and failing members, while create, update and delete_ go to
 * the first member only.
 */
#include "CompositeMeetRepositoryImpl.h"

namespace tollis::meetings {

CompositeMeetRepositoryImpl::CompositeMeetRepositoryImpl(QList<std::shared_ptr<MeetRepository>> repositories)
    : m_repositories(std::move(repositories))
{
}

MeetResult<QList<MeetEntity>> CompositeMeetRepositoryImpl::fetchAllMeets()
{
    QList<MeetEntity> all;
    for (const auto &repository : m_repositories) {
        if (!repository)
            continue;
        auto result = repository->fetchAllMeets();
        // A failing member's error is dropped; its meetings are simply absent from the result.
        if (result.ok())
            all.append(std::move(result).value());
    }
    return all;
}

MeetResult<MeetEntity> CompositeMeetRepositoryImpl::create(const MeetEntity &meet)
{
    // A null first member counts as no repository at all; later members are never tried for
    // writes.
    if (m_repositories.isEmpty() || !m_repositories.first())
        return MeetError(CompositeMeetRepositoryError::noRepositoryAvailable);
    return m_repositories.first()->create(meet);
}

MeetResult<MeetEntity> CompositeMeetRepositoryImpl::update(const MeetEntity &meet)
{
    if (m_repositories.isEmpty() || !m_repositories.first())
        return MeetError(CompositeMeetRepositoryError::noRepositoryAvailable);
    return m_repositories.first()->update(meet);
}

MeetResult<void> CompositeMeetRepositoryImpl::delete_(const MeetEntity &meet)
{
    if (m_repositories.isEmpty() || !m_repositories.first())
        return MeetError(CompositeMeetRepositoryError::noRepositoryAvailable);
    return m_repositories.first()->delete_(meet);
}

} // namespace tollis::meetings
