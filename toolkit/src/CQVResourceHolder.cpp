// The holder facade: creation of the internal holder and the forwarding of
// every call to it.
#include "CQVResourceHolder.h"

#include "qv/QVSmartPtr.h"
#include "qvtk/IQVResourceHolder.h"

namespace qvtk {

// Makes the internal holder and keeps nothing but its table cookie: the local pointer goes at
// return, so every later call has to come back through that cookie. If creation or registration
// fails, the failing status is the result and the facade has no internal holder to use.
HRESULT CQVResourceHolder::FinalConstruct() {
    qv::QVSmartPtr<IQVResourceHolderInternalFrThr> internal;
    HRESULT hr = internal.CoCreateInstance(CLSID_QVResourceHolderInternalFrThr);
    if (FAILED(hr)) return hr;
    if (!internal) return E_NOINTERFACE;
    return internal->GetSelfCookie(&m_uInternalCookie);
}

// The internal holder is told to give its locks up before the cookie is revoked, because the
// cookie is the facade's one way to reach it. With cookie 0 there is nothing to free or revoke. If
// the holder cannot be resolved, the cookie is still revoked.
void CQVResourceHolder::FinalRelease() {
    if (m_uInternalCookie == 0) return;
    qv::QVSmartPtr<IQVResourceHolderInternalFrThr> internal;
    if (m_GIT.GetInterfaceFromGlobal(m_uInternalCookie, IQVResourceHolderInternalFrThr::__uuid,
                                     reinterpret_cast<void**>(&internal)) == S_OK &&
        internal)
        internal->FreeAllResourcesFinal();
    m_GIT.DeleteGITEntry(m_uInternalCookie);
}

// Resolves the cookie afresh for each call, to the very interface that declares the wanted method:
// SetAddInfo asks for IQVResourceHolderInfo, FreeAllResources for IQVResourceHolder. The smart
// pointer keeps its reference until call has returned, and the call's own status goes back
// unchanged.
template <class Interface, class Call>
HRESULT CQVResourceHolder::Forward(Call&& call) {
    if (m_uInternalCookie == 0) return E_INVALIDARG;
    qv::QVSmartPtr<Interface> internal;
    const HRESULT hr =
        m_GIT.GetInterfaceFromGlobal(m_uInternalCookie, Interface::__uuid, reinterpret_cast<void**>(&internal));
    if (FAILED(hr)) return hr;
    if (!internal) return E_NOINTERFACE;
    return call(internal.get());
}

HRESULT CQVResourceHolder::GetResourceCallBack(qv::IQVUnknown* server, qv::IQVUnknown** callback) {
    return Forward<IQVResourceHolder>([&](IQVResourceHolder* h) { return h->GetResourceCallBack(server, callback); });
}

HRESULT CQVResourceHolder::IsYourResourceCallBack(qv::IQVUnknown* callback) {
    return Forward<IQVResourceHolder>([&](IQVResourceHolder* h) { return h->IsYourResourceCallBack(callback); });
}

HRESULT CQVResourceHolder::FreeAllResources() {
    return Forward<IQVResourceHolder>([&](IQVResourceHolder* h) { return h->FreeAllResources(); });
}

HRESULT CQVResourceHolder::SetClientCallBack(qv::IQVUnknown* callback) {
    return Forward<IQVResourceHolderEx>([&](IQVResourceHolderEx* h) { return h->SetClientCallBack(callback); });
}

HRESULT CQVResourceHolder::SetAddInfo(qv::QVBSTR text) {
    return Forward<IQVResourceHolderInfo>([&](IQVResourceHolderInfo* h) { return h->SetAddInfo(text); });
}

HRESULT CQVResourceHolder::GetResourceHolderInfo(qv::GUID* guid, qv::QVBSTR* name, std::uint32_t* processId,
                                                 qv::QVBSTR* addInfo) {
    return Forward<IQVResourceHolderInfo2>(
        [&](IQVResourceHolderInfo2* h) { return h->GetResourceHolderInfo(guid, name, processId, addInfo); });
}

HRESULT CQVResourceHolder::SetResourceHolderInfo(qv::GUID guid, qv::QVBSTR name, std::uint32_t processId,
                                                 qv::QVBSTR addInfo) {
    return Forward<IQVResourceHolderInfo3>(
        [&](IQVResourceHolderInfo3* h) { return h->SetResourceHolderInfo(guid, name, processId, addInfo); });
}

}  // namespace qvtk
