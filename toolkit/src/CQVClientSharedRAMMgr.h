// The client-side shared RAM manager: makes views through a server-side
// manager of the same process.
#pragma once

#include "CGITWrapper.h"
#include "CPeerManagerLink.h"
#include "qv/QVComObjectRoot.h"
#include "qvtk/IQVClientSharedRAM.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// The peer is held as CPeerManagerLink says, from ConnectPearMgr to the
// final release.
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
    CPeerManagerLink<CQVClientSharedRAMMgr> m_Peer{*this, *this};
};

}  // namespace qvtk
