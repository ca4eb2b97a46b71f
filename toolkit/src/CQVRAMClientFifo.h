// The client end of a RAM FIFO: a second mapping of a server FIFO's ring,
// kept in step with the server's list.
#pragma once

#include <cstdint>

#include "qv/QVComObjectRoot.h"
#include "CGITWrapper.h"
#include "CQVRAMCommonFifo.h"
#include "qvtk/IQVRAMClientFifo.h"
#include "qvtk/IQVRAMFifo.h"
#include "qvtk/IQVRAMServerFifo.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// Made only by CQVRAMClientFifoMgr, which finishes it with FinalConstruct2.
// The server FIFO is held in the global interface table for the client's
// life. The client keeps its own copy of the bookkeeping and takes no lock:
// one thread at a time may use it. Descriptors the server hands to a client
// reader are checked before they are listed or copied into.
class CQVRAMClientFifo : public qv::QVComObjectRoot<CQVRAMClientFifo, &CLINFO_QVRAMClientFifo>,
                         public CGITWrapper,
                         public CQVRAMCommonFifo,
                         public IQVRAMReadFifo,
                         public IQVRAMFifoStats,
                         public IQVRAMWriteFifo,
                         public IQVRAMClientFifo {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVRAMReadFifo, IQVRAMFifoStats, IQVRAMWriteFifo, IQVRAMClientFifo>(iid, out);
    }
    void FinalRelease();

    // Maps the ring of server under its GUID and keeps server; the writing
    // end for a non-zero writer. E_INVALIDARG for a size below 1, else the
    // first failing status.
    HRESULT FinalConstruct2(int writer, long size, IQVRAMServerFifo* server);

    // Only chunks already fetched from the server count here.
    HRESULT GetChunksCount(int* count) override;
    HRESULT GetChunksInfo(int maxCount, CQVRAMFifoChunkInfo* infos, int* count) override;
    HRESULT SkipChunks(int count) override;
    // S_FALSE (not S_OK) when no run was found even after the wait.
    HRESULT GetChunksBuff(std::uint32_t maxSize, std::uint32_t minSize, std::uint8_t** data, std::uint32_t* size,
                          int timeoutMs) override;
    // A chunk the server refuses is taken back here too, so the two lists
    // and their sequence numbers stay in step.
    HRESULT ConfirmChunkSize(std::uint32_t offset, std::uint32_t size, CQVRAMFifoChunkClientInfo* info) override;
    HRESULT GetFifoStats(int* chunks, long* size, long* used, long* tailFree, long* headFree) override;

    HRESULT GetIdGuid(qv::GUID* id) override;

private:
    // How many descriptors one fetch asks the server for.
    static constexpr int kFetchCount = 5;

    HRESULT Server(IQVRAMServerFifoInternal** server) const;

    std::uint32_t m_Cookie = 0;
    // The section layer made the section instead of receiving the server's,
    // so chunk bytes travel through the server's copy operations.
    bool m_bCreated = false;
};

}  // namespace qvtk
