// vigilplay: reads config.json, runs the control server until SIGINT or
// SIGTERM, and stops it again.
#include <signal.h>

#include <cstdio>
#include <filesystem>

#include "Config.h"
#include "KXServer.h"
#include "qv/osutil.h"

KXServer server;

// Signal context: nothing but a store to a lock-free atomic.
void DoStop(int signal) {
    if (signal == SIGTERM || signal == SIGINT) server.RequestStop();
}

namespace {

void InstallSignals() {
    struct sigaction stop {};
    stop.sa_handler = DoStop;
    sigemptyset(&stop.sa_mask);
    // Restarted, so that reads on the other threads never see EINTR.
    stop.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
}

}  // namespace

int main(int argc, char** /*argv*/) {
    // Everything it needs comes from config.json; an argument is a mistake
    // (often --help) and must not start a server, least of all one whose
    // authorization is off for want of a configuration.
    if (argc > 1) {
        std::fputs("usage: vigilplay (takes no arguments; reads config.json)\n", stderr);
        return 2;
    }

    qv::CoInitializeExHolder coInit(qv::CoInitializeExHolder::thread_pri_normal, false);
    qv::CoSocketHolder coSocket;

    // A client that hangs up mid-reply must not end the process.
    signal(SIGPIPE, SIG_IGN);

    std::filesystem::path pathVideo;
    std::filesystem::path pathWeb;
    s7000Config cfg7000;
    sAccessConfig access;
    ReadConfig(pathVideo, pathWeb, cfg7000, access);

    if (!server.start(pathVideo, pathWeb, cfg7000, access)) {
        DbgText("Can't start server !!!\n");
        return -1;
    }
    InstallSignals();
    server.work();
    server.stop();
    return 0;
}
