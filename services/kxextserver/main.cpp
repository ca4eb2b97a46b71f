// kxextserver: keeps the board manager's server object alive in a process
// of its own, run in the foreground by the service manager. It takes the
// single-instance lock, hands its scheduling priority to the board manager,
// creates the server, waits for it to start, says it is ready, and ends
// when SIGTERM or SIGINT comes.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "KXExtDaemon.h"
#include "KXExtServerOptions.h"
#include "PriorityHandOver.h"
#include "StartPollSeam.h"
#include "StopSignals.h"

int main(int argc, char** argv) {
    // A machine without this locale runs in the C locale just as well.
    std::setlocale(LC_ALL, "ru_RU.UTF-8");

    kxextserver::KXExtServerOptions options;
    if (auto code = options.Parse(argc, argv)) return *code;

    const qvservice::StopSignals stop;
    if (!options.Daemon()) std::quick_exit(0);
    // Before the board manager's module starts any thread: they all inherit
    // the mask, so a stop signal always reaches the waits below.
    stop.Block();

    kxextserver::PriorityHandOver::Run(std::cout);
    // Never destroyed: every end after start-up is a quick exit.
    kxextserver::KXExtDaemon daemon(std::cout, std::cerr);
    const int code = daemon.Run(stop, qvservice::StartPollLimitsOfThisBuild());
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::quick_exit(code);
}
