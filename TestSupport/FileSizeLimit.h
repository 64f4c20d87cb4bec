#pragma once

#include <QtGlobal>

#include <functional>

namespace tollis::test {

// Runs `body` in a child process (forked from the test) in which no file can
// grow past `limitBytes`: RLIMIT_FSIZE with SIGXFSZ ignored, so a write that
// would pass the limit fails with EFBIG, the way writes fail on a full disk,
// without privileges or a mount. Returns the body's result as the child's
// exit status (0 to 125), or -1 when the child crashed or did not end within
// `timeoutMs` (it is then killed).
int runWithFileSizeLimit(qint64 limitBytes, const std::function<int()> &body, int timeoutMs = 60000);

} // namespace tollis::test
