// The processor priority holder: a placeholder on this platform.
#pragma once

#include "qv/QVComObjectRoot.h"
#include "qvtk/IQVCPUPriorityHolder.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// Answers its interface and does nothing else.
class CQVCPUPriorityHolder : public qv::QVComObjectRoot<CQVCPUPriorityHolder, &CLINFO_QVCPUPriorityHolder>,
                             public IQVCPUPriorityHolder {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVCPUPriorityHolder>(iid, out);
    }
};

}  // namespace qvtk
