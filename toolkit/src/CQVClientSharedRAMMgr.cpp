// The client-side shared RAM manager.
#include "CQVClientSharedRAMMgr.h"

#include <mutex>

#include "qv/QVComObject.h"
#include "qv/QVSmartPtr.h"
#include "CQVClientSharedRAM.h"
#include "qvtk/IQVServerSharedRAM.h"
#include "QVToolkitPlatform.h"

namespace qvtk {

void CQVClientSharedRAMMgr::FinalRelease() { DeleteGITEntry(m_Cookie); }

HRESULT CQVClientSharedRAMMgr::ConnectLocalHost(const qv::CLSID& peer) {
    qv::IQVUnknown* object = nullptr;
    const HRESULT hr = QVCoCreateInstanceLocal(peer, nullptr, qv::IID_IQVUnknown, reinterpret_cast<void**>(&object));
    if (FAILED(hr)) return hr;
    if (object == nullptr) return E_POINTER;
    const HRESULT connected = ConnectPearMgr(object);
    object->Release();
    return connected;
}

HRESULT CQVClientSharedRAMMgr::ConnectPearMgr(qv::IQVUnknown* peer) {
    if (peer == nullptr) return E_INVALIDARG;
    std::lock_guard guard(*this);
    if (m_Cookie != 0) return E_INVALIDARG;
    // Only proves the kind of object; the table keeps the peer itself.
    IQVServerSharedRAMMgr* manager = nullptr;
    if (HRESULT hr = peer->QueryInterface(IQVServerSharedRAMMgr::__uuid, reinterpret_cast<void**>(&manager));
        FAILED(hr))
        return hr;
    if (manager == nullptr) return E_NOINTERFACE;
    manager->Release();
    return CreateGITEntry(peer, m_Cookie);
}

HRESULT CQVClientSharedRAMMgr::CreateClientSharedRAM(const qv::GUID& id, int size, qv::IQVUnknown** block) {
    if (block == nullptr) return E_POINTER;
    *block = nullptr;
    if (size <= 0) return E_INVALIDARG;
    std::uint32_t cookie;
    {
        std::lock_guard guard(*this);
        cookie = m_Cookie;
    }
    if (cookie == 0) return E_INVALIDARG;

    qv::QVSmartPtr<IQVServerSharedRAMMgr> peer;
    if (HRESULT hr = GetInterfaceFromGlobal(cookie, IQVServerSharedRAMMgr::__uuid, reinterpret_cast<void**>(&peer));
        FAILED(hr))
        return hr;
    if (!peer) return E_NOINTERFACE;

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
