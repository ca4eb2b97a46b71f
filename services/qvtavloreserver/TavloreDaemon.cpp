// The daemon life cycle of qvtavloreserver.
#include "TavloreDaemon.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <fmt/format.h>

#include "EventLog.h"
#include "ServiceNotifier.h"
#include "UsageReport.h"
#include "qv/QVSmartPtr.h"
#include "qvtv/Tavlore.h"

namespace qvtavloreserver {

namespace {

// Holds the server from its creation to the stop; a quick exit leaves it
// to the system.
qv::QVSmartPtr<qvtv::ITavloreServerStartUp> pITavloreServerStartUp;

// A failed start gives its objects back before main returns: left to the
// static destructors, they would be released after those of the modules
// they live in, which ran first because the modules were loaded last.
int Fail(std::string_view event) {
    WriteEvent(event);
    pITavloreServerStartUp = nullptr;
    ReleaseEventLogger();
    return 1;
}

[[noreturn]] void End(int code) {
    std::cout.flush();
    std::fflush(nullptr);
    std::quick_exit(code);
}

[[noreturn]] void Stop() {
    pITavloreServerStartUp = nullptr;
    qvservice::ServiceNotifier::Stopping();
    WriteEvent("The qvtavloreserver daemon has been successfully shut down.");
    End(0);
}

}  // namespace

int RunDaemon(const qvservice::StopSignals& stop, qvservice::StartPollLimits limits, bool verbose) {
    CreateEventLogger();
    // Marks each start in the event log.
    WriteEvent("            ---------------------------");

    if (HRESULT hr = pITavloreServerStartUp.CoCreateInstance(qvtv::CLSID_TavloreServerInternal); hr != S_OK) {
        return Fail(fmt::format("Can not create Server, hres = {:#0X}", static_cast<std::uint32_t>(hr)));
    }
    if (!pITavloreServerStartUp) {
        return Fail("Can not create Server, Unexpected");
    }

    std::int32_t initEnd = 0;
    using Answer = qvservice::StartPoll::Answer;
    const auto poll = qvservice::StartPoll(stop, limits).Run([&] {
        // Only the flag tells; the call's status says nothing more.
        pITavloreServerStartUp->GetInitEnd(&initEnd);
        if (initEnd != 0) return Answer::Started;
        WriteEvent("Waiting for Init End");
        return Answer::Starting;
    });
    switch (poll.outcome) {
    case qvservice::StartPoll::Outcome::Started:
        break;
    case qvservice::StartPoll::Outcome::Stopped:
        // Asked to stop before the server was up: the same orderly end.
        Stop();
    case qvservice::StartPoll::Outcome::Failed:
    case qvservice::StartPoll::Outcome::TimedOut:
        return Fail("Can not Start Server, Timeout after 100s");
    }

    qvservice::ServiceNotifier::Ready();
    WriteEvent("The qvtavloreserver daemon has successfully started up.");
    if (verbose) print_storages_info();

    stop.Wait();
    Stop();
}

}  // namespace qvtavloreserver
