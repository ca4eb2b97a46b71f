// The resource callbacks manager: wrappers around the holders of a
// server's clients, and validation of the callbacks behind them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "qv/QVComObjectRoot.h"
#include "qvtk/IQVResourceCallbacksMgr.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// The object's own lock guards the wrapper list and the server callback;
// a pass holds it only while it copies the list. The validation lock, a
// plain mutex taken before the object's lock, guards the pass state. No
// lock is held while a callback is tested or a wrapper released.
class CQVResourceCallbacksMgr : public qv::QVComObjectRoot<CQVResourceCallbacksMgr, &CLINFO_QVResourceCallbacksMgr>,
                                public IQVResourceCallbacksMgr {
public:
    // How long ValidateCallbacks waits, counted from the pass's start.
    static constexpr std::uint64_t kValidationWaitMs = 1000;

    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVResourceCallbacksMgr>(iid, out);
    }
    HRESULT FinalConstruct() { return S_OK; }
    void FinalRelease();

    HRESULT GetHolderWrapper(qv::IQVUnknown* holder, IQVResourceHolderWrapper** wrapper, qv::QVBSTR text) override;
    HRESULT GetCallbackWrapper(qv::IQVUnknown* holder, IQVResourceCallbackWrapper** wrapper,
                               qv::QVBSTR text) override;
    HRESULT ValidateCallbacks() override;
    HRESULT CleanUpNotUsedCallbacks() override;
    HRESULT ForceCleanUpAllCallbacks() override;
    HRESULT SetResourceServerCallback(qv::IQVUnknown* server) override;

    std::size_t WrapperCount();

private:
    qv::IQVUnknown* ControllingUnknown() { return m_pOuter ? m_pOuter : GetNonDelegatingUnknown(); }
    // The body of a pass's thread, which holds a reference on the manager.
    void RunPass();

    // One counted reference each.
    std::vector<IQVResourceCallbackWrapper*> m_Wrappers;
    qv::IQVUnknown* m_pServerCallback = nullptr;  // not counted
    std::uint64_t m_uPassCounter = 1;

    std::mutex m_ValidationMutex;
    std::condition_variable m_ValidationEnded;
    bool m_bPassRunning = false;
    std::uint64_t m_uPassStart = 0;  // monotonic milliseconds
};

}  // namespace qvtk
