// qvtavloreserver: with "-D" keeps the Tavlore server alive until SIGTERM or
// SIGINT, run in the foreground by the service manager; otherwise reports
// on the one that runs ("usage", "-v").
#include <clocale>
#include <cstdlib>
#include <iostream>

#include "ServerOptions.h"
#include "StartPollSeam.h"
#include "StopSignals.h"
#include "TavloreDaemon.h"
#include "UsageReport.h"

int main(int argc, char** argv) {
    // A machine without this locale runs in the C locale just as well.
    std::setlocale(LC_ALL, "ru_RU.UTF-8");

    qvtavloreserver::ServerOptions options;
    if (auto code = options.Parse(argc, argv)) return *code;

    if (!options.Daemon()) {
        if (options.Verbose()) qvtavloreserver::print_storages_info();
        std::cout.flush();
        std::quick_exit(options.UsageSucceeded() ? 0 : 1);
    }

    // Before the server's module starts any thread: they all inherit the
    // mask, so a stop signal always reaches the daemon's waits.
    const qvservice::StopSignals stop;
    stop.Block();
    return qvtavloreserver::RunDaemon(stop, qvservice::StartPollLimitsOfThisBuild(), options.Verbose());
}
