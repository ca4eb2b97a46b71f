// kxextserver: keeps the board manager's server object alive in a process
// of its own, run in the foreground by the service manager. It takes the
// single-instance lock, hands its scheduling priority to the board manager,
// creates the server, waits for it to start, says it is ready, and ends
// when SIGTERM or SIGINT comes.
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <fmt/format.h>

#include "KXExtServerOptions.h"
#include "PidFileLock.h"
#include "PriorityHandOver.h"
#include "ServiceNotifier.h"
#include "StartPoll.h"
#include "StartPollSeam.h"
#include "StopSignals.h"
#include "kxex/KXExt.h"
#include "qv/QVSmartPtr.h"

namespace {

// Both live until the process ends: every end after start-up is a quick
// exit, so the board manager is never torn down under its own threads and
// the lock is never let go while we run.
qv::QVSmartPtr<qv::IQVUnknown> pIKXExtMgrSrvUnk;
kxextserver::PidFileLock g_pidFile("/tmp/kxextserver.pid");

[[noreturn]] void End(int code) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::quick_exit(code);
}

// Answers 0 once this process holds the lock; otherwise it says why and ends.
int server_is_running() {
    switch (g_pidFile.Take()) {
    case kxextserver::PidFileLock::Result::Locked:
        return 0;
    case kxextserver::PidFileLock::Result::OpenFailed:
        std::cout << "kxextserver -- open run pid error (" << g_pidFile.Error() << ") " << g_pidFile.Path() << '\n';
        End(1);
    case kxextserver::PidFileLock::Result::HeldElsewhere:
        std::cout << "kxextserver is already runing!" << '\n';
        End(1);
    }
    End(1);
}

[[noreturn]] void Stop(const qvservice::StopSignals& stop, bool wait) {
    if (wait) stop.Wait();
    pIKXExtMgrSrvUnk = nullptr;
    qvservice::ServiceNotifier::Stopping();
    std::cerr << "\nThe KXExtServer daemon has been successfully shut down.\n" << std::flush;
    End(0);
}

}  // namespace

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
    server_is_running();

    if (HRESULT hr = pIKXExtMgrSrvUnk.CoCreateInstance(kxex::CLSID_KXExtMgrInternal); hr != S_OK) {
        std::cout << fmt::format("Can not create Server, hres = {:x}", static_cast<std::uint32_t>(hr));
        End(1);
    }
    if (!pIKXExtMgrSrvUnk) {
        std::cerr << "Can not create Server, Unexpected";
        End(1);
    }

    qv::QVSmartPtr<kxex::IKXExtMgrInternal> internal;
    pIKXExtMgrSrvUnk->QueryInterface(kxex::IKXExtMgrInternal::__uuid, reinterpret_cast<void**>(&internal));
    using Answer = qvservice::StartPoll::Answer;
    const auto poll = qvservice::StartPoll(stop, qvservice::StartPollLimitsOfThisBuild()).Run([&] {
        if (!internal) return Answer::Failed;
        std::int32_t state = 0;
        HRESULT hr = internal->GetStartState(&state);
        if (FAILED(hr)) return Answer::Failed;
        return hr == S_OK && state > 1 ? Answer::Started : Answer::Starting;
    });
    switch (poll.outcome) {
    case qvservice::StartPoll::Outcome::Started:
        break;
    case qvservice::StartPoll::Outcome::Stopped:
        // Asked to stop before the server was up: the same orderly end.
        internal = nullptr;
        Stop(stop, false);
    case qvservice::StartPoll::Outcome::Failed:
    case qvservice::StartPoll::Outcome::TimedOut:
        std::cerr << "Can not Start Server, Timeout after 100s";
        End(1);
    }

    qvservice::ServiceNotifier::Ready();
    std::cerr << "\nThe KXExtServer daemon has successfully started up.\n" << std::flush;
    internal = nullptr;

    Stop(stop, true);
}
