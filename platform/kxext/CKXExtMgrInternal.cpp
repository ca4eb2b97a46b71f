// Start-up of the simulated board server.
#include "CKXExtMgrInternal.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "qv/QVComClassFactory.h"

namespace kxsim {

// Simulates a server that is created at once but reports its start as finished only after a set
// number of polls. FinalConstruct loads the set-up, reports the process and starts a thread that
// merely waits; FinalRelease wakes and joins it. Creation goes through a factory of its own, which
// can succeed without giving an object and otherwise passes the work to the standard factory.
const qv::CLINFO CLINFO_KXExtMgrInternal = {kxex::CLSID_KXExtMgrInternal, "KXExtSim", "KXExtMgrInternal"};

HRESULT CKXExtMgrInternal::FinalConstruct()
{
    KXExtSetup setup;
    try {
        setup = LoadKXExtSetup();
        m_fail = qvsim::FailSwitches(setup.fail);
    } catch (const qvsim::SetupError& e) {
        std::fprintf(stderr, "KXExtSim: %s\n", e.what());
        return E_INVALIDARG;
    }
    m_start = setup.start;
    m_journal = qvsim::Journal::Open(setup.journal);
    qvsim::LiveObjects::Instance().UseJournal(m_journal);
    // Any configured status other than S_OK ends creation here, before the report is written or
    // the thread exists.
    if (m_start.createStatus != S_OK) {
        m_journal->Write({{"ev", "server_create_failed"}, {"status", m_start.createStatus}});
        return m_start.createStatus;
    }
    const char* pri = std::getenv("QV_PROCESS_BASE_PRI");
    nlohmann::json report{{"pid", static_cast<long long>(::getpid())}};
    // An unset variable becomes JSON null, so it can be told apart from one set to an empty
    // string.
    report["QV_PROCESS_BASE_PRI"] = pri ? nlohmann::json(pri) : nlohmann::json(nullptr);
    if (!m_start.report.empty()) {
        std::ofstream out(m_start.report, std::ios::trunc);
        out << report.dump() << '\n';
    }
    // Added after the file is written, so the event name appears in the journal but not in the
    // report file.
    report["ev"] = "server_created";
    m_journal->Write(report);
    try {
        m_worker = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_guard);
            // Waiting releases m_guard, so GetStartState can run meanwhile. The condition covers
            // spurious wake-ups and a stop set before the wait begins.
            m_wake.wait(lock, [this] { return m_stop; });
        });
    } catch (const std::system_error&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

void CKXExtMgrInternal::FinalRelease()
{
    // The thread is not joinable if construction ended early. The inner scope must release m_guard
    // before the join, since the worker has to take it again to leave its wait; joining under the
    // lock would deadlock.
    if (m_worker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_guard);
            m_stop = true;
        }
        m_wake.notify_all();
        m_worker.join();
    }
    if (m_journal)
        m_journal->Write({{"ev", "server_released"}});
}

HRESULT CKXExtMgrInternal::NonDelegatingQueryInterface(const qv::IID& iid, void** out)
{
    return QueryInterfaceMap<kxex::IKXExtMgrInternal>(iid, out);
}

HRESULT CKXExtMgrInternal::GetStartState(std::int32_t* state)
{
    if (state == nullptr)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_guard);
    // Counted before the failure check, so a refused call also uses up a poll. With polls 2, the
    // first two calls give 1 and the third gives 2; with never set, it stays 1.
    int poll = ++m_polls;
    if (HRESULT hr = m_fail.Check("GetStartState")) {
        m_journal->Write({{"ev", "start_state"}, {"poll", poll}, {"status", hr}});
        return hr;
    }
    *state = (m_start.never || poll <= m_start.polls) ? 1 : 2;
    m_journal->Write({{"ev", "start_state"}, {"poll", poll}, {"state", *state}});
    return S_OK;
}

namespace {

// The factory of the server class. Like the standard one, except that the
// set-up's "null_object" makes it answer S_OK and hand out nothing.
class CServerFactory : public qv::QVComObjectRoot<CServerFactory, &qv::CLINFO_NULL>, public qv::IQVClassFactory {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override
    {
        return QueryInterfaceMap<qv::IQVClassFactory>(iid, out);
    }

    HRESULT CreateInstance(qv::IQVUnknown* outer, const qv::IID& iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        try {
            // Checked on every call, before any server object is made; the caller gets S_OK with a
            // null pointer.
            if (LoadKXExtSetup().start.nullObject)
                return S_OK;
        } catch (const qvsim::SetupError&) {
            // The object's own creation reports the set-up error.
        }
        qv::IQVClassFactory* standard = nullptr;
        HRESULT hr = qv::QVComCreator<CKXExtMgrInternal>::CreateClassFactory(qv::IID_IQVClassFactory,
                                                                             reinterpret_cast<void**>(&standard));
        if (FAILED(hr))
            return hr;
        hr = standard->CreateInstance(outer, iid, out);
        // The standard factory serves this one call only, so its reference is dropped whether or
        // not creation succeeded.
        standard->Release();
        return hr;
    }

    HRESULT LockServer(int lock) override
    {
        // Adjusts the module-wide count, so each locking call needs a matching unlocking one.
        if (lock)
            qv::g_QVModule.fetch_add(1);
        else
            qv::g_QVModule.fetch_sub(1);
        return S_OK;
    }
};

} // namespace

HRESULT CKXExtMgrInternal::CreateClassFactory(const qv::GUID& iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    // Other interfaces are refused before a factory is allocated; each accepted call makes a new
    // one.
    if (!(iid == qv::IID_IQVUnknown || iid == qv::IID_IQVClassFactory))
        return E_NOINTERFACE;
    qv::QVComObject<CServerFactory>* factory = nullptr;
    if (HRESULT hr = qv::QVComObject<CServerFactory>::CreateInstance(&factory))
        return hr;
    HRESULT hr = factory->NonDelegatingQueryInterface(iid, out);
    if (FAILED(hr))
        delete factory;
    return hr;
}

} // namespace kxsim
