#pragma once

#include "AlarmAgentOptions.h"

namespace tollis::agent {

// The agent program: parses the command line, starts an AlarmAgent with
// `options` on the session bus and runs until it leaves. Exits 0 when
// another agent already runs for this user.
int runAlarmAgent(int argc, char *argv[], AlarmAgentOptions options = {});

} // namespace tollis::agent
