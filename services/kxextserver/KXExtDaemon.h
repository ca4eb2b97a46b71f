// The daemon life cycle of kxextserver: the single-instance lock, the board
// manager's server from its creation to its start, and the stop.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "PidFileLock.h"
#include "StartPoll.h"
#include "StopSignals.h"
#include "qv/QVSmartPtr.h"

namespace kxextserver {

// Each step answers nothing when the life cycle goes on, or the exit code
// the process ends with; the caller ends it (a quick exit, so that the
// board manager is never torn down under its own threads and the lock is
// never let go while the process runs). The object must therefore live
// until the process ends. Messages go to `out` and `err` as the program
// prints them to its standard output and error.
class KXExtDaemon {
public:
    static constexpr const char* kPidFile = "/tmp/kxextserver.pid";

    KXExtDaemon(std::ostream& out, std::ostream& err, std::string pidFile = kPidFile)
        : m_out(out), m_err(err), m_pidFile(std::move(pidFile)) {}
    KXExtDaemon(const KXExtDaemon&) = delete;
    KXExtDaemon& operator=(const KXExtDaemon&) = delete;

    // Takes the lock; 1 when it is held elsewhere or its file cannot be opened.
    std::optional<int> TakeLock();
    // Creates the server; 1 when it cannot be created.
    std::optional<int> Create();
    // Polls the created server until it has started; 1 when it fails or
    // does not start within `limits`, the Stop code when a stop signal
    // comes first. The signals must be blocked already.
    std::optional<int> WaitForStart(const qvservice::StopSignals& stop, qvservice::StartPollLimits limits);
    // Tells the service manager the daemon is ready and says so.
    void Ready();
    // Releases the server, tells the service manager the daemon stops and
    // says so; answers 0.
    int Stop();

    // Every step in order, then the wait for a stop signal.
    int Run(const qvservice::StopSignals& stop, qvservice::StartPollLimits limits);

private:
    std::ostream& m_out;
    std::ostream& m_err;
    PidFileLock m_pidFile;
    qv::QVSmartPtr<qv::IQVUnknown> m_server;
};

}  // namespace kxextserver
