// Interface of the locked-memory component.
#pragma once

#include <cstdint>

#include "qv/IQVUnknown.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// One block of memory locked against paging, of the largest size the
// system grants between a maximum and a minimum.
struct IQVLockedMemory : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVLockedMemory;

    // Tries the maximum (at most 2^32 - page size, rounded up to whole
    // pages), then 512 KiB less each time, down to the minimum; keeps the
    // first size that can be mapped and locked. S_OK; E_ACCESSDENIED when
    // the object already holds a block; E_INVALIDARG for a minimum of 0 or
    // above the capped maximum; E_OUTOFMEMORY when no size could be locked
    // (the object is then empty again).
    virtual HRESULT AllocateAndLockMemory(std::uint32_t maximumSize, std::uint32_t minimumSize) = 0;
    // The block's address and size (null and 0 without a block); E_POINTER
    // when either pointer is null.
    virtual HRESULT GetParameters(std::uint8_t** address, std::uint32_t* size) = 0;

protected:
    ~IQVLockedMemory() = default;
};

}  // namespace qvtk
