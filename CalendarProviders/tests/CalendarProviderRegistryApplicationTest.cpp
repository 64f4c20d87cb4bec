// The registry over the real account store and the real mirror file.
#include "CalendarProviderRegistryApplication.h"
#include "EnabledCalendarAccountsStore.h"
#include "LocalRegistryRepositoryImpl.h"

#include "Paths/AtomicFile.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tollis::calendarproviders;
using tollis::platform::AtomicFile;

namespace {

// Answers calendar access without touching anything.
class GrantingPermissions final : public CalendarPermissionRepository
{
public:
    // Access is always granted, so create never stops at the permission step.
    ResultEntity requestAccess(AccountProviderEnum) override { return ResultEntity::success(); }
};

// The real repository whose listing can be made to fail, as a store that
// went unreadable between a write and the re-read would.
class FlakyListing final : public CalendarProviderRegistryRepository
{
public:
    explicit FlakyListing(std::shared_ptr<CalendarProviderRegistryRepository> inner)
        : m_inner(std::move(inner))
    {
    }
    // Set by the test between calls; it affects only getAll and leaves every write on the real
    // store.
    bool failListing = false;
    ResultEntity create(const CalendarProviderEntity &p) override { return m_inner->create(p); }
    ResultEntity update(const CalendarProviderEntity &p) override { return m_inner->update(p); }
    ResultEntity remove(const QString &id) override { return m_inner->remove(id); }
    ResultEntity getOne(const QString &id) override { return m_inner->getOne(id); }
    ResultEntity getAll() override
    {
        // The text mirrors the opener's failure text, so tests can check that the registry passes
        // it on unchanged.
        return failListing ? ResultEntity::infrastructureFailure(QStringLiteral("Open failed (disk I/O error)"))
                           : m_inner->getAll();
    }

private:
    std::shared_ptr<CalendarProviderRegistryRepository> m_inner;
};

CalendarProviderEntity account(const QString &id, bool enabled = true)
{
    // Fields that pass validation; only the id and enabled state vary.
    return CalendarProviderEntity{id, AccountProviderEnum::eventKit, QStringLiteral("iOS calendar"),
                                  QStringLiteral("desc"), QStringLiteral("me@example.org"), enabled};
}

std::shared_ptr<CalendarProviderRegistryRepository> realRepository()
{
    const ResultEntity made = CalendarProviderDatabase::make();
    EXPECT_TRUE(made.result) << made.failureText().toStdString();
    // A failed make is reported, but the test keeps a repository over an empty configuration so it
    // can carry on.
    return std::make_shared<LocalRegistryRepositoryImpl>(
        made.dataAs<CalendarProviderDatabase>().value_or(CalendarProviderDatabase(StrovaConfiguration{})));
}

// The default argument is evaluated on each call, so every registry built without one gets a fresh
// repository.
CalendarProviderRegistryApplication registry(std::shared_ptr<CalendarProviderRegistryRepository> repository = realRepository())
{
    return CalendarProviderRegistryApplication(std::move(repository), std::make_shared<GrantingPermissions>());
}

// The mirror file's bytes; "(none)" when there is no file.
QByteArray mirror()
{
    // "(none)" is not a JSON array, so a missing file can't be confused with any mirror the
    // registry writes.
    return AtomicFile::read(EnabledCalendarAccountsStore::fileURL()).value_or(QByteArrayLiteral("(none)"));
}

void plantMirror(const QByteArray &bytes)
{
    ASSERT_TRUE(AtomicFile::write(EnabledCalendarAccountsStore::fileURL(), bytes));
}

// Goes through the registry's getAll, which, as the tests below show, also rewrites the mirror; a
// failed listing counts as 0.
int count(const CalendarProviderRegistryApplication &r)
{
    return int(r.getAll().dataAs<CalendarProviderEntityList>().value_or(CalendarProviderEntityList()).size());
}

} // namespace

TEST(CalendarProviderRegistryApplication, WritesKeepTheMirrorEqualToTheEnabledKinds)
{
    const auto r = registry();
    // No mirror file exists until the first write.
    EXPECT_EQ(mirror(), QByteArray("(none)"));

    ASSERT_TRUE(r.create(account(QStringLiteral("a"))).result);
    EXPECT_EQ(mirror(), QByteArray(R"(["eventKit"])"));

    ASSERT_TRUE(r.update(account(QStringLiteral("a"), false)).result);
    // Disabling the only account leaves an empty JSON array rather than removing the file.
    EXPECT_EQ(mirror(), QByteArray("[]"));
    ASSERT_TRUE(r.update(account(QStringLiteral("a"), true)).result);
    EXPECT_EQ(mirror(), QByteArray(R"(["eventKit"])"));

    // update adds an unknown id even beside another system-calendar account.
    ASSERT_TRUE(r.update(account(QStringLiteral("b"), false)).result);
    EXPECT_EQ(count(r), 2);

    plantMirror("stale");
    // Removing a missing id still rewrites the stale mirror from the store, where "a" is still
    // enabled.
    ASSERT_TRUE(r.remove(QStringLiteral("nobody")).result);
    EXPECT_EQ(mirror(), QByteArray(R"(["eventKit"])"));
    ASSERT_TRUE(r.remove(QStringLiteral("a")).result);
    // "b" is disabled, so after "a" is gone no kind is enabled.
    EXPECT_EQ(mirror(), QByteArray("[]"));

    // Reading one account leaves the mirror alone; listing rewrites it.
    plantMirror("stale");
    EXPECT_TRUE(r.getOne(QStringLiteral("b")).result);
    // getOne leaves the planted bytes alone; count, which lists, replaces them.
    EXPECT_EQ(mirror(), QByteArray("stale"));
    EXPECT_EQ(count(r), 1);
    EXPECT_EQ(mirror(), QByteArray("[]"));
}

