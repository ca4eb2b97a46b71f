// The callbacks manager: making wrappers, keeping and cleaning the list,
// and the validation passes.
#include "CQVResourceCallbacksMgr.h"

#include <algorithm>
#include <chrono>

#include "CValidationThreads.h"
#include "qv/QVComObject.h"
#include "qv/QVSmartPtr.h"
#include "CQVResourceCallbackWrapper.h"
#include "CQVResourceHolderWrapper.h"
#include "CoInitializeExHolder.h"
#include "QVToolkitPlatform.h"

namespace qvtk {

namespace {

// Wrappers taken out of the list under the manager's lock, released after
// it is let go: a release may end a wrapper and with it a holder's callback.
class CReleasedAfter {
public:
    ~CReleasedAfter() {
        for (IQVResourceCallbackWrapper* wrapper : m_Wrappers) wrapper->Release();
    }
    std::vector<IQVResourceCallbackWrapper*> m_Wrappers;
};

}  // namespace

void CQVResourceCallbacksMgr::FinalRelease() {
    CleanUpNotUsedCallbacks();
    ForceCleanUpAllCallbacks();
}

HRESULT CQVResourceCallbacksMgr::SetResourceServerCallback(qv::IQVUnknown* server) {
    if (server == nullptr) return E_INVALIDARG;
    std::lock_guard lock(*this);
    m_pServerCallback = server;
    return S_OK;
}

HRESULT CQVResourceCallbacksMgr::GetHolderWrapper(qv::IQVUnknown* holder, IQVResourceHolderWrapper** wrapper,
                                                  qv::QVBSTR text) {
    if (holder == nullptr || wrapper == nullptr) return E_POINTER;
    *wrapper = nullptr;
    qv::QVComObject<CQVResourceHolderWrapper>* made = nullptr;
    HRESULT hr = qv::QVComObject<CQVResourceHolderWrapper>::CreateInstance(&made);
    if (FAILED(hr)) return hr;
    try {
        hr = made->FinalConstruct2(this, holder, text);
        if (SUCCEEDED(hr))
            hr = made->NonDelegatingQueryInterface(IQVResourceHolderWrapper::__uuid, reinterpret_cast<void**>(wrapper));
    } catch (...) {
        hr = E_OUTOFMEMORY;
    }
    if (FAILED(hr) || *wrapper == nullptr) {
        *wrapper = nullptr;
        delete made;
        return FAILED(hr) ? hr : E_NOINTERFACE;
    }
    return S_OK;
}

HRESULT CQVResourceCallbacksMgr::GetCallbackWrapper(qv::IQVUnknown* holder, IQVResourceCallbackWrapper** wrapper,
                                                    qv::QVBSTR text) {
    if (holder == nullptr || wrapper == nullptr) return E_POINTER;
    *wrapper = nullptr;
    // Our own reference for the time of the call: the server keeps it alive
    // only while it uses the manager.
    qv::QVSmartPtr<qv::IQVUnknown> server;
    {
        std::lock_guard lock(*this);
        if (m_pServerCallback == nullptr) return E_POINTER;
        server = m_pServerCallback;
    }

    qv::QVComObject<CQVResourceCallbackWrapper>* made = nullptr;
    HRESULT hr = qv::QVComObject<CQVResourceCallbackWrapper>::CreateInstance(&made);
    if (FAILED(hr)) return hr;
    qv::QVSmartPtr<IQVResourceCallbackWrapper> fresh;
    try {
        hr = made->FinalConstruct2(this, holder, server, text);
        if (SUCCEEDED(hr))
            hr = made->NonDelegatingQueryInterface(IQVResourceCallbackWrapper::__uuid,
                                                   reinterpret_cast<void**>(&fresh));
    } catch (...) {
        hr = E_OUTOFMEMORY;
    }
    if (FAILED(hr) || !fresh) {
        if (fresh) fresh = nullptr;  // the last reference: destroys it
        else delete made;
        return FAILED(hr) ? hr : E_NOINTERFACE;
    }

    {
        std::lock_guard lock(*this);
        try {
            m_Wrappers.push_back(fresh.get());
            fresh->AddRef();
        } catch (const std::bad_alloc&) {
            hr = E_OUTOFMEMORY;
        }
    }
    if (FAILED(hr)) return hr;  // fresh's release ends the wrapper
    *wrapper = fresh.Detach();
    return S_OK;
}

HRESULT CQVResourceCallbacksMgr::ValidateCallbacks() {
    std::unique_lock validation(m_ValidationMutex);
    {
        std::lock_guard lock(*this);
        if (m_Wrappers.empty()) return S_OK;
    }
    if (!m_bPassRunning) {
        ControllingUnknown()->AddRef();
        m_uPassStart = GetPerformanceCounterInMS();
        m_bPassRunning = true;
        if (!CValidationThreads::Instance().Start([this] { RunPass(); })) {
            m_bPassRunning = false;
            validation.unlock();
            ControllingUnknown()->Release();
            return E_OUTOFMEMORY;
        }
    }
    const std::uint64_t elapsed = GetPerformanceCounterInMS() - m_uPassStart;
    if (elapsed < kValidationWaitMs) {
        const auto deadline = std::chrono::steady_clock::time_point(
            std::chrono::milliseconds(m_uPassStart + kValidationWaitMs));
        m_ValidationEnded.wait_until(validation, deadline, [this] { return !m_bPassRunning; });
    }
    return S_OK;
}

void CQVResourceCallbacksMgr::RunPass() {
    CoInitializeExHolder init(qv::CoInitializeExHolder::thread_pri_normal, false);
    std::uint64_t pass;
    {
        CReleasedAfter snapshot;
        {
            std::lock_guard lock(*this);
            pass = ++m_uPassCounter;
            try {
                snapshot.m_Wrappers = m_Wrappers;
            } catch (const std::bad_alloc&) {
            }
            for (IQVResourceCallbackWrapper* wrapper : snapshot.m_Wrappers) wrapper->AddRef();
        }
        for (IQVResourceCallbackWrapper* wrapper : snapshot.m_Wrappers) wrapper->ValidateCallback(pass);
    }

    {
        std::lock_guard validation(m_ValidationMutex);
        m_bPassRunning = false;
    }
    m_ValidationEnded.notify_all();
    // May be the manager's last reference.
    ControllingUnknown()->Release();
}

HRESULT CQVResourceCallbacksMgr::CleanUpNotUsedCallbacks() {
    CReleasedAfter gone;
    std::lock_guard lock(*this);
    const auto unused = std::stable_partition(m_Wrappers.begin(), m_Wrappers.end(),
                                              [](IQVResourceCallbackWrapper* w) { return w->IsUsed() == S_OK; });
    try {
        gone.m_Wrappers.assign(unused, m_Wrappers.end());
    } catch (const std::bad_alloc&) {
        // For want of memory to defer them they go now, under the lock.
        for (auto it = unused; it != m_Wrappers.end(); ++it) (*it)->Release();
    }
    m_Wrappers.erase(unused, m_Wrappers.end());
    return S_OK;
}

HRESULT CQVResourceCallbacksMgr::ForceCleanUpAllCallbacks() {
    CReleasedAfter gone;
    std::lock_guard lock(*this);
    gone.m_Wrappers.swap(m_Wrappers);
    return S_OK;
}

std::size_t CQVResourceCallbacksMgr::WrapperCount() {
    std::lock_guard lock(*this);
    return m_Wrappers.size();
}

}  // namespace qvtk
