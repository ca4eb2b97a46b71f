// Interface of the component that reports on the pinned-memory registry.
#pragma once

#include <cstdint>

#include "qv/IQVUnknown.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// Locked-memory statistics as the component hands them out; nothing is
// counted on this platform, so all 48 bytes are zero.
struct QVTollkitMemoryStats {
    std::uint64_t Values[6];
};
static_assert(sizeof(QVTollkitMemoryStats) == 48);

struct IQVToolkitDriverMemory : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVToolkitDriverMemory;

    // S_OK while the registry is open (always, once the toolkit is loaded),
    // S_FALSE otherwise.
    virtual HRESULT IsQVToolkitDriverOpened() = 0;
    // Fills *stats; E_POINTER for null, or the registry's failure with
    // *stats zeroed.
    virtual HRESULT GetLockedMemoryStats(QVTollkitMemoryStats* stats) = 0;

protected:
    ~IQVToolkitDriverMemory() = default;
};

}  // namespace qvtk
