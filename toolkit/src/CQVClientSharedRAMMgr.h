// The client-side shared RAM manager: makes views through a server-side
// manager of the same process.
#pragma once

#include <cstdint>

#include "qv/QVComObjectRoot.h"
#include "CGITWrapper.h"
#include "qvtk/IQVClientSharedRAM.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// The peer is held in the global interface table from ConnectPearMgr to the
// final release; the object's own mutex guards the cookie.
class CQVClientSharedRAMMgr : public qv::QVComObjectRoot<CQVClientSharedRAMMgr, &CLINFO_QVClientSharedRAMMgr>,
                              public CGITWrapper,
                              public IQVClientSharedRAMMgr {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVClientSharedRAMMgr>(iid, out);
    }
    void FinalRelease();

    HRESULT ConnectLocalHost(const qv::CLSID& peer) override;
    HRESULT ConnectPearMgr(qv::IQVUnknown* peer) override;
    HRESULT CreateClientSharedRAM(const qv::GUID& id, int size, qv::IQVUnknown** block) override;

private:
    std::uint32_t m_Cookie = 0;
};

}  // namespace qvtk
