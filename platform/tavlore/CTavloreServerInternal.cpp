// Start-up of the simulated Tavlore server and its state file.
#include "CTavloreServerInternal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "StateFile.h"

namespace tvsim {

// Creating the object reads the set-up, opens the journal and then writes the state file;
// releasing it takes the file away again. In between, GetInitEnd plays a server that is still
// starting, counting its own calls until the set-up's number of polls is used up. Fail switches
// can make that call fail instead, and each step is journalled.
const qv::CLINFO CLINFO_TavloreServerInternal = {qvtv::CLSID_TavloreServerInternal, "TavloreSim", kServerInternalClass};

HRESULT CTavloreServerInternal::FinalConstruct()
{
    if (HRESULT hr = StartFromSetup(&m_setup, &m_fail, &m_journal))
        return hr;
    if (int err = WriteStateFile(m_setup.stateFile)) {
        std::fprintf(stderr, "TavloreSim: cannot write the state file %s: %s\n", m_setup.stateFile.c_str(),
                     std::strerror(err));
        m_journal->Write(
            {{"ev", "server_create_failed"}, {"state_file", m_setup.stateFile}, {"error", std::strerror(err)}});
        return E_FAIL;
    }
    m_wroteState = true;
    m_journal->Write({{"ev", "server_created"}, {"state_file", m_setup.stateFile}});
    return S_OK;
}

void CTavloreServerInternal::FinalRelease()
{
    // True only after WriteStateFile returned 0.
    if (m_wroteState)
        RemoveStateFile(m_setup.stateFile);
    // Still null when StartFromSetup failed, because it opens the journal only after the set-up
    // has parsed.
    if (m_journal)
        m_journal->Write({{"ev", "server_released"}});
}

HRESULT CTavloreServerInternal::NonDelegatingQueryInterface(const qv::IID& iid, void** out)
{
    return QueryInterfaceMap<qvtv::ITavloreServerStartUp>(iid, out);
}

HRESULT CTavloreServerInternal::GetInitEnd(std::int32_t* initEnd)
{
    if (initEnd == nullptr)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_guard);
    // Counted before the fail switch is asked, so failed calls use up polls too: with "polls" 2
    // and call 1 failing, call 2 answers 0 and call 3 answers 1.
    int call = ++m_calls;
    if (HRESULT hr = m_fail.Check("GetInitEnd")) {
        m_journal->Write({{"ev", "init_end"}, {"call", call}, {"status", hr}});
        return hr;
    }
    *initEnd = (m_setup.neverInit || call <= m_setup.initPolls) ? 0 : 1;
    m_journal->Write({{"ev", "init_end"}, {"call", call}, {"init_end", *initEnd}});
    return S_OK;
}

} // namespace tvsim
