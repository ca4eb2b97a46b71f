// The component that reports whether the pinned-memory registry is open.
#pragma once

#include "qv/QVComObjectRoot.h"
#include "qvtk/IQVToolkitDriverMemory.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// Holds nothing: every answer comes from the process's registry.
class CQVToolkitDriver : public qv::QVComObjectRoot<CQVToolkitDriver, &CLINFO_QVToolkitDriver>,
                         public IQVToolkitDriverMemory {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVToolkitDriverMemory>(iid, out);
    }

    HRESULT IsQVToolkitDriverOpened() override;
    HRESULT GetLockedMemoryStats(QVTollkitMemoryStats* stats) override;
};

}  // namespace qvtk
