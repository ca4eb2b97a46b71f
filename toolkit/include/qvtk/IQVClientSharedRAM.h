// Interfaces of a client view of a shared RAM block and of its manager.
#pragma once

#include <cstdint>

#include "qv/IQVUnknown.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// A second mapping of a server block's bytes; the block lives as long as
// the view does.
struct IQVClientSharedRAM : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVClientSharedRAM;

    // E_POINTER for null.
    virtual HRESULT GetIdGuid(qv::GUID* id) = 0;
    // The view's own mapping (not the server block's address) and its size.
    // E_POINTER when either is null.
    virtual HRESULT GetParameters(std::uint8_t** data, int* size) = 0;

protected:
    ~IQVClientSharedRAM() = default;
};

// Works with a server-side manager of the same process and makes views.
struct IQVClientSharedRAMMgr : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVClientSharedRAMMgr;

    // Components are never made in another process on this platform:
    // E_NOTIMPL.
    virtual HRESULT ConnectLocalHost(const qv::CLSID& peer) = 0;
    // peer must be a server-side manager; it is kept for the manager's life.
    // E_INVALIDARG for null or when already connected, the peer's own
    // status when it is not a server-side manager.
    virtual HRESULT ConnectPearMgr(qv::IQVUnknown* peer) = 0;
    // Has the peer create a new block (id, or a new GUID for the zero one)
    // and maps it a second time. E_POINTER for a null out, E_INVALIDARG for
    // a size of 0 or less or an unconnected manager; any failure of the
    // peer or the section as it came, with nothing left behind.
    virtual HRESULT CreateClientSharedRAM(const qv::GUID& id, int size, qv::IQVUnknown** block) = 0;

protected:
    ~IQVClientSharedRAMMgr() = default;
};

}  // namespace qvtk
