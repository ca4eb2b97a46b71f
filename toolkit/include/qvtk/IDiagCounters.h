// Interface of the diagnostic counters, which count nothing here.
#pragma once

#include "qv/IQVUnknown.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// No operation beyond the three of IQVUnknown on this platform.
struct IDiagCounters : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IDiagCounters;

protected:
    ~IDiagCounters() = default;
};

}  // namespace qvtk
