// Interface of the read/write priority holder.
#pragma once

#include "qv/IQVUnknown.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// Read/write activity by priority level, 0 (lowest) to 16, shared by every
// holder of the process.
struct IQVRWPriorityHolder : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVRWPriorityHolder;

    // A non-zero state enters activity at level, 0 leaves it. *granted is 1
    // for a leave and for a granted entry, 0 for an entry refused because a
    // higher level was entered within the last 2000 ms. S_OK either way;
    // E_POINTER for a null granted, E_INVALIDARG for a level outside 0-16.
    virtual HRESULT SetRWPriorityState(int level, int state, int* granted) = 0;

protected:
    ~IQVRWPriorityHolder() = default;
};

}  // namespace qvtk
