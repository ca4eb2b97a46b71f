// The callback wrapper: its snapshot, its callback and the validation of it.
#include "CQVResourceCallbackWrapper.h"

#include <mutex>
#include <utility>

#include "CResourceHolderSnapshot.h"
#include "qv/QVSmartPtr.h"
#include "qvtk/IQVResourceCallBack.h"
#include "qvtk/IQVResourceHolder.h"

namespace qvtk {

CQVResourceCallbackWrapper::CQVResourceCallbackWrapper() : m_pSnapshot(std::make_unique<CResourceHolderSnapshot>()) {}

CQVResourceCallbackWrapper::~CQVResourceCallbackWrapper() = default;

HRESULT CQVResourceCallbackWrapper::FinalConstruct2(CQVResourceCallbacksMgr* manager, qv::IQVUnknown* holder,
                                                    qv::IQVUnknown* server, qv::QVBSTR text) {
    m_pManager = manager;
    qv::QVSmartPtr<IQVResourceHolder> resourceHolder;
    HRESULT hr = holder->QueryInterface(&resourceHolder);
    if (FAILED(hr)) return hr;
    if (!resourceHolder) return E_NOINTERFACE;

    qv::QVSmartPtr<qv::IQVUnknown> callback;
    hr = resourceHolder->GetResourceCallBack(server, &callback);
    if (FAILED(hr)) return hr;
    if (!callback) return E_POINTER;

    qv::QVSmartPtr<IQVResourceCallBackInfo> info;
    hr = callback->QueryInterface(&info);
    if (FAILED(hr)) return hr;
    if (!info) return E_NOINTERFACE;
    qv::GUID guid;
    qv::QVBSTR name = nullptr, addInfo = nullptr;
    std::uint32_t processId = 0;
    hr = info->GetResourceCallBackInfo(&guid, &name, &processId, &addInfo);
    if (FAILED(hr)) return hr;
    m_pSnapshot->Take(guid, name, processId, addInfo);

    hr = m_pSnapshot->m_OwnAddInfo.AssignBSTR(text);
    if (FAILED(hr)) return hr;
    return m_GIT.CreateGITEntry(callback, m_uCallBackCookie);
}

void CQVResourceCallbackWrapper::FinalRelease() { m_GIT.DeleteGITEntry(m_uCallBackCookie); }

HRESULT CQVResourceCallbackWrapper::IsYourResourceCallBack(IQVResourceHolderWrapper* other) {
    if (other == nullptr) return E_POINTER;
    qv::GUID theirs;
    // Asked with no lock of ours held: other may be this very wrapper, or
    // one asking us at the same moment.
    const HRESULT hr = other->GetResourceHolderGuid(&theirs);
    if (FAILED(hr)) return hr;
    qv::GUID mine;
    GetResourceHolderGuid(&mine);
    return theirs == mine ? S_OK : S_FALSE;
}

HRESULT CQVResourceCallbackWrapper::GetResourceHolderGuid(qv::GUID* guid) {
    if (guid == nullptr) return E_POINTER;
    std::lock_guard lock(*this);
    *guid = m_pSnapshot->m_HolderGuid;
    return S_OK;
}

HRESULT CQVResourceCallbackWrapper::GetResourceHolderInfo(qv::GUID* guid, qv::QVBSTR* name,
                                                          std::uint32_t* processId, qv::QVBSTR* addInfo) {
    std::lock_guard lock(*this);
    return m_pSnapshot->Hand(guid, name, processId, addInfo, true);
}

HRESULT CQVResourceCallbackWrapper::SetAddInfo2(qv::QVBSTR text) {
    std::lock_guard lock(*this);
    return m_pSnapshot->m_OwnAddInfo.AssignBSTR(text);
}

HRESULT CQVResourceCallbackWrapper::ValidateCallback(std::uint64_t pass) {
    std::uint32_t cookie;
    {
        std::lock_guard lock(*this);
        if (m_uCallBackCookie == 0) return S_FALSE;
        if (m_bBusy || pass < m_uLastPass) return S_OK;
        m_bBusy = true;
        m_uLastPass = pass;
        cookie = m_uCallBackCookie;
    }

    bool alive = false;
    {
        qv::QVSmartPtr<IQVResourceCallBack> callback;
        if (m_GIT.GetInterfaceFromGlobal(cookie, IQVResourceCallBack::__uuid, reinterpret_cast<void**>(&callback)) ==
                S_OK &&
            callback)
            alive = callback->TestIfAlive() == S_OK;
    }

    std::uint32_t dead = 0;
    {
        std::lock_guard lock(*this);
        m_bBusy = false;
        if (!alive && m_uCallBackCookie == cookie) dead = std::exchange(m_uCallBackCookie, 0);
    }
    if (alive) return S_OK;
    // Releases the holder's callback, with no lock of ours held.
    m_GIT.DeleteGITEntry(dead);
    return S_FALSE;
}

HRESULT CQVResourceCallbackWrapper::IsValid() {
    std::lock_guard lock(*this);
    return m_uCallBackCookie != 0 ? S_OK : S_FALSE;
}

HRESULT CQVResourceCallbackWrapper::IsUsed() {
    return qv::QVUnknownAccess::RefCount(*this) >= 2 ? S_OK : S_FALSE;
}

}  // namespace qvtk
