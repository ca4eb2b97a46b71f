// The resource client: a proxy that passes every call on to one connected
// resource server.
#pragma once

#include <atomic>
#include <cstdint>

#include "qv/QVComObjectRoot.h"
#include "CGITWrapper.h"
#include "qvtk/IQVResourceClient.h"
#include "qvtk/IQVResourceServer.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// Holds the server as a cookie of the global interface table, written once
// by the first successful ConnectPearServer and revoked at the final
// release. Calls are passed on with no lock of the client held.
class CQVResourceClient : public qv::QVComObjectRoot<CQVResourceClient, &CLINFO_QVResourceClient>,
                          public IQVResourceServer_Old,
                          public IQVResourceClient {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVResourceServer_Old, IQVResourceClient>(iid, out);
    }
    void FinalRelease();

    HRESULT ConnectPearServer(qv::IQVUnknown* server) override;
    HRESULT QVUnlockAllResources(qv::IQVUnknown* holder) override;
    HRESULT QVLockResources(std::uint32_t mask, std::uint32_t* locked, qv::IQVUnknown* holder) override;
    HRESULT QVLockResource(std::int32_t number, std::int32_t* locked, qv::IQVUnknown* holder) override;
    HRESULT QVUnlockResources(std::uint32_t mask, qv::IQVUnknown* holder) override;
    HRESULT QVUnlockResource(std::int32_t number, qv::IQVUnknown* holder) override;
    HRESULT QVGetLockedResources(std::uint32_t* byCaller, std::uint32_t* byOther, std::uint32_t* free,
                                 qv::IQVUnknown* holder) override;
    HRESULT QVGetLockedResource(std::int32_t number, std::int32_t* byCaller, std::int32_t* byOther,
                                std::int32_t* free, qv::IQVUnknown* holder) override;
    HRESULT QVLockResourcesRO(std::uint32_t mask, std::uint32_t* locked, qv::IQVUnknown* holder) override;
    HRESULT QVLockResourceRO(std::int32_t number, std::int32_t* locked, qv::IQVUnknown* holder) override;
    HRESULT QVUnlockResourcesRO(std::uint32_t mask, qv::IQVUnknown* holder) override;
    HRESULT QVUnlockResourceRO(std::int32_t number, qv::IQVUnknown* holder) override;
    HRESULT QVGetLockedResourcesRO(std::uint32_t* byCaller, std::uint32_t* byOther, std::uint32_t* free,
                                   qv::IQVUnknown* holder) override;
    HRESULT QVGetLockedResourceRO(std::int32_t number, std::int32_t* byCaller, std::int32_t* byOther,
                                  std::int32_t* free, qv::IQVUnknown* holder) override;
    HRESULT QVCheckUnlockAllResources() override;
    HRESULT QVTryUnlockResources(std::uint32_t mask) override;
    HRESULT QVTryUnlockResource(std::int32_t number) override;

private:
    // Runs call on the peer's IQVResourceServer; E_INVALIDARG when none is
    // connected, the resolution's status when it cannot be reached.
    template <class Call>
    HRESULT OnPeer(Call&& call);

    CGITWrapper m_GIT;
    std::atomic<std::uint32_t> m_uPeerCookie{0};
};

}  // namespace qvtk
