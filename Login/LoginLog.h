#pragma once

#include <QLoggingCategory>

// The account library's log. Nothing secret is ever written to it: no token,
// authorization code or verifier.
Q_DECLARE_LOGGING_CATEGORY(tollisLogin)
