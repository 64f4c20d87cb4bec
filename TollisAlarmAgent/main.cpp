/*
 * Runs the alarm agent program with default options and returns its exit code.
 */
#include "AlarmAgentMain.h"

int main(int argc, char *argv[])
{
    return tollis::agent::runAlarmAgent(argc, argv);
}
