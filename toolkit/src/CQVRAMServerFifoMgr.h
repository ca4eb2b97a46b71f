// The server FIFO manager: creates server FIFOs and finds them by GUID.
#pragma once

#include "CGITWrapper.h"
#include "CListedObjects.h"
#include "qv/QVComObjectRoot.h"
#include "qvtk/IQVRAMServerFifoMgr.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

class CQVRAMServerFifo;
struct IQVRAMServerFifo;

// The FIFOs are listed as CListedObjects says, under the object's own mutex.
class CQVRAMServerFifoMgr : public qv::QVComObjectRoot<CQVRAMServerFifoMgr, &CLINFO_QVRAMServerFifoMgr>,
                            public CGITWrapper,
                            public IQVRAMServerFifoMgrEx,
                            public IQVRAMServerFifoMgrEx2 {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVRAMServerFifoMgr, IQVRAMServerFifoMgrEx, IQVRAMServerFifoMgr2,
                                 IQVRAMServerFifoMgrEx2>(iid, out);
    }

    HRESULT CreateServerFifo(int writer, int size, qv::IQVUnknown** fifo) override;
    HRESULT CreateServerFifoEx(int writer, int size, qv::IQVUnknown** fifo, int lock) override;
    HRESULT CreateServerFifo(int writer, long size, qv::IQVUnknown** fifo) override;
    HRESULT CreateServerFifoEx(int writer, long size, qv::IQVUnknown** fifo, int lock) override;
    HRESULT GetFifoByGUID(const qv::GUID& id, qv::IQVUnknown** fifo) override;

    // Called by a FIFO as it ends: takes off the entry that is
    // fifo itself. S_OK.
    HRESULT RemoveFifoByGUID(const qv::GUID& id, const CQVRAMServerFifo* fifo);

private:
    CListedObjects<CQVRAMServerFifo, IQVRAMServerFifo, CQVRAMServerFifoMgr> m_Fifos{*this};
};

}  // namespace qvtk
