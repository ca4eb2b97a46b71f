// Interface of the processor priority holder, which offers nothing here.
#pragma once

#include "qv/IQVUnknown.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// No operation beyond the three of IQVUnknown on this platform.
struct IQVCPUPriorityHolder : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVCPUPriorityHolder;

protected:
    ~IQVCPUPriorityHolder() = default;
};

}  // namespace qvtk
