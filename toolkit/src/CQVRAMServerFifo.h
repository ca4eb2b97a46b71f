// The server end of a RAM FIFO: owns the ring's section and the
// authoritative chunk list.
#pragma once

#include <cstdint>

#include "qv/QVComObjectRoot.h"
#include "CGITWrapper.h"
#include "CQVRAMCommonFifo.h"
#include "qvtk/IQVRAMFifo.h"
#include "qvtk/IQVRAMServerFifo.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

class CQVRAMServerFifoMgr;

// Made only by CQVRAMServerFifoMgr, which finishes it with FinalConstruct2.
// The object's own mutex guards the list, the write position and both
// sequence numbers in every operation; it is never held while sleeping or
// while bytes are copied, and nothing is called out while it is held.
class CQVRAMServerFifo : public qv::QVComObjectRoot<CQVRAMServerFifo, &CLINFO_QVRAMServerFifo>,
                         public CGITWrapper,
                         public CQVRAMCommonFifo,
                         public IQVRAMReadFifo,
                         public IQVRAMWriteFifo,
                         public IQVRAMServerFifo,
                         public IQVRAMFifoStats,
                         public IQVRAMServerFifoInternal {
public:
    CQVRAMServerFifo();

    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVRAMReadFifo, IQVRAMWriteFifo, IQVRAMServerFifo, IQVRAMFifoStats,
                                 IQVRAMServerFifoInternal>(iid, out);
    }
    void FinalRelease();

    // Takes a reference on manager for the FIFO's life and creates and maps
    // the ring's section. E_INVALIDARG for a size below 1, else the
    // section's status.
    HRESULT FinalConstruct2(int writer, long size, CQVRAMServerFifoMgr* manager, int lock);

    HRESULT GetChunksCount(int* count) override;
    HRESULT GetChunksInfo(int maxCount, CQVRAMFifoChunkInfo* infos, int* count) override;
    HRESULT SkipChunks(int count) override;
    HRESULT GetChunksBuff(std::uint32_t maxSize, std::uint32_t minSize, std::uint8_t** data, std::uint32_t* size,
                          int timeoutMs) override;
    HRESULT ConfirmChunkSize(std::uint32_t offset, std::uint32_t size, CQVRAMFifoChunkClientInfo* info) override;
    HRESULT GetFifoStats(int* chunks, long* size, long* used, long* tailFree, long* headFree) override;

    HRESULT GetIdGuid(qv::GUID* id) override;

    // Descriptors are written only into a reading end: a client writer
    // always pairs with one.
    HRESULT WriteDataChunkAll(CQVRAMFifoChunkInfoInternal chunk, int length, std::uint8_t* data) override;
    HRESULT WriteDataChunkDescr(CQVRAMFifoChunkInfoInternal chunk) override;
    HRESULT SkipUntilNumber(std::uint32_t number) override;
    HRESULT GetServerChunks(std::uint32_t number, int maxCount, CQVRAMFifoChunkInfoInternal* chunks,
                            int* count) override;
    HRESULT ReadDataChunk(CQVRAMFifoChunkInfoInternal chunk, int length, std::uint8_t* data) override;
    HRESULT GetReadSQNmb(std::uint32_t* number) override;

    // The last reference takes the FIFO off its manager's list before the
    // FIFO starts to end, so a lookup can never hand out a dying FIFO.
    std::uint32_t NonDelegatingRelease() override;

private:
    // Under the mutex: whether a client writer's descriptor may be listed.
    bool AcceptsFromClient(const CQVRAMFifoChunkInfoInternal& chunk) const;

    qv::GUID m_Id;
    CQVRAMServerFifoMgr* m_pManager = nullptr;
};

}  // namespace qvtk
