// The toolkit's per-thread initialisation holder.
#pragma once

#include "qv/osutil.h"
#include "qv/status.h"

namespace qvtk {

// Toolkit worker threads make one at their start. Nothing needs setting up
// on this platform: the priority and the flag are ignored and m_hres is 0.
class CoInitializeExHolder {
public:
    CoInitializeExHolder(qv::CoInitializeExHolder::thread_priorities priority, bool flag) : m_hres(S_OK) {}
    ~CoInitializeExHolder() {}

    HRESULT m_hres;
};

}  // namespace qvtk
