// The interfaces of either end of a RAM FIFO: reading, writing, figures.
#pragma once

#include <cstdint>

#include "qv/IQVUnknown.h"
#include "qvtk/CQVRAMFifoChunkInfo.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// A FIFO carries chunks of bytes from one writer to one reader through a
// ring in a shared section. Chunks never wrap around the ring's end, and
// the reader sees them in the order they were confirmed. One thread at a
// time may use one end; the two ends may run on different threads.

// The reading end.
struct IQVRAMReadFifo : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVRAMReadFifo;

    // Chunks this end knows of. E_POINTER for null.
    virtual HRESULT GetChunksCount(int* count) = 0;
    // Copies up to maxCount of the oldest waiting chunks, oldest first,
    // without consuming them; a second call returns the same ones.
    // E_INVALIDARG on a writing end or for maxCount <= 0, E_POINTER for a
    // null out.
    virtual HRESULT GetChunksInfo(int maxCount, CQVRAMFifoChunkInfo* infos, int* count) = 0;
    // Consumes the count oldest chunks and frees their ring space; count <= 0
    // does nothing. E_INVALIDARG on a writing end or for more chunks than
    // waiting (nothing consumed).
    virtual HRESULT SkipChunks(int count) = 0;

protected:
    ~IQVRAMReadFifo() = default;
};

// The writing end: ask for room, write the bytes in place, confirm them.
struct IQVRAMWriteFifo : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVRAMWriteFifo;

    // A contiguous free run of at least minSize bytes: its start in *data
    // and its usable length, at most maxSize, in *size. When the ring has no
    // such run, waits timeoutMs milliseconds (negative: not at all) and
    // looks once more. No run at all leaves *data null and *size 0.
    // E_INVALIDARG on a reading end, for minSize 0 or above maxSize, or for
    // maxSize above the ring size; E_POINTER for a null out.
    virtual HRESULT GetChunksBuff(std::uint32_t maxSize, std::uint32_t minSize, std::uint8_t** data,
                                  std::uint32_t* size, int timeoutMs) = 0;
    // Appends the chunk whose size bytes were written offset bytes after the
    // start GetChunksBuff gave, with info (null: all zero). E_INVALIDARG on a
    // reading end, for a chunk longer than the free run, or an info Length
    // above 128; nothing changes then.
    virtual HRESULT ConfirmChunkSize(std::uint32_t offset, std::uint32_t size, CQVRAMFifoChunkClientInfo* info) = 0;

protected:
    ~IQVRAMWriteFifo() = default;
};

// Figures of one end: used + tailFree + headFree always equals size.
struct IQVRAMFifoStats : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVRAMFifoStats;

    // Chunks listed, ring size, bytes in use, the free run at the write
    // position and the free run at the ring's start. E_POINTER for any null.
    virtual HRESULT GetFifoStats(int* chunks, long* size, long* used, long* tailFree, long* headFree) = 0;

protected:
    ~IQVRAMFifoStats() = default;
};

}  // namespace qvtk
