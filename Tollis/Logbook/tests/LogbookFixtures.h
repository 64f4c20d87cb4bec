#pragma once

// What the logbook tests share: a user stored as the application stores it,
// the real local stores behind use cases whose logbook calls the test can
// hold and fail, and the backend variant on the in-memory task server.
#include "BitacoraController.h"
#include "TaskAccountWiring.h"

#include <BitacoraApplication.h>
#include <BitacoraDatabase.h>
#include <BitacoraRepository.h>
#include <LocalBitacoraRepositoryImpl.h>
#include <TasksApplicationFactory.h>
#include <UserDatabase.h>

#include <Gate.h>
#include <QtPrinting.h>

#include <gtest/gtest.h>

#include <atomic>

namespace tollis::app::test {

using tollis::test::Gate;

// A logbook repository over the real one whose calls can be held at a gate
// (after the use case's own checks, before the write) or made to fail.
class HoldingBitacoraRepository final : public tasks::BitacoraRepository
{
public:
    explicit HoldingBitacoraRepository(std::shared_ptr<tasks::BitacoraRepository> inner)
        : m_inner(std::move(inner))
    {
    }

    // Calls come from worker threads through const members.
    mutable Gate newGate, updateGate, deleteGate, getAllGate;
    mutable std::atomic<int> news = 0, updates = 0, deletes = 0, getAlls = 0;
    std::atomic<bool> failWrites = false;

    tasks::ResultEntity new_(const tasks::BitacoraEntryEntity &entry) const override
    {
        ++news;
        newGate.pass();
        return failWrites ? failure() : m_inner->new_(entry);
    }
    tasks::ResultEntity update(const tasks::BitacoraEntryEntity &entry) const override
    {
        ++updates;
        updateGate.pass();
        return failWrites ? failure() : m_inner->update(entry);
    }
    tasks::ResultEntity delete_(const QUuid &id) const override
    {
        ++deletes;
        deleteGate.pass();
        return failWrites ? failure() : m_inner->delete_(id);
    }
    tasks::ResultEntity getOne(const QUuid &id) const override { return m_inner->getOne(id); }
    tasks::ResultEntity getAll(const QUuid &userId, const std::optional<QUuid> &prjId) const override
    {
        ++getAlls;
        getAllGate.pass();
        return m_inner->getAll(userId, prjId);
    }

    static tasks::ResultEntity failure() { return tasks::ResultEntity::databaseFailure(QStringLiteral("disk full")); }

private:
    std::shared_ptr<tasks::BitacoraRepository> m_inner;
};

// Stores `user` as the application's current user.
inline void storeUser(const login::UserEntity &user)
{
    ASSERT_TRUE(login::UserDatabase().save(user).result);
}

// The local use cases, with the logbook repository wrapped for holding.
struct LocalLogbook
{
    std::shared_ptr<HoldingBitacoraRepository> repository;
    tasks::TasksApplicationFactory::Applications applications;

    LocalLogbook()
        : applications(make())
    {
    }

private:
    tasks::TasksApplicationFactory::Applications make()
    {
        const tasks::ResultEntity made = tasks::TasksApplicationFactory::make(false, std::nullopt);
        auto local = made.dataAs<tasks::TasksApplicationFactory::Applications>();
        if (!local)
            ADD_FAILURE() << qPrintable(made.failureText());
        const auto database = tasks::BitacoraDatabase::make().dataAs<tasks::BitacoraDatabase>();
        repository = std::make_shared<HoldingBitacoraRepository>(std::make_shared<tasks::LocalBitacoraRepositoryImpl>(*database));
        local->bitacora = tasks::BitacoraApplication(repository);
        return *local;
    }
};

} // namespace tollis::app::test
