#pragma once

#include "NotificationTestBus.h"

#include "Defaults/Defaults.h"
#include "UserNotifications/UserNotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>

namespace tollis::test {

// The real alarm engine for a test: the application's notification center
// delivering to a recording notification service on this test process's
// own session bus. A copied theme sound keeps arming quick. Without
// the service (stopService) notifications are not authorised.
class AlarmEngineForTests
{
public:
    AlarmEngineForTests()
    {
        EXPECT_TRUE(usePrivateSessionBus());
        m_service = std::make_unique<RecordingNotificationService>();
        EXPECT_TRUE(m_service->isRegistered());
        platform::Defaults::standard().setString(QStringLiteral("meetAlarmMode"), QStringLiteral("hero"));
        platform::UserNotificationCenter::Options options;
        m_center = std::make_shared<platform::UserNotificationCenter>(options);
        platform::UserNotificationCenter::setCurrent(m_center);
    }
    ~AlarmEngineForTests()
    {
        platform::UserNotificationCenter::setCurrent(nullptr);
        m_center.reset();
        m_service.reset();
    }
    AlarmEngineForTests(const AlarmEngineForTests &) = delete;
    AlarmEngineForTests &operator=(const AlarmEngineForTests &) = delete;

    void stopService() { m_service.reset(); }

    // The identifiers of the pending notification requests.
    [[nodiscard]] QStringList pendingIdentifiers() const
    {
        QStringList identifiers;
        for (const auto &pending : m_center->pendingNotificationRequests())
            identifiers.append(pending.request.identifier);
        return identifiers;
    }

private:
    std::unique_ptr<RecordingNotificationService> m_service;
    std::shared_ptr<platform::UserNotificationCenter> m_center;
};

} // namespace tollis::test
