/*
 * Tests EventKitPermissionRepositoryImpl::requestAccess. The first test injects a scripted event
 * store, so the decision follows from an authorization status code and a canned request answer.
 * The second test uses the default repository over the calendar folder named by the test
 * environment.
 */
#include "EventKitPermissionRepositoryImpl.h"

#include "CalendarStore/CalendarAccess.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tollis::calendarproviders;

namespace {

// Returns a fixed status and answer and counts calls to requestFullAccessToEvents through a
// pointer to an int owned by the test. That int must outlive the store, which the repository owns.
class ScriptedEventStore final : public EventStoreAuthorizing
{
public:
    ScriptedEventStore(int status, Request answer, int *requests)
        : m_status(status)
        , m_answer(std::move(answer))
        , m_requests(requests)
    {
    }
    int authorizationStatus() override { return m_status; }
    Request requestFullAccessToEvents() override
    {
        ++*m_requests;
        return m_answer;
    }

private:
    int m_status;
    Request m_answer;
    int *m_requests;
};

} // namespace

TEST(EventKitPermissionRepositoryImpl, DecidesByTheStatusAndAsksOnlyWhenUndetermined)
{
    struct Case
    {
        const char *name;
        int status;
        EventStoreAuthorizing::Request answer;
        int requests;
        std::optional<QString> failure;
    };
    const QString denied = QStringLiteral("Calendar access was denied");
    // Only status 3 succeeds without asking. Codes 1, 2, 4 and an unknown 9 are denied without a
    // request, even though their scripted answer would grant. Status 0 asks exactly once. A
    // refusal gives the fixed denial text, and a request error is passed through verbatim.
    const Case cases[] = {
        {"full access", 3, {}, 0, std::nullopt},
        {"restricted", 1, {true, {}}, 0, denied},
        {"denied", 2, {true, {}}, 0, denied},
        {"write only", 4, {true, {}}, 0, denied},
        {"unknown code", 9, {true, {}}, 0, denied},
        {"undetermined, granted", 0, {true, {}}, 1, std::nullopt},
        {"undetermined, refused", 0, {false, {}}, 1, denied},
        {"undetermined, the request fails", 0, {false, QStringLiteral("The folder is on a read-only disk")}, 1,
         QStringLiteral("The folder is on a read-only disk")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int requests = 0;
        EventKitPermissionRepositoryImpl repository(std::make_unique<ScriptedEventStore>(c.status, c.answer, &requests));
        const ResultEntity r = repository.requestAccess(AccountProviderEnum::eventKit);
        EXPECT_EQ(requests, c.requests);
        // result is true exactly when no failure text is expected.
        EXPECT_EQ(r.result, !c.failure);
        EXPECT_EQ(r.infrastructureMessage, c.failure);
        EXPECT_FALSE(r.data.has_value());
        // Failures land only in the infrastructure slot, and no payload is ever returned.
        EXPECT_FALSE(r.domainMessage || r.databaseMessage || r.applicationMessage || r.controllerMessage);
    }
}

TEST(EventKitPermissionRepositoryImpl, OverTheCalendarFolder)
{
    EventKitPermissionRepositoryImpl repository;
    const QString root = tollis::test::calendarHome();
    // The calendar root must not exist beforehand, so that the granted request is what creates it
    // as a directory.
    ASSERT_FALSE(QFileInfo::exists(root));
    EXPECT_TRUE(repository.requestAccess(AccountProviderEnum::eventKit).result);
    EXPECT_TRUE(QFileInfo(root).isDir());

    // A root that exists but is no usable folder is denied, not replaced.
    qputenv("TOLLIS_CALENDAR_HOME", QFile::encodeName(tollis::test::testHome() + "/file-root"));
    QFile file(tollis::test::testHome() + "/file-root");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(repository.requestAccess(AccountProviderEnum::eventKit).infrastructureMessage,
              QStringLiteral("Calendar access was denied"));
    EXPECT_TRUE(QFileInfo(file.fileName()).isFile());
}
