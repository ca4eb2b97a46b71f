// The per-lock callback: binding, answers on behalf of its holder, and the
// final release that unlists it.
#include "CQVResourceCallBack.h"

#include "qv/QVSmartPtr.h"
#include "CQVResourceHolderInternalFrThr.h"
#include "qvtk/IQVResourceServer.h"

namespace qvtk {

HRESULT CQVResourceCallBack::FinalConstruct2(CQVResourceHolderInternalFrThr* holder, qv::IQVUnknown* server) {
    m_pHolder = holder;
    holder->ControllingUnknown()->AddRef();

    qv::QVSmartPtr<IQVResourceServerCallBack> unlockAll;
    HRESULT hr = server->QueryInterface(&unlockAll);
    if (FAILED(hr)) return hr;
    if (!unlockAll) return E_NOINTERFACE;
    unlockAll = nullptr;

    // Not listed yet, so nobody else reads the cookie.
    hr = m_GIT.CreateGITEntry(server, m_uServerCookie);
    if (FAILED(hr)) return hr;
    return holder->AddCallBack(this);
}

void CQVResourceCallBack::FinalRelease() {
    CQVResourceHolderInternalFrThr* holder = m_pHolder;
    if (holder == nullptr) return;
    // Unlisted under the holder's lock; the server and the holder are let
    // go with no lock held, since either release may be their last.
    std::uint32_t serverCookie = holder->RemoveCallBack(this);
    m_GIT.DeleteGITEntry(serverCookie);
    m_pHolder = nullptr;
    holder->ControllingUnknown()->Release();
}

HRESULT CQVResourceCallBack::GetResourceHolderGuid(qv::GUID* guid) {
    if (guid == nullptr) return E_POINTER;
    if (m_pHolder == nullptr) return E_NOT_VALID_STATE;
    *guid = m_pHolder->Guid();
    return S_OK;
}

HRESULT CQVResourceCallBack::TryUnlockResource(std::int32_t number) {
    if (m_pHolder != nullptr) m_pHolder->NotifyClient(number);
    return S_OK;
}

HRESULT CQVResourceCallBack::GetResourceCallBackInfo(qv::GUID* guid, qv::QVBSTR* name, std::uint32_t* processId,
                                                     qv::QVBSTR* addInfo) {
    if (m_pHolder == nullptr) return E_NOT_VALID_STATE;
    return m_pHolder->GetResourceHolderInfo(guid, name, processId, addInfo);
}

}  // namespace qvtk
