// The client FIFO manager: makes FIFO pairs through a server FIFO manager of
// the same process.
#pragma once

#include <cstdint>

#include "qv/QVComObjectRoot.h"
#include "CGITWrapper.h"
#include "qvtk/IQVRAMClientFifoMgr.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// The peer is held in the global interface table from ConnectPearMgr to the
// final release; the object's own mutex guards the cookie.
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
    std::uint32_t m_Cookie = 0;
};

}  // namespace qvtk
