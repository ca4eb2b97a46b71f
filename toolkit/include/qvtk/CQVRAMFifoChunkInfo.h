// The chunk records that cross the RAM FIFO interfaces. Their layout is
// shared with every caller of those interfaces, so it is fixed byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qvtk {

// Filled by a chunk's writer and handed unchanged to its reader.
struct CQVRAMFifoChunkClientInfo {
    static constexpr std::uint32_t kMaxLength = 128;

    std::uint32_t Length;  // meaningful bytes of Data, at most kMaxLength
    std::uint8_t Data[kMaxLength];
};

// One chunk as a FIFO keeps it, and as a client FIFO and its server FIFO
// exchange it. Offset counts from the start of the ring's section.
struct CQVRAMFifoChunkInfoInternal {
    std::uint64_t Offset;
    std::uint32_t Size;
    std::uint32_t SQNmb;
    CQVRAMFifoChunkClientInfo ClientInfo;
    std::uint32_t Reserved;  // padding; carries no value
};

// One waiting chunk as a reader receives it: pData points into the reader's
// own mapping of the ring.
struct CQVRAMFifoChunkInfo {
    std::uint8_t* pData;
    std::uint32_t Size;
    CQVRAMFifoChunkClientInfo ClientInfo;
};

static_assert(sizeof(CQVRAMFifoChunkClientInfo) == 132);
static_assert(sizeof(CQVRAMFifoChunkInfoInternal) == 152);
static_assert(offsetof(CQVRAMFifoChunkInfoInternal, SQNmb) == 12);
static_assert(offsetof(CQVRAMFifoChunkInfoInternal, ClientInfo) == 16);
static_assert(offsetof(CQVRAMFifoChunkInfoInternal, Reserved) == 148);
static_assert(sizeof(CQVRAMFifoChunkInfo) == 144);
static_assert(offsetof(CQVRAMFifoChunkInfo, Size) == 8);
static_assert(offsetof(CQVRAMFifoChunkInfo, ClientInfo) == 12);

}  // namespace qvtk
