// The daemon life cycle of qvtavloreserver: the Tavlore server from its
// creation to the stop signal, with every message in the event log.
#pragma once

#include "StartPoll.h"
#include "StopSignals.h"

namespace qvtavloreserver {

// Runs the server until SIGTERM or SIGINT and then ends the process by
// quick exit with code 0; a stop signal during start-up ends it the same
// way. The stop signals must be blocked already, before any module was
// loaded. Answers the exit code, 1, when the server cannot be created or
// does not start within limits, after releasing what it created. verbose prints the information dump once the server is
// ready.
int RunDaemon(const qvservice::StopSignals& stop, qvservice::StartPollLimits limits, bool verbose);

}  // namespace qvtavloreserver
