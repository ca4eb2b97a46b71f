// The diagnostic counters: a placeholder on this platform.
#pragma once

#include "qv/QVComObjectRoot.h"
#include "qvtk/IDiagCounters.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// Answers its interface and counts nothing.
class CDiagCounters : public qv::QVComObjectRoot<CDiagCounters, &CLINFO_DiagCounters>, public IDiagCounters {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IDiagCounters>(iid, out);
    }
};

}  // namespace qvtk
