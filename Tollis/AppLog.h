#pragma once

#include <QLoggingCategory>

namespace tollis::app {

// The application shell's one logging category, "tollis.app".
Q_DECLARE_LOGGING_CATEGORY(lcApp)

} // namespace tollis::app
