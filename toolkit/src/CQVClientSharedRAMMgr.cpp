// The client-side shared RAM manager.
#include "CQVClientSharedRAMMgr.h"


#include "qv/QVComObject.h"
#include "qv/QVSmartPtr.h"
#include "CQVClientSharedRAM.h"
#include "qvtk/IQVServerSharedRAM.h"
#include "QVToolkitPlatform.h"

namespace qvtk {

void CQVClientSharedRAMMgr::FinalRelease() { m_Peer.Drop(); }

HRESULT CQVClientSharedRAMMgr::ConnectLocalHost(const qv::CLSID& peer) {
    return m_Peer.ConnectNew(
        [&](void** object) { return QVCoCreateInstanceLocal(peer, nullptr, qv::IID_IQVUnknown, object); },
        IQVServerSharedRAMMgr::__uuid);
}

HRESULT CQVClientSharedRAMMgr::ConnectPearMgr(qv::IQVUnknown* peer) {
    return m_Peer.Connect(peer, IQVServerSharedRAMMgr::__uuid);
}

HRESULT CQVClientSharedRAMMgr::CreateClientSharedRAM(const qv::GUID& id, int size, qv::IQVUnknown** block) {
    if (block == nullptr) return E_POINTER;
    *block = nullptr;
    if (size <= 0) return E_INVALIDARG;
    qv::QVSmartPtr<IQVServerSharedRAMMgr> peer;
    if (HRESULT hr = m_Peer.Peer(IQVServerSharedRAMMgr::__uuid, reinterpret_cast<void**>(&peer)); FAILED(hr))
        return hr;

    qv::QVComObject<CQVClientSharedRAM>* view = nullptr;
    if (HRESULT hr = qv::QVComObject<CQVClientSharedRAM>::CreateInstance(&view); hr != S_OK) return hr;
    // Every early return below drops the new view and, with the temporary
    // references, the server block made for it.
    qv::QVSmartPtr<qv::IQVUnknown> created(view->GetNonDelegatingUnknown());

    qv::QVSmartPtr<qv::IQVUnknown> server;
    if (HRESULT hr = peer->CreateServerSharedRAM(id, size, &server); FAILED(hr)) return hr;
    if (!server) return E_POINTER;
    qv::QVSmartPtr<IQVServerSharedRAM> serverBlock;
    if (HRESULT hr = server->QueryInterface(IQVServerSharedRAM::__uuid, reinterpret_cast<void**>(&serverBlock));
        FAILED(hr))
        return hr;
    if (!serverBlock) return E_NOINTERFACE;
    if (HRESULT hr = view->FinalConstruct2(size, serverBlock); FAILED(hr)) return hr;

    *block = created.Detach();
    return S_OK;
}

}  // namespace qvtk