TEST(CalendarProviderRegistryApplication, RefusalsStoreNothingAndLeaveTheMirror)
{
    const auto r = registry();
    ASSERT_TRUE(r.create(account(QStringLiteral("first"), false)).result);
    plantMirror("stale");

    struct Case
    {
        const char *name;
        CalendarProviderEntity record;
        QString domainMessage;
    };
    CalendarProviderEntity blankEmail = account(QStringLiteral("x"));
    blankEmail.capEmail = QStringLiteral(" \n");
    // The blank-id case gets the id message even though "first" exists, so validation runs before
    // the kind check; "second" and "first" are valid and get the kind message.
    const Case cases[] = {
        {"second system-calendar account", account(QStringLiteral("second")),
         QStringLiteral("A provider of type eventKit is already registered")},
        {"the same id again", account(QStringLiteral("first")),
         QStringLiteral("A provider of type eventKit is already registered")},
        {"blank id", account(QStringLiteral("\t ")), QStringLiteral("The provider id cannot be empty")},
        {"blank email", blankEmail, QStringLiteral("The provider email cannot be empty")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ResultEntity refused = r.create(c.record);
        EXPECT_FALSE(refused.result);
        EXPECT_EQ(refused.domainMessage, c.domainMessage);
        // Each refusal leaves the mirror's planted bytes as they were.
        EXPECT_EQ(mirror(), QByteArray("stale"));
    }
    // update validates as create does, but skips the one-account rule.
    const ResultEntity invalidUpdate = r.update(blankEmail);
    EXPECT_EQ(invalidUpdate.domainMessage, QStringLiteral("The provider email cannot be empty"));
    EXPECT_EQ(mirror(), QByteArray("stale"));
    // Only "first" was stored; every refused record is absent.
    EXPECT_EQ(count(r), 1);
}

TEST(CalendarProviderRegistryApplication, BlankIdIsRefusedBeforeTheStoreIsOpened)
{
    const auto r = registry();
    EXPECT_EQ(r.create(account(QStringLiteral(" "))).domainMessage, QStringLiteral("The provider id cannot be empty"));
    // The blank id is refused before the store is opened, so no store file is created.
    EXPECT_FALSE(QFileInfo::exists(tollis::test::dataHome() + "/Tollis/CalendarProviders.RegistryProvider.strova"));
}

TEST(CalendarProviderRegistryApplication, AnUnreadableStoreRefusesRegistrationAndKeepsTheMirror)
{
    const auto r = registry();
    plantMirror(R"(["eventKit"])");
    // A folder where the store file belongs: every open fails.
    ASSERT_TRUE(QDir().mkpath(tollis::test::dataHome() + "/Tollis/CalendarProviders.RegistryProvider.strova"));

    const ResultEntity created = r.create(account(QStringLiteral("a")));
    EXPECT_FALSE(created.result);
    // The open failure comes back as an infrastructure message, not a domain refusal.
    EXPECT_TRUE(created.infrastructureMessage.value_or(QString()).startsWith(QStringLiteral("Open failed (")));

    const ResultEntity listed = r.getAll();
    EXPECT_FALSE(listed.result);
    EXPECT_FALSE(listed.data.has_value());
    // Neither the failed create nor the failed listing touches the planted mirror.
    EXPECT_EQ(mirror(), QByteArray(R"(["eventKit"])"));
}

TEST(CalendarProviderRegistryApplication, AFailedReReadAfterAWriteKeepsTheMirror)
{
    auto flaky = std::make_shared<FlakyListing>(realRepository());
    const auto r = registry(flaky);
    ASSERT_TRUE(r.create(account(QStringLiteral("a"))).result);
    EXPECT_EQ(mirror(), QByteArray(R"(["eventKit"])"));

    flaky->failListing = true;
    // The write succeeds in the store; only the re-read fails, and the mirror keeps its last good
    // content rather than being emptied.
    EXPECT_TRUE(r.update(account(QStringLiteral("a"), false)).result);
    EXPECT_EQ(mirror(), QByteArray(R"(["eventKit"])")); // not emptied by the failed read
    EXPECT_TRUE(r.remove(QStringLiteral("a")).result);
    EXPECT_EQ(mirror(), QByteArray(R"(["eventKit"])"));

    // A listing failure inside `new` refuses it with the listing's reason.
    const ResultEntity created = r.create(account(QStringLiteral("b")));
    EXPECT_FALSE(created.result);
    EXPECT_EQ(created.infrastructureMessage, QStringLiteral("Open failed (disk I/O error)"));
    flaky->failListing = false;
    // The remove above took effect in the store even though its re-read failed, so nothing is
    // left.
    EXPECT_EQ(count(r), 0);
}
