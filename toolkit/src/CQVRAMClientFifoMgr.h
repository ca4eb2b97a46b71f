// The client FIFO manager: makes FIFO pairs through a server FIFO manager of
// the same process.
#pragma once

#include "CGITWrapper.h"
#include "CPeerManagerLink.h"
#include "qv/QVComObjectRoot.h"
#include "qvtk/IQVRAMClientFifoMgr.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// The peer is held as CPeerManagerLink says, from ConnectPearMgr to the
// final release.
class CQVRAMClientFifoMgr : public qv::QVComObjectRoot<CQVRAMClientFifoMgr, &CLINFO_QVRAMClientFifoMgr>,
                            public CGITWrapper,
                            public IQVRAMClientFifoMgr,
                            public IQVRAMClientFifoMgr2 {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVRAMClientFifoMgr, IQVRAMClientFifoMgr2>(iid, out);
    }
    void FinalRelease();

    HRESULT ConnectRemoteHost(qv::QVBSTR host, const qv::CLSID& peer) override;
    HRESULT ConnectLocalHost(const qv::CLSID& peer) override;
    HRESULT ConnectPearMgr(qv::IQVUnknown* peer) override;
    HRESULT CreateClientFifo(int writer, int maxRingSize, int minRingSize, int sizeFloor, int* ringSize,
                             qv::IQVUnknown** fifo) override;
    HRESULT CreateClientFifo(int writer, long maxRingSize, long minRingSize, long sizeFloor, long* ringSize,
                             qv::IQVUnknown** fifo) override;

private:
    CPeerManagerLink<CQVRAMClientFifoMgr> m_Peer{*this, *this};
};

}  // namespace qvtk
