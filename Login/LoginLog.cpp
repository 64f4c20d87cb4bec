/*
 * Defines the account library's logging category, named "tollis.login".
 */
#include "LoginLog.h"

Q_LOGGING_CATEGORY(tollisLogin, "tollis.login")
