// The simulated board server object that a board server host keeps alive.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "Journal.h"
#include "KXExtSetup.h"
#include "LiveObjects.h"
#include "Setup.h"
#include "kxex/KXExt.h"
#include "qv/CLINFO.h"
#include "qv/QVComObject.h"

namespace kxsim {

extern const qv::CLINFO CLINFO_KXExtMgrInternal;
inline constexpr char kKXExtMgrInternalClass[] = "KXExtMgrInternal";

// At creation it writes its pid and the QV_PROCESS_BASE_PRI it finds to the
// report file and starts a worker thread that idles until the object goes,
// as the real server's threads do: the worker keeps the signal mask of the
// thread that created the object.
class CKXExtMgrInternal : public qv::QVComObjectRoot<CKXExtMgrInternal, &CLINFO_KXExtMgrInternal>,
                          public kxex::IKXExtMgrInternal,
                          private qvsim::Counted<kKXExtMgrInternalClass> {
public:
    HRESULT FinalConstruct();
    void FinalRelease();

    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;

    HRESULT GetStartState(std::int32_t* state) override;

    // The row creator of the class table: a factory that can also answer
    // S_OK without an object, when the set-up asks for it.
    static HRESULT CreateClassFactory(const qv::GUID& iid, void** out);

private:
    StartConfig m_start;
    qvsim::FailSwitches m_fail;
    std::shared_ptr<qvsim::Journal> m_journal;
    int m_polls = 0;
    std::mutex m_guard;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_worker;
};

} // namespace kxsim
