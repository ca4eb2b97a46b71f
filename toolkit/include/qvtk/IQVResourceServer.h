// Interfaces of the resource server: arbitration of numbered resources
// among resource holders.
#pragma once

#include <cstdint>

#include "qv/IQVUnknown.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// Resources are numbered 0 to 63. Each can be locked exclusively by one
// holder and, independently, read-only by any number of holders; one holder
// may hold both locks of a resource. Locks are not counted: one unlock ends
// a lock however often it was granted. Mask operations reach resources 0 to
// 31 only (bit i is resource i).
//
// A holder argument is any interface of a resource-holder object; it must
// answer IQVResourceHolder, else that query's status is returned and
// nothing happens. A null holder or out pointer gives E_POINTER; out values
// are zeroed first, so a failing call leaves 0 in them. A number outside
// 0-63 gives E_INVALIDARG. The server never waits for another holder: a
// lock that cannot be granted is reported as not granted.

// What a holder uses to give up everything it holds on a server.
struct IQVResourceServerCallBack : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVResourceServerCallBack;

    // Releases every lock of holder, exclusive and read-only, on every
    // resource.
    virtual HRESULT QVUnlockAllResources(qv::IQVUnknown* holder) = 0;

protected:
    ~IQVResourceServerCallBack() = default;
};

// The server's first interface: exclusive locks only.
struct IQVResourceServer_Old : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVResourceServer_Old;

    virtual HRESULT QVUnlockAllResources(qv::IQVUnknown* holder) = 0;
    // Bit i of *locked is set when resource i is (now) held exclusively by
    // holder. S_OK even when some bits are refused.
    virtual HRESULT QVLockResources(std::uint32_t mask, std::uint32_t* locked, qv::IQVUnknown* holder) = 0;
    // *locked is 1 when holder (now) holds number exclusively. Granted when
    // nobody else holds it exclusively and no other holder reads it, unless
    // holder reads it too. A failure to make or register the lock's callback
    // is returned.
    virtual HRESULT QVLockResource(std::int32_t number, std::int32_t* locked, qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVUnlockResources(std::uint32_t mask, qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVUnlockResource(std::int32_t number, qv::IQVUnknown* holder) = 0;
    // Exclusive-lock state of resources 0 to 31, one bit each in exactly one
    // of the three masks.
    virtual HRESULT QVGetLockedResources(std::uint32_t* byCaller, std::uint32_t* byOther, std::uint32_t* free,
                                         qv::IQVUnknown* holder) = 0;
    // Exclusive-lock state of one resource: exactly one flag is 1.
    virtual HRESULT QVGetLockedResource(std::int32_t number, std::int32_t* byCaller, std::int32_t* byOther,
                                        std::int32_t* free, qv::IQVUnknown* holder) = 0;
    // Drops every lock whose callback is gone or no longer alive. S_OK.
    virtual HRESULT QVCheckUnlockAllResources() = 0;
    // Asks the holders of the mask's resources to unlock them. S_OK.
    virtual HRESULT QVTryUnlockResources(std::uint32_t mask) = 0;
    // Asks the read-only holders of number, in the order they were granted,
    // then its exclusive holder, to give it up, calling each with no lock of
    // the server held: a holder may unlock from inside the call. Does not
    // wait for them. S_OK, or E_INVALIDARG for a bad number.
    virtual HRESULT QVTryUnlockResource(std::int32_t number) = 0;

protected:
    ~IQVResourceServer_Old() = default;
};

// The full server interface: exclusive and read-only locks.
struct IQVResourceServer : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVResourceServer;

    virtual HRESULT QVUnlockAllResources(qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVLockResources(std::uint32_t mask, std::uint32_t* locked, qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVLockResource(std::int32_t number, std::int32_t* locked, qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVUnlockResources(std::uint32_t mask, qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVUnlockResource(std::int32_t number, qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVGetLockedResources(std::uint32_t* byCaller, std::uint32_t* byOther, std::uint32_t* free,
                                         qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVGetLockedResource(std::int32_t number, std::int32_t* byCaller, std::int32_t* byOther,
                                        std::int32_t* free, qv::IQVUnknown* holder) = 0;
    // Read-only locks: granted unless another holder holds the resource
    // exclusively.
    virtual HRESULT QVLockResourcesRO(std::uint32_t mask, std::uint32_t* locked, qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVLockResourceRO(std::int32_t number, std::int32_t* locked, qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVUnlockResourcesRO(std::uint32_t mask, qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVUnlockResourceRO(std::int32_t number, qv::IQVUnknown* holder) = 0;
    // Read-only state: by-caller and by-other may both be set; free means
    // nobody reads the resource.
    virtual HRESULT QVGetLockedResourcesRO(std::uint32_t* byCaller, std::uint32_t* byOther, std::uint32_t* free,
                                           qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVGetLockedResourceRO(std::int32_t number, std::int32_t* byCaller, std::int32_t* byOther,
                                          std::int32_t* free, qv::IQVUnknown* holder) = 0;
    virtual HRESULT QVCheckUnlockAllResources() = 0;
    virtual HRESULT QVTryUnlockResources(std::uint32_t mask) = 0;
    virtual HRESULT QVTryUnlockResource(std::int32_t number) = 0;

protected:
    ~IQVResourceServer() = default;
};

}  // namespace qvtk
