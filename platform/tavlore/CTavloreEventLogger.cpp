// Event lines, appended to the set-up's file or to standard error.
#include "CTavloreEventLogger.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "Strings.h"

namespace tvsim {

// Logs event texts, each as one line, to the set-up's file or to standard error, and reports every
// call to the journal. LogEvent checks the string, then the failure switch, and only then writes,
// all under one lock.
const qv::CLINFO CLINFO_TavloreEventLogger = {qvtv::CLSID_TavloreEventLogger, "TavloreSim", kEventLoggerClass};

namespace {

bool WriteAll(int fd, const std::string& text)
{
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Part of the text may already be written at this point.
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

HRESULT CTavloreEventLogger::FinalConstruct() { return StartFromSetup(&m_setup, &m_fail, &m_journal); }

HRESULT CTavloreEventLogger::NonDelegatingQueryInterface(const qv::IID& iid, void** out)
{
    return QueryInterfaceMap<qvtv::ITavloreEventLogger>(iid, out);
}

HRESULT CTavloreEventLogger::LogEvent(qv::QVBSTR text)
{
    std::lock_guard<std::mutex> lock(m_guard);
    std::string line;
    if (!qvsim::ReadString(text, &line)) {
        m_journal->Write({{"ev", "violation"}, {"what", "untagged runtime string"}, {"call", "LogEvent"}});
        return E_INVALIDARG;
    }
    // A scripted failure is journaled with its status, but the text does not reach the event log.
    if (HRESULT hr = m_fail.Check("LogEvent")) {
        m_journal->Write({{"ev", "log_event"}, {"text", line}, {"status", hr}});
        return hr;
    }
    line += '\n';
    bool written;
    if (m_setup.eventLog.empty()) {
        written = WriteAll(STDERR_FILENO, line);
    } else {
        // Opened anew for each event, so a file moved or deleted between two events is simply
        // created again.
        int fd = ::open(m_setup.eventLog.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        written = fd >= 0 && WriteAll(fd, line);
        if (fd >= 0)
            ::close(fd);
    }
    // Takes off the newline added for the log, so the journal shows the caller's text.
    line.pop_back();
    m_journal->Write({{"ev", "log_event"}, {"text", line}});
    return written ? S_OK : E_FAIL;
}

} // namespace tvsim
