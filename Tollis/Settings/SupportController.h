#pragma once

#include "UserSettingsController.h"

#include <SupportApplication.h>

#include <QString>

namespace tollis::app {

// Sends a help message through a SupportApplication and turns the result
// into a flag; a failure writes one line "SupportController.sendMessage
// failed: <reason>" through the failure log. Built for one send and
// dropped. sendMessage() blocks on the backend: run it on the worker pool.
class SupportController
{
public:
    using Log = UserSettingsController::Log;

    explicit SupportController(login::SupportApplication application, Log log = {});

    // The text goes to the use case exactly as typed; whether it was sent.
    [[nodiscard]] bool sendMessage(const QString &message) const;

private:
    login::SupportApplication m_application;
    Log m_log;
};

} // namespace tollis::app
