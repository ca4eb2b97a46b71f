// Interfaces of a server FIFO: its identity, and the operations its client
// FIFO uses to stay in step with it.
#pragma once

#include <cstdint>

#include "qv/IQVUnknown.h"
#include "qvtk/CQVRAMFifoChunkInfo.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

struct IQVRAMServerFifo : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVRAMServerFifo;

    // The FIFO's GUID; its ring is the section "RAMF_" + the GUID's text.
    // E_POINTER for null.
    virtual HRESULT GetIdGuid(qv::GUID* id) = 0;

protected:
    ~IQVRAMServerFifo() = default;
};

// What a client FIFO asks of its server FIFO. Descriptors handed in are
// checked: they must lie inside the ring, in its free space, carry the next
// sequence number and a client info Length of at most 128; anything else
// gives E_INVALIDARG and changes nothing.
struct IQVRAMServerFifoInternal : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVRAMServerFifoInternal;

    // A client writer whose ring is private hands over a chunk with its
    // bytes: length bytes of data (1 to chunk.Size) land at chunk.Offset.
    // E_POINTER for null data.
    virtual HRESULT WriteDataChunkAll(CQVRAMFifoChunkInfoInternal chunk, int length, std::uint8_t* data) = 0;
    // A client writer hands over a chunk whose bytes it wrote into the
    // shared ring. E_OUTOFMEMORY when the list cannot grow.
    virtual HRESULT WriteDataChunkDescr(CQVRAMFifoChunkInfoInternal chunk) = 0;
    // A client reader has consumed every chunk before number: they are
    // dropped. E_INVALIDARG for a number past the newest listed chunk.
    virtual HRESULT SkipUntilNumber(std::uint32_t number) = 0;
    // Copies the listed chunk numbered number and those after it, at most
    // maxCount, oldest first; *count 0 when none carries number.
    // E_POINTER for a null out.
    virtual HRESULT GetServerChunks(std::uint32_t number, int maxCount, CQVRAMFifoChunkInfoInternal* chunks,
                                    int* count) = 0;
    // A client reader whose ring is private fetches length bytes at
    // chunk.Offset. E_POINTER for null data, E_INVALIDARG for a length of 0
    // or less or a range past the ring's end.
    virtual HRESULT ReadDataChunk(CQVRAMFifoChunkInfoInternal chunk, int length, std::uint8_t* data) = 0;
    // How many chunks the reading side has consumed (modulo 2^32).
    // E_POINTER for null.
    virtual HRESULT GetReadSQNmb(std::uint32_t* number) = 0;

protected:
    ~IQVRAMServerFifoInternal() = default;
};

}  // namespace qvtk
