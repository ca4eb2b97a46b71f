// Interface of the resource client: a proxy for one resource server.
#pragma once

#include <cstdint>

#include "qv/IQVUnknown.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// Every operation after ConnectPearServer checks its pointers as the server
// does (E_POINTER), answers E_INVALIDARG while no server is connected, and
// otherwise returns what the server's operation of the same name returns
// (IQVResourceServer).
struct IQVResourceClient : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVResourceClient;

    // Connects the client, once, to server, which must answer
    // IQVResourceServer (else that query's status). E_INVALIDARG when a
    // server is connected already, E_POINTER for null.
    virtual HRESULT ConnectPearServer(qv::IQVUnknown* server) = 0;
    virtual HRESULT QVLockResources(std::uint32_t mask, std::uint32_t* locked, qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVLockResource(std::int32_t number, std::int32_t* locked, qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVUnlockResources(std::uint32_t mask, qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVUnlockResource(std::int32_t number, qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVGetLockedResources(std::uint32_t* byCaller, std::uint32_t* byOther, std::uint32_t* free,
                                         qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVGetLockedResource(std::int32_t number, std::int32_t* byCaller, std::int32_t* byOther,
                                        std::int32_t* free, qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVLockResourcesRO(std::uint32_t mask, std::uint32_t* locked, qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVLockResourceRO(std::int32_t number, std::int32_t* locked, qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVUnlockResourcesRO(std::uint32_t mask, qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVUnlockResourceRO(std::int32_t number, qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVGetLockedResourcesRO(std::uint32_t* byCaller, std::uint32_t* byOther, std::uint32_t* free,
                                           qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVGetLockedResourceRO(std::int32_t number, std::int32_t* byCaller, std::int32_t* byOther,
                                          std::int32_t* free, qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVCheckUnlockAllResources() = 0;
    virtual HRESULT QVTryUnlockResources(std::uint32_t mask) = 0;
    virtual HRESULT QVTryUnlockResource(std::int32_t number) = 0;

protected:
    ~IQVResourceClient() = default;
};

}  // namespace qvtk
