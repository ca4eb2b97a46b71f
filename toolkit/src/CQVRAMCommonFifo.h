// The ring arithmetic and chunk bookkeeping that both ends of a RAM FIFO
// share.
#pragma once

#include <cstdint>
#include <deque>

#include "qv/status.h"
#include "CQVNamedMemorySection.h"
#include "qvtk/CQVRAMFifoChunkInfo.h"

namespace qvtk {

// One end of a FIFO: a writing end asks for free room, writes a chunk in
// place and confirms it; a reading end reads the waiting chunks in place and
// skips them. Only chunk bytes live in the section; the descriptors stay in
// this object.
//
// Ring invariants: with S the ring size, W the end of the newest chunk and
// R the start of the oldest one, the free runs are
//   empty list: tail S - W at W, head W at 0 (the whole ring);
//   R <  W:     tail S - W at W, head R at 0;
//   R >= W:     tail R - W at W, head 0 (R == W: full).
// A chunk never wraps: when the tail is short the writer moves W to 0.
// Sequence numbers start at 0 on both ends, wrap at 2^32 and are only
// compared for equality; the oldest listed chunk always carries the read
// sequence number.
//
// No lock is taken here; the owner decides what guards it.
class CQVRAMCommonFifo {
public:
    CQVRAMCommonFifo();
    virtual ~CQVRAMCommonFifo();
    CQVRAMCommonFifo(const CQVRAMCommonFifo&) = delete;
    CQVRAMCommonFifo& operator=(const CQVRAMCommonFifo&) = delete;

    // E_POINTER for null.
    virtual HRESULT GetChunksCount(int* count);
    // Reading end: the oldest min(maxCount, listed) chunks, not consumed.
    virtual HRESULT GetChunksInfo(int maxCount, CQVRAMFifoChunkInfo* infos, int* count);
    // Reading end: drops the count oldest chunks; count <= 0 does nothing.
    virtual HRESULT SkipChunks(int count);
    // Writing end: a free run of at least minSize bytes, at most maxSize of
    // it given; none leaves *data null, *size 0 and returns S_OK.
    virtual HRESULT GetChunksBuff(std::uint32_t maxSize, std::uint32_t minSize, std::uint8_t** data,
                                  std::uint32_t* size);
    // Writing end: appends the chunk written offset bytes after W.
    virtual HRESULT ConfirmChunkSize(std::uint32_t offset, std::uint32_t size, CQVRAMFifoChunkClientInfo* info);
    virtual HRESULT GetFifoStats(int* chunks, long* size, long* used, long* tailFree, long* headFree);

protected:
    struct FreeRuns {
        std::uint64_t tail;  // at W
        std::uint64_t head;  // at 0
    };
    FreeRuns Free() const;

    // [offset, offset + length) lies inside the ring; no overflow.
    bool InRing(std::uint64_t offset, std::uint64_t length) const;
    // A descriptor that came from the other end may be appended: inside the
    // ring and its free space, numbered with the write sequence number, and
    // with a client info of at most 128 bytes.
    bool AcceptsDescriptor(const CQVRAMFifoChunkInfoInternal& chunk) const;
    // Appends chunk, counts the write sequence number up and moves W to the
    // chunk's end. E_OUTOFMEMORY with nothing changed.
    HRESULT AppendDescriptor(const CQVRAMFifoChunkInfoInternal& chunk);
    // Takes back the newest chunk, restoring W to writePosition.
    void TakeBackNewest(std::uint64_t writePosition);
    // Drops the count oldest chunks (count <= listed), counting the read
    // sequence number up.
    void DropOldest(std::uint64_t count);

    // Sleeps ms milliseconds, resuming after signals.
    static void SleepForRoom(int ms);

    std::uint8_t* m_pData = nullptr;
    std::uint64_t m_RingSize = 0;
    bool m_bWriter = false;
    std::deque<CQVRAMFifoChunkInfoInternal> m_Chunks;
    std::uint64_t m_WritePosition = 0;
    std::uint32_t m_ReadSQNmb = 0;
    std::uint32_t m_WriteSQNmb = 0;
    CQVNamedMemorySection m_Section;
};

}  // namespace qvtk
