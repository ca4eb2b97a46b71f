// One external program run as a child process, and the zone-alert
// generator that the control server runs while it shows video.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

class ExtAppMgr {
public:
    ExtAppMgr() = default;
    ExtAppMgr(const ExtAppMgr&) = delete;
    ExtAppMgr& operator=(const ExtAppMgr&) = delete;
    // Ends the child (StopApp).
    ~ExtAppMgr();

    // Starts the program named by args[0] (no PATH search; a relative path
    // counts from the working directory) with args as its argument list.
    // The child starts with an empty signal mask, default signal actions and
    // no descriptors beyond 0-2. True once the child exists; a program that
    // cannot be executed shows only in the child's output ("execv(...) = -1
    // error = N") and its exit status 127. False when no child could be
    // made, or one is owned already.
    bool StartApp(std::vector<std::string> args);
    // Asks the child to end with SIGINT, then SIGTERM 50 ms later, and
    // collects it; a child that outlasts a bounded wait is killed. Nothing
    // when no child is owned. Blocks about 100 ms.
    void StopApp();

    pid_t Pid() const { return m_hPid; }

private:
    pid_t m_hPid = 0;
};

// The generator's command line: the program, a UDP output to
// 127.0.0.1:`port` with a one-packet buffer, the region and the zone
// switched on.
std::vector<std::string> ZonecasterArgs(const std::string& pathGenerator, int port, std::int32_t region,
                                        std::int32_t zone);

// What KXServer::StartZonecaster does, over the server's own members: when
// `running` holds no generator, starts one from `cfg` (an s7000Config:
// pathGenerator, nUdpPort4send, nRegID, nZoneID) and keeps it there. True
// when a generator runs afterwards.
template <class Config>
bool StartZonecaster(std::unique_ptr<ExtAppMgr>& running, const Config& cfg) {
    if (running) return true;
    auto app = std::make_unique<ExtAppMgr>();
    if (!app->StartApp(ZonecasterArgs(cfg.pathGenerator, cfg.nUdpPort4send, cfg.nRegID, cfg.nZoneID))) return false;
    running = std::move(app);
    return true;
}

// What KXServer::StopZonecaster does: stops and drops a running generator.
inline void StopZonecaster(std::unique_ptr<ExtAppMgr>& running) {
    if (!running) return;
    running->StopApp();
    running.reset();
}
