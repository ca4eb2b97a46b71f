// The daemon life cycle of kxextserver.
#include "KXExtDaemon.h"

#include <cstdint>

#include <fmt/format.h>

#include "ServiceNotifier.h"
#include "kxex/KXExt.h"

namespace kxextserver {

std::optional<int> KXExtDaemon::TakeLock() {
    switch (m_pidFile.Take()) {
    case PidFileLock::Result::Locked:
        return std::nullopt;
    case PidFileLock::Result::OpenFailed:
        m_out << "kxextserver -- open run pid error (" << m_pidFile.Error() << ") " << m_pidFile.Path() << '\n';
        return 1;
    case PidFileLock::Result::HeldElsewhere:
        m_out << "kxextserver is already runing!" << '\n';
        return 1;
    }
    // Only a value outside the enum gets here, and it ends the start like a failed lock.
    return 1;
}

std::optional<int> KXExtDaemon::Create() {
    if (HRESULT hr = m_server.CoCreateInstance(kxex::CLSID_KXExtMgrInternal); hr != S_OK) {
        // The cast prints the bit pattern of a negative status: 80004005, not -7fffbffb.
        m_out << fmt::format("Can not create Server, hres = {:x}", static_cast<std::uint32_t>(hr));
        return 1;
    }
    if (!m_server) {
        m_err << "Can not create Server, Unexpected";
        return 1;
    }
    return std::nullopt;
}

std::optional<int> KXExtDaemon::WaitForStart(const qvservice::StopSignals& stop, qvservice::StartPollLimits limits) {
    qv::QVSmartPtr<kxex::IKXExtMgrInternal> internal;
    // No status is checked here: an interface that was not obtained leaves the pointer null, and
    // the first poll below answers Failed for it.
    if (m_server) m_server->QueryInterface(kxex::IKXExtMgrInternal::__uuid, reinterpret_cast<void**>(&internal));
    using Answer = qvservice::StartPoll::Answer;
    const auto poll = qvservice::StartPoll(stop, limits).Run([&] {
        if (!internal) return Answer::Failed;
        std::int32_t state = 0;
        HRESULT hr = internal->GetStartState(&state);
        if (FAILED(hr)) return Answer::Failed;
        // S_OK with state 2 is a start. States 0 and 1, and success codes other than S_OK such as
        // S_FALSE, keep the poll going.
        return hr == S_OK && state > 1 ? Answer::Started : Answer::Starting;
    });
    switch (poll.outcome) {
    case qvservice::StartPoll::Outcome::Started:
        return std::nullopt;
    case qvservice::StartPoll::Outcome::Stopped:
        // Asked to stop before the server was up: the same orderly end.
        internal = nullptr;
        // The local reference has been dropped by now, so the one Stop releases is the last this
        // object holds.
        return Stop();
    case qvservice::StartPoll::Outcome::Failed:
    case qvservice::StartPoll::Outcome::TimedOut:
        break;
    }
    m_err << "Can not Start Server, Timeout after 100s";
    return 1;
}

void KXExtDaemon::Ready() {
    qvservice::ServiceNotifier::Ready();
    m_err << "\nThe KXExtServer daemon has successfully started up.\n" << std::flush;
}

int KXExtDaemon::Stop() {
    // Released before the notice and the message, so that both follow the server's release.
    m_server = nullptr;
    qvservice::ServiceNotifier::Stopping();
    m_err << "\nThe KXExtServer daemon has been successfully shut down.\n" << std::flush;
    return 0;
}

int KXExtDaemon::Run(const qvservice::StopSignals& stop, qvservice::StartPollLimits limits) {
    if (auto code = TakeLock()) return *code;
    if (auto code = Create()) return *code;
    // A stop signal during the start comes back as code 0 with Stop already done, so the Stop
    // below does not run a second time.
    if (auto code = WaitForStart(stop, limits)) return *code;
    Ready();
    // Which of the two signals came makes no difference to the end.
    stop.Wait();
    return Stop();
}

}  // namespace kxextserver
