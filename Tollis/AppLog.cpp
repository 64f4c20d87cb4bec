/*
 * Defines the lcApp logging category that AppLog.h declares, under the name tollis.app.
 */
#include "AppLog.h"

namespace tollis::app {

Q_LOGGING_CATEGORY(lcApp, "tollis.app")

} // namespace tollis::app
