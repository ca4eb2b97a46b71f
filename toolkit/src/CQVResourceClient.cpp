// The resource client: the connection and the sixteen passed-on calls.
#include "CQVResourceClient.h"

#include <mutex>

#include "qv/QVSmartPtr.h"

namespace qvtk {

void CQVResourceClient::FinalRelease() {
    std::uint32_t cookie = m_uPeerCookie.exchange(0);
    m_GIT.DeleteGITEntry(cookie);
}

HRESULT CQVResourceClient::ConnectPearServer(qv::IQVUnknown* server) {
    // Serialises connections, so that two racing calls cannot both connect.
    std::lock_guard lock(*this);
    if (m_uPeerCookie.load() != 0) return E_INVALIDARG;
    if (server == nullptr) return E_POINTER;
    qv::QVSmartPtr<IQVResourceServer> resourceServer;
    HRESULT hr = server->QueryInterface(&resourceServer);
    if (FAILED(hr)) return hr;
    if (!resourceServer) return E_NOINTERFACE;
    resourceServer = nullptr;
    std::uint32_t cookie = 0;
    hr = m_GIT.CreateGITEntry(server, cookie);
    if (SUCCEEDED(hr)) m_uPeerCookie.store(cookie);
    return hr;
}

template <class Call>
HRESULT CQVResourceClient::OnPeer(Call&& call) {
    const std::uint32_t cookie = m_uPeerCookie.load();
    if (cookie == 0) return E_INVALIDARG;
    qv::QVSmartPtr<IQVResourceServer> server;
    const HRESULT hr = m_GIT.GetInterfaceFromGlobal(cookie, IQVResourceServer::__uuid, reinterpret_cast<void**>(&server));
    if (FAILED(hr)) return hr;
    if (!server) return E_NOINTERFACE;
    return call(server.get());
}

HRESULT CQVResourceClient::QVUnlockAllResources(qv::IQVUnknown* holder) {
    if (holder == nullptr) return E_POINTER;
    return OnPeer([&](IQVResourceServer* s) { return s->QVUnlockAllResources(holder); });
}

HRESULT CQVResourceClient::QVLockResources(std::uint32_t mask, std::uint32_t* locked, qv::IQVUnknown* holder) {
    if (locked == nullptr || holder == nullptr) return E_POINTER;
    *locked = 0;
    return OnPeer([&](IQVResourceServer* s) { return s->QVLockResources(mask, locked, holder); });
}

HRESULT CQVResourceClient::QVLockResource(std::int32_t number, std::int32_t* locked, qv::IQVUnknown* holder) {
    if (locked == nullptr || holder == nullptr) return E_POINTER;
    *locked = 0;
    return OnPeer([&](IQVResourceServer* s) { return s->QVLockResource(number, locked, holder); });
}

HRESULT CQVResourceClient::QVUnlockResources(std::uint32_t mask, qv::IQVUnknown* holder) {
    if (holder == nullptr) return E_POINTER;
    return OnPeer([&](IQVResourceServer* s) { return s->QVUnlockResources(mask, holder); });
}

HRESULT CQVResourceClient::QVUnlockResource(std::int32_t number, qv::IQVUnknown* holder) {
    if (holder == nullptr) return E_POINTER;
    return OnPeer([&](IQVResourceServer* s) { return s->QVUnlockResource(number, holder); });
}

HRESULT CQVResourceClient::QVGetLockedResources(std::uint32_t* byCaller, std::uint32_t* byOther,
                                                std::uint32_t* free, qv::IQVUnknown* holder) {
    if (byCaller == nullptr || byOther == nullptr || free == nullptr || holder == nullptr) return E_POINTER;
    *byCaller = *byOther = *free = 0;
    return OnPeer([&](IQVResourceServer* s) { return s->QVGetLockedResources(byCaller, byOther, free, holder); });
}

HRESULT CQVResourceClient::QVGetLockedResource(std::int32_t number, std::int32_t* byCaller, std::int32_t* byOther,
                                               std::int32_t* free, qv::IQVUnknown* holder) {
    if (byCaller == nullptr || byOther == nullptr || free == nullptr || holder == nullptr) return E_POINTER;
    *byCaller = *byOther = *free = 0;
    return OnPeer(
        [&](IQVResourceServer* s) { return s->QVGetLockedResource(number, byCaller, byOther, free, holder); });
}

HRESULT CQVResourceClient::QVLockResourcesRO(std::uint32_t mask, std::uint32_t* locked, qv::IQVUnknown* holder) {
    if (locked == nullptr || holder == nullptr) return E_POINTER;
    *locked = 0;
    return OnPeer([&](IQVResourceServer* s) { return s->QVLockResourcesRO(mask, locked, holder); });
}

HRESULT CQVResourceClient::QVLockResourceRO(std::int32_t number, std::int32_t* locked, qv::IQVUnknown* holder) {
    if (locked == nullptr || holder == nullptr) return E_POINTER;
    *locked = 0;
    return OnPeer([&](IQVResourceServer* s) { return s->QVLockResourceRO(number, locked, holder); });
}

HRESULT CQVResourceClient::QVUnlockResourcesRO(std::uint32_t mask, qv::IQVUnknown* holder) {
    if (holder == nullptr) return E_POINTER;
    return OnPeer([&](IQVResourceServer* s) { return s->QVUnlockResourcesRO(mask, holder); });
}

HRESULT CQVResourceClient::QVUnlockResourceRO(std::int32_t number, qv::IQVUnknown* holder) {
    if (holder == nullptr) return E_POINTER;
    return OnPeer([&](IQVResourceServer* s) { return s->QVUnlockResourceRO(number, holder); });
}

HRESULT CQVResourceClient::QVGetLockedResourcesRO(std::uint32_t* byCaller, std::uint32_t* byOther,
                                                  std::uint32_t* free, qv::IQVUnknown* holder) {
    if (byCaller == nullptr || byOther == nullptr || free == nullptr || holder == nullptr) return E_POINTER;
    *byCaller = *byOther = *free = 0;
    return OnPeer([&](IQVResourceServer* s) { return s->QVGetLockedResourcesRO(byCaller, byOther, free, holder); });
}

HRESULT CQVResourceClient::QVGetLockedResourceRO(std::int32_t number, std::int32_t* byCaller,
                                                 std::int32_t* byOther, std::int32_t* free,
                                                 qv::IQVUnknown* holder) {
    if (byCaller == nullptr || byOther == nullptr || free == nullptr || holder == nullptr) return E_POINTER;
    *byCaller = *byOther = *free = 0;
    return OnPeer(
        [&](IQVResourceServer* s) { return s->QVGetLockedResourceRO(number, byCaller, byOther, free, holder); });
}

HRESULT CQVResourceClient::QVCheckUnlockAllResources() {
    return OnPeer([&](IQVResourceServer* s) { return s->QVCheckUnlockAllResources(); });
}

HRESULT CQVResourceClient::QVTryUnlockResources(std::uint32_t mask) {
    return OnPeer([&](IQVResourceServer* s) { return s->QVTryUnlockResources(mask); });
}

HRESULT CQVResourceClient::QVTryUnlockResource(std::int32_t number) {
    return OnPeer([&](IQVResourceServer* s) { return s->QVTryUnlockResource(number); });
}

}  // namespace qvtk
